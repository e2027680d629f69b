// A player's way through the front end, from a fresh data folder: the menu, stage 1, its result
// and back, with the mouse, with touch, with the keyboard alone and with a gamepad alone; what
// that leaves in the saved files is read back after a restart.

#include "FrontEndWorld.h"

#include "game/core/OstraGameConfig.h"
#include "game/framework/AudioMng.h"
#include "game/ui/framework/Switch.h"
#include "game/ui/framework/UIFocusNavigator.h"
#include "game/ui/screens/OstraLevelFailUI.h"
#include "game/ui/screens/OstraLevelSuccessUI.h"
#include "game/ui/screens/OstraMainUI.h"
#include "game/ui/screens/OstraRoleItem.h"
#include "game/ui/screens/OstraRoleShop.h"
#include "game/ui/screens/OstraSettingsUI.h"
#include "game/ui/screens/OstraStageItem.h"
#include "game/ui/screens/OstraStageUI.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Objects.h"

using namespace ostra;
using namespace ostra_test;
using engine::GamepadButton;
using engine::KeyCode;

namespace {

// Plays whole sessions with simulated input and checks the top screen, the game state and the
// records. SetUp starts the game, so a test begins on the main menu. Battles are not fought out:
// EndBattle calls the level manager directly, and the test then leaves the result screen by input.
// Where a test restarts, what it checks next comes from the saved files, and screens have to be
// looked up again because earlier pointers belong to the session before.
class FrontEndFlow : public FrontEndWorld {
protected:
    void SetUp() override { Start(); }
    OstraMainUI* Menu() { return Screen<OstraMainUI>(UIName::OstraMainUI); }
    static UIFocusNavigator* Navigator() { return engine::FindObjectOfType<UIFocusNavigator>(); }
    // Gives an empty string both when there is no navigator and when no button has the focus, so a
    // test can compare names without a null check.
    static std::string Focused() {
        engine::Button* b = Navigator() ? Navigator()->Focused() : nullptr;
        return b ? b->gameObject()->name() : "";
    }
    /// The battle is won or lost as the level run ends it (the boss killed, the hero dead).
    void EndBattle(bool won) {
        // These frames let the screen change that led into the battle finish, because the level
        // can be ended only once the game is running. A failed ASSERT leaves just this helper; the
        // calling test goes on.
        Frames(20);
        ASSERT_TRUE(Game()->IsGameRunning());
        LevelManager::Instance()->LevelFinish(won);
        // Gives the result screen time to open before the caller looks for it.
        Frames(20);
    }
    /// Moves the focus with `step` until a button of that name has it.
    template <class Step>
    void FocusOn(const std::string& name, Step step) {
        // Takes no step if the button already has the focus. The limit of 8 steps ends the search
        // when the name is never reached, and the assertion then reports where the focus stopped.
        for (int i = 0; i < 8 && Focused() != name; ++i) step();
        ASSERT_EQ(Focused(), name);
    }
};

TEST_F(FrontEndFlow, FreshProgressOpensOnlyTheFirstStageAndALockedStageOnlyTips) {
    ASSERT_EQ(Top(), UIName::OstraMainUI);
    Click(Menu()->stageBtn.Get());
    auto* list = Screen<OstraStageUI>(UIName::OstraStageUI);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->stageItems.size(), static_cast<size_t>(OstraGameConfig::LevelCount));
    for (int n = 1; n <= 20; ++n) {
        // Stages count from 1 and the list from 0, so stage 1 is item 0. With fresh progress n > 1
        // is locked, which leaves stage 1 alone open.
        OstraStageItem* item = list->stageItems[static_cast<size_t>(n - 1)].Get();
        EXPECT_EQ(item->level, n);
        EXPECT_EQ(item->levelText->text, std::to_string(n));
        EXPECT_EQ(item->lockNode->activeSelf(), n > 1) << "stage " << n;
    }
    // Item 1 is stage 2, still locked: the click brings the tip and the game stays in Waiting.
    Click(list->stageItems[1].Get(), 2);
    EXPECT_EQ(Tip(), "请先通过之前的关卡");
    EXPECT_EQ(Game()->state, GameState::Waiting);

    Click(list->stageItems[0].Get());
    EXPECT_EQ(Game()->state, GameState::Gaming);
    EXPECT_EQ(LevelManager::Instance()->CurLevelIndex, 0) << "stage 1 is stage id 0";
    EXPECT_EQ(Screen<OstraMainUI>(UIName::OstraMainUI), nullptr);
}

