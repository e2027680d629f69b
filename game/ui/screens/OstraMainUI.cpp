/*
 * Runs the home menu, whose buttons either open another screen or close the menu and hand over to
 * the game manager. Both battle starts keep one order: refuse while already closing, wait for the
 * close, then enter. The purse, the portrait and the endless lock are read from the roster again
 * on Init and on each resume, so changes made in another screen show up without any message
 * between the two.
 */
#include "game/ui/screens/OstraMainUI.h"

#include "game/core/GameManager.h"
#include "game/core/UIName.h"
#include "game/data/RoleType.h"
#include "game/framework/OrvResManager.h"
#include "game/hero/RoleHelper.h"
#include "game/persist/DataMng.h"
#include "game/ui/framework/UIHelp.h"
#include "game/ui/screens/OstraLanguage.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

namespace ostra {

void OstraMainUI::Reflect(engine::FieldTable<OstraMainUI>& t) {
    t.Field("MainUIPanel", &OstraMainUI::MainUIPanel)
        .Field("stageBtn", &OstraMainUI::stageBtn)
        .Field("portalParticle", &OstraMainUI::portalParticle)
        .Field("startBtn", &OstraMainUI::startBtn)
        .Field("endlessBtn", &OstraMainUI::endlessBtn)
        .Field("shopBtn", &OstraMainUI::shopBtn)
        .Field("languageBtn", &OstraMainUI::languageBtn)
        .Field("moneyText", &OstraMainUI::moneyText)
        .Field("heroImage", &OstraMainUI::heroImage)
        .Field("endlessLock", &OstraMainUI::endlessLock);
}

void OstraMainUI::OnCreate() {
    BaseUI::OnCreate();
    if (stageBtn) stageBtn->onClick.AddListener([this] { OnClickStage(); });
    // A listener cannot wait, so the task is started and its handle dropped. The IsClosing test
    // inside the handler is what stops a second tap.
    if (startBtn) startBtn->onClick.AddListener([this] { (void)OnClickStartGame(); });
    if (endlessBtn) endlessBtn->onClick.AddListener([this] { (void)OnClickEndlessGame(); });
    if (shopBtn) shopBtn->onClick.AddListener([this] { OnClickShop(); });
    if (languageBtn) languageBtn->onClick.AddListener([this] { OnClickLanguage(); });
}

void OstraMainUI::Init(BaseEventParams* data) {
    BaseUI::Init(data);
    // The front end starts here: the stored language reaches the text manager before any
    // screen asks it for a text (the sound and music switches are the session's StartGame).
    if (!languageApplied_) languageApplied_ = OstraLanguage::ApplyStored();
    RefreshInfo();
}

void OstraMainUI::OnResume() {
    BaseUI::OnResume();
    RefreshInfo();  // the shop above may have spent coins or chosen another hero
}

engine::Task<void> OstraMainUI::OnClickStartGame() {
    // A second tap during the close would enter a second battle after it.
    if (IsClosing()) co_return;
    co_await engine::Async::BindTo(gameObject());
    co_await Close();
    // The manager is looked up after the wait, so no pointer to it is held across the close. The
    // -1 asks for the current stage; a stage card passes its own level minus one instead.
    if (GameManager* game = GameManager::Instance()) game->EnterGame(-1);
}

engine::Task<void> OstraMainUI::OnClickEndlessGame() {
    if (IsClosing()) co_return;
    // Progress 10 is still refused, with the menu left open; 11 is the first value that gets
    // through. RefreshInfo uses the same limit for the lock image, so the two must change
    // together.
    if (DataMng::Instance()->RoleSlotData.CurLevelId <= 10) {
        UIHelp::ShowTip(OstraLanguage::Text(OstraText::EndlessLocked, "通关第十关解锁无尽模式！"));
        co_return;
    }
    co_await engine::Async::BindTo(gameObject());
    co_await Close();
    if (GameManager* game = GameManager::Instance()) game->EnterEndlessGame();
}

void OstraMainUI::OnClickShop() { UIHelp::Open(UIName::OstraRoleShop); }

void OstraMainUI::OnClickStage() { UIHelp::Open(UIName::OstraStageUI); }

// Nothing is redrawn here: OstraLocalText labels follow the language by themselves, and
// RefreshInfo shows only a number and images.
void OstraMainUI::OnClickLanguage() { OstraLanguage::Toggle(); }

void OstraMainUI::RefreshInfo() {
    const RoleSlotData& roster = DataMng::Instance()->RoleSlotData;
    if (engine::Text* text = moneyText.Get()) text->text = std::to_string(roster.MoneyNum());
    if (endlessLock) endlessLock->SetActive(roster.CurLevelId <= 10);
    if (engine::Image* image = heroImage.Get()) {
        const std::string path =
            RoleHelper::GetRoleShowSpritePath(static_cast<RoleType>(roster.selectRoleId));
        // When no sprite is found the previous picture stays, rather than an empty image.
        if (engine::Sprite* portrait = OrvResManager::Instance()->LoadSprite(path)) image->sprite = portrait;
    }
}

}  // namespace ostra
