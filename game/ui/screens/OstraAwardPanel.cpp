#include "game/ui/screens/OstraAwardPanel.h"

#include "game/core/GameManager.h"
#include "game/core/IScreenStack.h"
#include "game/core/UIName.h"
#include "game/ui/framework/UIHelp.h"
#include "game/ui/screens/ItemInfoPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"

namespace ostra {

void OstraAwardPanel::Reflect(engine::FieldTable<OstraAwardPanel>& t) {
    t.Field("ItemPanels", &OstraAwardPanel::ItemPanels).Field("ItemIds", &OstraAwardPanel::ItemIds);
}

void OstraAwardPanel::SetItems(std::span<const int> Ids) {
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
    focus_ = 0;
    for (size_t i = 0; i < ItemPanels.size(); ++i)
        if (ItemInfoPanel* card = ItemPanels[i].Get()) card->SetFocused(static_cast<int>(i) == focus_);
    if (shown_ == 0) {
        // Nothing to choose: the battle goes on rather than waiting on an empty screen.
        chosen_ = true;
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
    if (GameManager* game = GameManager::Instance(); game && !otherPause) game->ResumeGame();
    UIHelp::Close(UIName::OstraAwardSelect);
}

void OstraAwardPanel::MoveFocus(int step) {
    if (shown_ <= 0) return;
    const int old = focus_;
    focus_ = ((focus_ + step) % shown_ + shown_) % shown_;
    if (old == focus_) return;
    if (old < static_cast<int>(ItemPanels.size()))
        if (ItemInfoPanel* card = ItemPanels[static_cast<size_t>(old)].Get()) card->SetFocused(false);
    if (ItemInfoPanel* card = ItemPanels[static_cast<size_t>(focus_)].Get()) card->SetFocused(true);
}

void OstraAwardPanel::Choose(int index) {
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
    if (in::GetKeyDown(KeyCode::UpArrow) || in::GetKeyDown(KeyCode::LeftArrow) ||
        in::GetGamepadButtonDown(GamepadButton::DPadUp) || in::GetGamepadButtonDown(GamepadButton::DPadLeft) ||
        in::GetGamepadButtonDown(GamepadButton::LeftShoulder))
        MoveFocus(-1);
    if (in::GetKeyDown(KeyCode::DownArrow) || in::GetKeyDown(KeyCode::RightArrow) ||
        in::GetGamepadButtonDown(GamepadButton::DPadDown) || in::GetGamepadButtonDown(GamepadButton::DPadRight) ||
        in::GetGamepadButtonDown(GamepadButton::RightShoulder))
        MoveFocus(1);
    if (in::GetKeyDown(KeyCode::Return) || in::GetKeyDown(KeyCode::Space) ||
        in::GetGamepadButtonDown(GamepadButton::A))
        Choose(focus_);
}

}  // namespace ostra
