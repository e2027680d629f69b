#pragma once
// One award card of the award choice: resolves the award record, picks the hero's weapon that a
// weapon award improves, writes the description and carries the value the award grants. A part
// of the award screen's template, never opened on its own. Cards keep their fields between
// level-ups, so bulletType and AwardValue carry over into awards that do not set them.

#include "game/data/BulletType.h"
#include "game/ui/framework/BaseUI.h"

#include "engine/core/Ref.h"

#include <span>
#include <string>

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace ostra {

class AwardInfo;
class OstraAwardPanel;

class ItemInfoPanel : public BaseUI {
    OSTRA_COMPONENT(ItemInfoPanel, BaseUI)
public:
    static void Reflect(engine::FieldTable<ItemInfoPanel>& t);
    bool IsCallLowerPauseOrResume() override { return false; }

    /// Fills the card for award `Id` and rewires its button to exactly one listener.
    void SetItemId(int Id);
    /// The description (into AwardTips) and AwardValue of the current award.
    void UpdateItemShow();
    /// One of the kinds in `ids` that the hero carries, chosen uniformly (engine random source);
    /// bulletType unchanged when the hero carries none of them.
    BulletType GetRandomUnlockBullet(std::span<const int32_t> ids) const;
    /// Applies the award and ends the choice; a second choice of the same offer does nothing.
    void OnClickSelect();

    int32_t AwardID = 0;
    const AwardInfo* awardInfo = nullptr;
    BulletType bulletType = static_cast<BulletType>(0);
    float AwardValue = 0;
    engine::Ref<engine::Text> AwardTips;
    engine::Ref<engine::Button> SelectButton;
    /// The award's picture (its record's image under Textures/).
    engine::Ref<engine::Image> AwardIcon;
    /// The award screen whose offer this card belongs to; set by SetItems.
    engine::Ref<OstraAwardPanel> owner;
};

}  // namespace ostra