// A win raises the saved CurLevelId from 0 to 1, and that number is also the index of the last
// open item in the stage list.
TEST_F(FrontEndFlow, WithTheMouseStageOneIsWonAndTheSavedProgressOpensStageTwo) {
    Click(Menu()->startBtn.Get());
    EXPECT_EQ(LevelManager::Instance()->CurLevelIndex, 0);
    EndBattle(true);
    ASSERT_EQ(Top(), UIName::OstraLevelSuccessUI);
    // The game stays paused under the result screen; returning to the menu has to release it, as
    // checked below.
    EXPECT_TRUE(Game()->IsGamePause());
    EXPECT_EQ(Sounds("Victory"), 1);
    Click(Screen<OstraLevelSuccessUI>(UIName::OstraLevelSuccessUI)->returnBtn.Get());
    ASSERT_EQ(Top(), UIName::OstraMainUI);
    EXPECT_EQ(Game()->state, GameState::Waiting);
    EXPECT_FALSE(Game()->IsGamePause());

    Restart();
    EXPECT_EQ(Roster().CurLevelId, 1) << "read back from the file";
    Click(Menu()->stageBtn.Get());
    auto* list = Screen<OstraStageUI>(UIName::OstraStageUI);
    EXPECT_FALSE(list->stageItems[1]->lockNode->activeSelf());
    // With progress 1 the items 0 and 1 are open, so item 2 (stage 3) is the first locked one.
    EXPECT_TRUE(list->stageItems[2]->lockNode->activeSelf());
    Click(list->stageItems[1].Get());
    EXPECT_EQ(LevelManager::Instance()->CurLevelIndex, 1);
}

TEST_F(FrontEndFlow, WithTouchALostStageIsPlayedAgainAndLeftForTheMenu) {
    Touch(Menu()->startBtn.Get(), 0);
    EndBattle(false);
    ASSERT_EQ(Top(), UIName::OstraLevelFailUI);
    EXPECT_EQ(Sounds("Fail"), 1);
    // Playing on goes straight into a new battle without passing the menu. The pause must be
    // lifted here, since the second EndBattle needs a running game.
    Touch(Screen<OstraLevelFailUI>(UIName::OstraLevelFailUI)->playOnBtn.Get(), 1);
    EXPECT_EQ(Game()->state, GameState::Gaming);
    EXPECT_FALSE(Game()->IsGamePause());
    EXPECT_EQ(Screen<OstraLevelFailUI>(UIName::OstraLevelFailUI), nullptr);
    EndBattle(false);
    Touch(Screen<OstraLevelFailUI>(UIName::OstraLevelFailUI)->returnBtn.Get(), 2);
    EXPECT_EQ(Top(), UIName::OstraMainUI);
    // Two losses leave the progress where it began; only a win moves it.
    EXPECT_EQ(Roster().CurLevelId, 0);
}

TEST_F(FrontEndFlow, WithTheKeyboardAloneTheFocusIsShownAndLeadsThroughABattle) {
    EXPECT_EQ(Focused(), "") << "no focus frame in pointer play";
    // The first key press just makes the focus visible and does not move it on, so Down lands on
    // the first button and not on the one below it.
    Key(KeyCode::DownArrow);
    EXPECT_EQ(Focused(), "StartBtn") << "the first key shows the focus on the first button";
    EXPECT_TRUE(Navigator()->FocusFrame()->activeInHierarchy());
    // The stage list and back with Escape.
    Key(KeyCode::LeftArrow);
    ASSERT_EQ(Focused(), "StageBtn");
    Key(KeyCode::Return);
    ASSERT_EQ(Top(), UIName::OstraStageUI);
    EXPECT_NE(Focused(), "") << "the new screen's first button has the focus";
    // Escape depends on the screen: on the stage list it goes back to the menu, in a battle it
    // opens the pause menu, and on the pause menu it resumes the battle.
    Key(KeyCode::Escape);
    ASSERT_EQ(Top(), UIName::OstraMainUI);

    ASSERT_EQ(Focused(), "StartBtn") << "the menu's first button again";
    Key(KeyCode::Return);
    ASSERT_EQ(Game()->state, GameState::Gaming);
    Frames(10);
    Key(KeyCode::Escape);  // pause
    ASSERT_EQ(Top(), UIName::OstraSettingsUI);
    EXPECT_TRUE(Game()->IsGamePause());
    Key(KeyCode::Escape);  // and back
    EXPECT_FALSE(Game()->IsGamePause());
    EXPECT_EQ(Screen<OstraSettingsUI>(UIName::OstraSettingsUI), nullptr);

    EndBattle(true);
    ASSERT_EQ(Top(), UIName::OstraLevelSuccessUI);
    // The step is a real key press, so the result screen's buttons must be reachable by navigation
    // and not merely exist.
    FocusOn("ReturnBtn", [&] { Key(KeyCode::DownArrow); });
    Key(KeyCode::Return);
    EXPECT_EQ(Top(), UIName::OstraMainUI);
    EXPECT_EQ(Roster().CurLevelId, 1);
}

