/*
 * Shows one stage card and enters its stage on a tap, if the progress allows it. The landscape
 * card's ScreenName is defined here as well, so that OnClick can close whichever list the card
 * belongs to.
 */
#include "game/ui/screens/OstraStageItem.h"

#include "game/core/GameManager.h"
#include "game/core/UIName.h"
#include "game/persist/DataMng.h"
#include "game/ui/framework/UIHelp.h"
#include "game/ui/screens/OstraLanguage.h"
#include "game/ui/screens/OstraStageLandItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace ostra {

void OstraStageItem::Reflect(engine::FieldTable<OstraStageItem>& t) {
    t.Field("btn", &OstraStageItem::btn)
        .Field("levelText", &OstraStageItem::levelText)
        .Field("starGroup", &OstraStageItem::starGroup)
        .Field("lockNode", &OstraStageItem::lockNode)
        .Field("level", &OstraStageItem::level);
}

void OstraStageItem::Awake() {
    if (btn) btn->onClick.AddListener([this] { OnClick(); });
}

// One stage beyond the progress is open: with CurLevelId 4, level 5 can be played and level 6 is
// locked.
bool OstraStageItem::IsLocked() const { return DataMng::Instance()->RoleSlotData.CurLevelId + 1 < level; }

void OstraStageItem::RefreshShow() {
    if (engine::Text* text = levelText.Get()) text->text = std::to_string(level);
    if (lockNode) lockNode->SetActive(IsLocked());
    if (starGroup) starGroup->SetActive(false);
}

void OstraStageItem::OnClick() {
    if (IsLocked()) {
        UIHelp::ShowTip(OstraLanguage::Text(OstraText::StageLocked, "请先通过之前的关卡"));
        return;
    }
    // Taken before the entry, so that closing the list afterwards needs nothing more from this
    // card.
    const std::string screen = ScreenName();
    // Cards count from 1 and EnterGame from 0, so the card of level 5 passes 4.
    if (GameManager* game = GameManager::Instance()) game->EnterGame(level - 1);
    UIHelp::Close(screen);
}

std::string OstraStageItem::ScreenName() const { return UIName::OstraStageUI; }

std::string OstraStageLandItem::ScreenName() const { return UIName::OstraStageLandUI; }

}  // namespace ostra
