#pragma once
// The award choice ("OstraAwardSelect"): opened paused by the hero's level-up, which passes the
// drawn award ids to SetItems. One card per offered award (the cards beyond the offer are
// hidden); a card is chosen by a tap, by the keys 1, 2 and 3, or with the screen stack's focus
// (UIFocusNavigator: arrows or d-pad, then Return, Space or the gamepad's A), which the
// shoulders move from card to card here too. Each offer is applied once.

#include "game/hero/IAwardSelectPanel.h"
#include "game/ui/framework/BaseUI.h"

#include "engine/core/Ref.h"

#include <cstdint>
#include <span>
#include <vector>

namespace ostra {

class ItemInfoPanel;

class OstraAwardPanel : public BaseUI, public IAwardSelectPanel {
    OSTRA_COMPONENT(OstraAwardPanel, BaseUI)
public:
    static void Reflect(engine::FieldTable<OstraAwardPanel>& t);
    void Update() override;

    /// Card i shows award Ids[i]; with no id at all the game resumes and the screen closes.
    void SetItems(std::span<const int> Ids) override;
    /// Called by a card when it is chosen: false when this offer was chosen already.
    bool TakeChoice();
    /// Resumes the game unless another pausing screen (settings, success, failure) is open,
    /// then closes this screen; nothing when a newer offer than `offer` replaced this one.
    void FinishChoice(uint64_t offer);
    uint64_t Offer() const { return offer_; }
    /// The number of cards showing an award.
    int ShownCount() const { return shown_; }

    std::vector<engine::Ref<ItemInfoPanel>> ItemPanels;
    std::vector<int32_t> ItemIds;

private:
    void Choose(int index);

    uint64_t offer_ = 0;
    bool chosen_ = false;
    int shown_ = 0;
};

}  // namespace ostra