TEST_F(FrontEndFlow, WithAGamepadAloneABattleIsEnteredPausedQuitAndReplayed) {
    // The first A only shows the focus and presses nothing; the second one presses the start
    // button.
    Pad(GamepadButton::A);
    EXPECT_EQ(Focused(), "StartBtn");
    Pad(GamepadButton::A);
    ASSERT_EQ(Game()->state, GameState::Gaming);
    Frames(10);
    Pad(GamepadButton::Start);
    ASSERT_EQ(Top(), UIName::OstraSettingsUI);
    FocusOn("QuitBtn", [&] { Pad(GamepadButton::DPadDown); });
    Pad(GamepadButton::A);
    EXPECT_EQ(Top(), UIName::OstraMainUI);
    EXPECT_EQ(Game()->state, GameState::Waiting);

    // One A is enough this time: the focus is already showing after the quit, and it is on the
    // menu's start button again.
    Pad(GamepadButton::A);
    ASSERT_EQ(Game()->state, GameState::Gaming);
    EndBattle(false);
    ASSERT_EQ(Top(), UIName::OstraLevelFailUI);
    FocusOn("PlayOnBtn", [&] { Pad(GamepadButton::DPadUp); });
    Pad(GamepadButton::A);
    EXPECT_EQ(Game()->state, GameState::Gaming);
    EXPECT_FALSE(Game()->IsGamePause());
}

TEST_F(FrontEndFlow, ADrawTakesThePriceAndTheSavedPurseAndRosterSayWhatItGave) {
    ASSERT_EQ(Roster().moneyNum, 1000);
    Click(Menu()->shopBtn.Get());
    auto* shop = Screen<OstraRoleShop>(UIName::OstraRoleShop);
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->_roleItems.size(), 10u);
    Click(shop->RollRoleBtn.Get(), 1);
    ASSERT_TRUE(shop->bShowAnim);
    // The drawn hero is already decided when the highlight starts to run. The id is kept now
    // because the shop of this session is gone after the restart.
    const int drawn = shop->_obtainRoleId;
    // A fresh roster owns hero 1 with one star. Drawing hero 1 therefore gives two stars, and
    // drawing another hero gives its first.
    const int starsBefore = drawn == 1 ? 1 : 0;
    // At most 100 frames of 0.1 seconds, ten seconds in all, so an animation that never ends fails
    // the next assertion instead of hanging the test.
    for (int i = 0; i < 100 && shop->bShowAnim; ++i) Frame(0.1f);
    ASSERT_FALSE(shop->bShowAnim);
    EXPECT_EQ(Sounds("Victory"), 1);

    Restart();
    // 1000 coins less the price of 500. Nothing is saved by the test itself, so the draw must have
    // written both the purse and the roster.
    EXPECT_EQ(Roster().moneyNum, 500);
    EXPECT_EQ(Roster().GetRoleStar(drawn), starsBefore + 1);
    // The card shows it the next time the shop opens.
    Click(Menu()->shopBtn.Get());
    shop = Screen<OstraRoleShop>(UIName::OstraRoleShop);
    Frames(2);
    for (const auto& item : shop->_roleItems)
        if (item->GetRoleId() == drawn) {
            EXPECT_FALSE(item->lockPanel->activeSelf());
        }
    EXPECT_EQ(Menu()->moneyText->text, "500");
}

TEST_F(FrontEndFlow, SwitchesTurnedOffInTheBattleStayOffAfterARestart) {
    Click(Menu()->startBtn.Get());
    Key(KeyCode::Escape);
    auto* settings = Screen<OstraSettingsUI>(UIName::OstraSettingsUI);
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->musicSwitch->Status()) << "the first start has everything on";
    Click(settings->musicSwitch.Get(), 2);
    Click(settings->vibrationSwitch.Get(), 2);
    // The records hold mutes while the switches show what is on, so a switch turned off is stored
    // as true.
    EXPECT_TRUE(DataMng::Instance()->OstraPlayerData.musicMute);

    Restart();
    EXPECT_TRUE(DataMng::Instance()->OstraPlayerData.musicMute);
    EXPECT_TRUE(DataMng::Instance()->OstraPlayerData.vibrateMute);
    // The sound switch was not touched; this shows that each switch writes its own flag and leaves
    // the others alone.
    EXPECT_FALSE(DataMng::Instance()->OstraPlayerData.soundMute);
    EXPECT_FALSE(AudioMng::Instance()->isMuteSound) << "the stored switches are applied at start";
    ASSERT_NE(AudioMng::Instance()->MusicAudioSource(), nullptr);
    // Music is silenced at its own audio source, separately from the flag for the other sounds,
    // which stays false here.
    EXPECT_TRUE(AudioMng::Instance()->MusicAudioSource()->mute);
    Click(Menu()->startBtn.Get());
    Key(KeyCode::Escape);
    settings = Screen<OstraSettingsUI>(UIName::OstraSettingsUI);
    EXPECT_FALSE(settings->musicSwitch->Status());
    EXPECT_FALSE(settings->vibrationSwitch->Status());
    EXPECT_TRUE(settings->soundSwitch->Status());
    // Each knob sits where its state says, from the first opening on.
    auto knobX = [](Switch* s) { return s->IconObj->transform()->localPosition().x; };
    EXPECT_EQ(knobX(settings->soundSwitch.Get()), settings->soundSwitch->OpenPos->localPosition().x);
    EXPECT_EQ(knobX(settings->musicSwitch.Get()), settings->musicSwitch->ClosePos->localPosition().x);
    // Without this the two checks above could pass with both markers in one place; off has to lie
    // to the left of on.
    EXPECT_LT(settings->musicSwitch->ClosePos->localPosition().x,
              settings->soundSwitch->OpenPos->localPosition().x);
}

}  // namespace
