/*
 * Runs one award choice from offer to close. SetItems starts a new offer, fills the cards from the
 * ids and hides the rest. Keys 1 to 3 reach a card's OnClickSelect through Choose, while the
 * shoulders only move the focus. TakeChoice claims the offer once, and FinishChoice resumes the
 * battle and closes the screen, so claiming comes before finishing. The offer number ties a finish
 * to the offer it was started for.
 */
#include "game/ui/screens/OstraAwardPanel.h"

#include "game/core/GameManager.h"
#include "game/core/IScreenStack.h"
#include "game/core/UIName.h"
#include "game/ui/framework/UIFocusNavigator.h"
#include "game/ui/framework/UIHelp.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/screens/ItemInfoPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"

namespace ostra {

void OstraAwardPanel::Reflect(engine::FieldTable<OstraAwardPanel>& t) {
    t.Field("ItemPanels", &OstraAwardPanel::ItemPanels).Field("ItemIds", &OstraAwardPanel::ItemIds);
}

void OstraAwardPanel::SetItems(std::span<const int> Ids) {
    // A new number makes a FinishChoice still pending for the previous offer do nothing.
    ++offer_;
    chosen_ = false;
    shown_ = 0;
    for (size_t i = 0; i < ItemPanels.size(); ++i) {
        ItemInfoPanel* card = ItemPanels[i].Get();
        if (!card) continue;
        const bool offered = i < Ids.size();
        card->gameObject()->SetActive(offered);
        if (!offered) continue;
        card->owner = this;
        card->SetItemId(Ids[i]);
        ++shown_;
    }
    if (shown_ == 0) {
        // Nothing to choose: the battle goes on rather than waiting on an empty screen.
        chosen_ = true;
        // chosen_ is already set, so Update and TakeChoice ignore input while the screen closes.
        FinishChoice(offer_);
    }
}

bool OstraAwardPanel::TakeChoice() {
    if (chosen_ || IsClosing()) return false;
    chosen_ = true;
    return true;
}

void OstraAwardPanel::FinishChoice(uint64_t offer) {
    if (offer != offer_) return;
    IScreenStack* screens = IScreenStack::Instance();
    bool otherPause = false;
    for (const char* name : {UIName::OstraSettingsUI, UIName::OstraLevelSuccessUI, UIName::OstraLevelFailUI})
        otherPause = otherPause || (screens && screens->GetUIByName(name));
    // With no screen stack no other pausing screen can be found, and the game resumes.
    if (GameManager* game = GameManager::Instance(); game && !otherPause) game->ResumeGame();
    UIHelp::Close(UIName::OstraAwardSelect);
}

void OstraAwardPanel::Choose(int index) {
    // With two awards shown, index 2 from key 3 is refused here.
    if (index < 0 || index >= shown_ || index >= static_cast<int>(ItemPanels.size())) return;
    if (ItemInfoPanel* card = ItemPanels[static_cast<size_t>(index)].Get()) card->OnClickSelect();
}

void OstraAwardPanel::Update() {
    if (chosen_ || IsClosing() || shown_ == 0) return;
    using engine::GamepadButton;
    using engine::KeyCode;
    namespace in = engine::Input;
    if (in::GetKeyDown(KeyCode::Alpha1)) return Choose(0);
    if (in::GetKeyDown(KeyCode::Alpha2)) return Choose(1);
    if (in::GetKeyDown(KeyCode::Alpha3)) return Choose(2);
    // The shoulders step through the cards (stacked top to bottom) with the stack's focus.
    const bool up = in::GetGamepadButtonDown(GamepadButton::LeftShoulder);
    const bool down = in::GetGamepadButtonDown(GamepadButton::RightShoulder);
    // When both shoulders go down in one frame, the move is up.
    if (!up && !down) return;
    UIManager* stack = UIManager::Instance();
    if (auto* focus = stack ? stack->GetComponent<UIFocusNavigator>() : nullptr)
        focus->Move(up ? engine::Vector2{0, 1} : engine::Vector2{0, -1});
}

}  // namespace ostra
