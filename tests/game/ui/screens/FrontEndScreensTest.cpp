// The front end's screens one by one on the shipped scene: stage items made once, the map's
// slots, the shop's draw and its highlight, the pause menu's quit, the result screens, the
// endless gate, the language switch and the debug overlay.

#include "FrontEndWorld.h"

#include "game/core/OstraGameConfig.h"
#include "game/data/StringManager.h"
#include "game/persist/OstraLanguageData.h"
#include "game/persist/StorageHelp.h"
#include "game/ui/framework/UIHelp.h"
#include "game/ui/screens/OstraGameUI.h"
#include "game/ui/screens/OstraLanguage.h"
#include "game/ui/screens/OstraLevelResultUI.h"
#include "game/ui/screens/OstraLevelSuccessUI.h"
#include "game/ui/screens/OstraLocalText.h"
#include "game/ui/screens/OstraMainUI.h"
#include "game/ui/screens/OstraRoleItem.h"
#include "game/ui/screens/OstraRoleShop.h"
#include "game/ui/screens/OstraSettingsUI.h"
#include "game/ui/screens/OstraStageLandItem.h"
#include "game/ui/screens/OstraStageLandUI.h"
#include "game/ui/screens/OstraStageUI.h"
#include "game/ui/screens/TestDebugPanel.h"

#include "engine/core/Objects.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <set>
#include <vector>

using namespace ostra;
using namespace ostra_test;
using engine::KeyCode;

namespace {

// Checks one screen or rule at a time: a test puts values into the roster, opens the screen, works
// it by input or by calling its methods, and compares widgets, tips, sounds and game state. Roster
// values are set before the screen opens or reopens, since that is when it takes them up. Restart
// loads the saved records again, so a value must be saved before it to survive, or set after it to
// count. Screen pointers are fetched anew after a restart.
class FrontEndScreens : public FrontEndWorld {
protected:
    void SetUp() override { Start(); }
    OstraMainUI* Menu() { return Screen<OstraMainUI>(UIName::OstraMainUI); }
    // Works from the main menu only, because it clicks the menu's own shop button.
    OstraRoleShop* OpenShop() {
        Click(Menu()->shopBtn.Get());
        return Screen<OstraRoleShop>(UIName::OstraRoleShop);
    }
    /// The drawable cards' positions that show the highlight now.
    static std::vector<int> Lit(const OstraRoleShop* shop) {
        // The numbers are positions in _rollRoleItems, not hero ids. Cards that cannot be drawn
        // are left out, which matters because heroes at five stars show the same image
        // permanently.
        std::vector<int> lit;
        for (size_t i = 0; i < shop->_rollRoleItems.size(); ++i)
            if (shop->_rollRoleItems[i]->animImage->gameObject()->activeSelf())
                lit.push_back(static_cast<int>(i));
        return lit;
    }
    // Closing takes several frames, so the wait in between lets the screen go completely before it
    // is opened again.
    void CloseAndReopen(const char* name) {
        UIHelp::Close(name);
        Frames(20);
        UIHelp::Open(name);
        Frames(20);
    }
};

TEST_F(FrontEndScreens, TheStageListMakesItsItemsOnceAndRefreshesTheirLocks) {
    Click(Menu()->stageBtn.Get());
    auto* list = Screen<OstraStageUI>(UIName::OstraStageUI);
    // Counted at the first opening and compared after the second: items made again would double
    // the number of children.
    const int children = list->stageRoot->transform()->childCount();
    EXPECT_EQ(children, OstraGameConfig::LevelCount);
    Roster().CurLevelId = 3;
    CloseAndReopen(UIName::OstraStageUI);
    EXPECT_EQ(list->stageRoot->transform()->childCount(), children);
    EXPECT_EQ(list->stageItems.size(), static_cast<size_t>(OstraGameConfig::LevelCount));
    // Progress 3 opens stages 1 to 4, so stage 5 is the first with a lock. The same items must
    // show this after the reopening.
    for (int n = 1; n <= 20; ++n)
        EXPECT_EQ(list->stageItems[static_cast<size_t>(n - 1)]->lockNode->activeSelf(), n > 4)
            << "stage " << n;
}

TEST_F(FrontEndScreens, TheMapRebuildsItsSlotsAtEveryOpening) {
    UIHelp::Open(UIName::OstraStageLandUI);
    Frames(20);
    auto* land = Screen<OstraStageLandUI>(UIName::OstraStageLandUI);
    ASSERT_NE(land, nullptr);
    EXPECT_EQ(land->posInfos.size(), 20u);
    // Item i hangs under slot i, so the order of the slots on the map decides where each stage
    // appears.
    for (size_t i = 0; i < land->stageItems.size(); ++i)
        EXPECT_EQ(land->stageItems[i]->transform()->parent(), land->posInfos[i].Get());
    CloseAndReopen(UIName::OstraStageLandUI);
    EXPECT_EQ(land->posInfos.size(), 20u) << "rebuilt, not appended";
    EXPECT_EQ(land->stageItems.size(), 20u);
}

TEST_F(FrontEndScreens, AShortMapLogsAndStillPlacesEveryStage) {
    UIHelp::Open(UIName::OstraStageLandUI);
    Frames(20);
    auto* land = Screen<OstraStageLandUI>(UIName::OstraStageLandUI);
    ASSERT_NE(land, nullptr);
    // The last five slots go, and with them the items they held.
    engine::Transform* slots = land->posRoot->transform();
    // The last child is looked up again on each pass. That works because DestroyImmediate removes
    // the slot at once; with a deferred destroy the count would not fall and the same slot would
    // be picked five times.
    for (int i = 0; i < 5; ++i)
        engine::DestroyImmediate(slots->GetChild(slots->childCount() - 1)->gameObject());
    // The capture must exist before the calls below, or their warning would not be counted.
    engine::LogCapture log;
    // Run directly on the open screen, these two steps collect the 15 slots left and bring the
    // items back to 20, including the five that were destroyed with their slots.
    land->InitData();
    land->RefreshStateList();
    EXPECT_EQ(land->posInfos.size(), 15u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "15 slots for 20 stages"), 1);
    ASSERT_EQ(land->stageItems.size(), 20u);
    for (size_t i = 0; i < 20; ++i) {
        EXPECT_EQ(land->stageItems[i]->level, static_cast<int>(i) + 1);
        // Items 0 to 14 get a slot each; items 15 to 19 have none and go directly under the slots'
        // root.
        EXPECT_EQ(land->stageItems[i]->transform()->parent(),
                  i < 15 ? land->posInfos[i].Get() : land->posRoot->transform());
    }
}

TEST_F(FrontEndScreens, TheEndlessModeOpensAboveStageProgressTen) {
    struct Case {
        int progress;
        bool opens;
    };
    // The cases sit on both sides of the limit: progress 10 is still locked and 11 is the first
    // that opens.
    for (Case c : {Case{0, false}, Case{10, false}, Case{11, true}}) {
        SCOPED_TRACE(c.progress);
        Roster().CurLevelId = c.progress;
        // Restart reads the roster from its file, so the progress has to be written first.
        ASSERT_TRUE(Roster().Save());
        Restart();
        EXPECT_EQ(Menu()->endlessLock->activeSelf(), !c.opens);
        Click(Menu()->endlessBtn.Get(), 2);
        if (!c.opens) {
            EXPECT_EQ(Tip(), "通关第十关解锁无尽模式！");
        }
        // The tip is read before this wait. The wait itself is for the menu, which closes before
        // the mode is entered.
        Frames(20);
        EXPECT_EQ(Game()->state, c.opens ? GameState::Endless : GameState::Waiting);
        EXPECT_EQ(Screen<OstraMainUI>(UIName::OstraMainUI) != nullptr, !c.opens);
    }
}

TEST_F(FrontEndScreens, TheStartButtonEntersTheBattleOnlyAfterTheMenuHasClosed) {
    // Tap returns while the menu is still closing, which makes the state in between visible: the
    // button was accepted, but the game is still in Waiting.
    Tap(CenterOf(Menu()->startBtn.Get()));
    EXPECT_EQ(Game()->state, GameState::Waiting);
    EXPECT_TRUE(Menu()->IsClosing());
    // A tap during the close must not start the battle twice; the battle music counted once at the
    // end shows that it did not.
    Tap(CenterOf(Menu()->startBtn.Get()));  // a second tap during the close
    Frames(20);
    EXPECT_EQ(Game()->state, GameState::Gaming);
    EXPECT_EQ(Sounds("BGM3"), 1);
}

TEST_F(FrontEndScreens, ADrawNeedsFiveHundredCoinsAndTakesExactlyThat) {
    struct Case {
        int money;
        bool draws;
        int left;
    };
    // One coin below the price is refused and costs nothing, the exact price leaves 0, and 1234
    // leaves 1234 - 500 = 734.
    for (Case c : {Case{499, false, 499}, Case{500, true, 0}, Case{1234, true, 734}}) {
        SCOPED_TRACE(c.money);
        // Each case gets a new session. The money is set after the restart, which would otherwise
        // replace it with the saved amount.
        Restart();
        Roster().moneyNum = c.money;
        OstraRoleShop* shop = OpenShop();
        // Sounds gives a running count, so the refusal is measured as a difference from here.
        const int errors = Sounds("ErrorTip");
        shop->OnClickBuyRole();
        Frame();
        EXPECT_EQ(shop->bShowAnim, c.draws);
        EXPECT_EQ(Roster().moneyNum, c.left);
        EXPECT_EQ(Sounds("ErrorTip"), errors + (c.draws ? 0 : 1));
        if (!c.draws) {
            EXPECT_EQ(Tip(), "金币不足");
        }
        // The button must be the opposite of c.draws: disabled while a draw runs, and still usable
        // after a refusal.
        EXPECT_FALSE(shop->RollRoleBtn->interactable == c.draws) << "refused while the draw runs";
    }
}

TEST_F(FrontEndScreens, WithEveryHeroAtFiveStarsADrawCostsNothing) {
    // Five stars is the most a hero can have, so nobody is left to draw. 800 coins would cover the
    // price, which rules out lack of money as the reason for the refusal.
    for (int id = 1; id <= 10; ++id) Roster().PlayerOwn[id] = 5;
    Roster().moneyNum = 800;
    OstraRoleShop* shop = OpenShop();
    shop->OnClickBuyRole();
    Frames(2);
    EXPECT_FALSE(shop->bShowAnim);
    EXPECT_EQ(Roster().moneyNum, 800);
    EXPECT_EQ(Tip(), "已经没有可以抽的了");
}

TEST_F(FrontEndScreens, ASecondBuyInTheSameFrameOrDuringTheDrawIsIgnored) {
    Roster().moneyNum = 2000;
    OstraRoleShop* shop = OpenShop();
    shop->OnClickBuyRole();
    // No frame passes between the two calls, so the second must be refused by state that the first
    // has set at once. Only one price is taken: 2000 - 500 = 1500.
    shop->OnClickBuyRole();
    EXPECT_EQ(Roster().moneyNum, 1500);
    Frame();
    // Set by hand so that the third call surely meets a running draw, whatever the frame before it
    // did.
    shop->bShowAnim = true;  // still running
    shop->OnClickBuyRole();
    EXPECT_EQ(Roster().moneyNum, 1500);
    int stars = 0;
    // Adds up the stars of all heroes, so a second draw would show no matter which hero it gave.
    for (const auto& [id, s] : Roster().PlayerOwn) stars += s;
    EXPECT_EQ(stars, 2) << "the Warrior's first star and one drawn";
}

TEST_F(FrontEndScreens, TheHighlightPassesOnceThenLandsOnTheDrawnHero) {
    // Four heroes can be drawn (1, 2, 3, 4); the draw is said to have given the one at position 2.
    for (int id = 5; id <= 10; ++id) Roster().PlayerOwn[id] = 5;
    Roster().moneyNum = 500;
    OstraRoleShop* shop = OpenShop();
    ASSERT_EQ(shop->_rollRoleItems.size(), 4u);
    shop->OnClickBuyRole();
    // Replaces the random result after the purchase, so the highlight's path is the same in each
    // run. Position 2 is neither the first nor the last card, so stopping there differs from
    // simply ending a pass.
    shop->_obtainRoleId = shop->_rollRoleItems[2]->GetRoleId();
    // Taken after the shop has opened, so sounds from before the highlight's run do not count.
    const int opens = Sounds("ui_open");
    std::vector<int> visited;
    for (int i = 0; i < 200 && shop->bShowAnim; ++i) {
        Frame(0.05f);
        std::vector<int> lit = Lit(shop);
        ASSERT_LE(lit.size(), 1u);
        // A card stays lit for several frames; only a change of position is recorded, so the list
        // holds the steps of the highlight and not its frames.
        if (!lit.empty() && (visited.empty() || visited.back() != lit[0])) visited.push_back(lit[0]);
    }
    // One full pass over the four cards, then on to position 2: 4 + 3 = 7 steps, and the sound
    // plays once for each.
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 0, 1, 2}));
    // Time moves in frames of 0.05 seconds, so the end can be off by one frame; the tolerance is
    // just above that.
    EXPECT_NEAR(shop->_animTime, 2.4f, 0.051f);
    EXPECT_EQ(Sounds("ui_open") - opens, 7);
    EXPECT_EQ(Sounds("Victory"), 1);
    EXPECT_EQ(Lit(shop), std::vector<int>{2});
}

TEST_F(FrontEndScreens, AHeroDrawnToFiveStarsKeepsTheHighlightAsItsMark) {
    // Only the Mage can be drawn, at four stars: the draw takes it to five.
    for (int id = 1; id <= 10; ++id) Roster().PlayerOwn[id] = 5;
    // With all others at five stars the Mage is the only possible result, so the draw needs no
    // forcing here.
    Roster().PlayerOwn[2] = 4;
    Roster().moneyNum = 500;
    OstraRoleShop* shop = OpenShop();
    shop->OnClickBuyRole();
    ASSERT_EQ(shop->_obtainRoleId, 2);
    for (int i = 0; i < 100 && shop->bShowAnim; ++i) Frame(0.05f);
    // The Mage has reached five stars and leaves the drawable cards, which empties the list.
    EXPECT_TRUE(shop->_rollRoleItems.empty());
    for (const auto& item : shop->_roleItems) {
        // The highlight image has a second use: it stays on as the mark of a hero at five stars.
        // All ten heroes are there now, so every card shows it.
        EXPECT_TRUE(item->animImage->gameObject()->activeSelf()) << "hero " << item->GetRoleId();
        if (item->GetRoleId() == 2) {
            for (const auto& star : item->starImage) EXPECT_TRUE(star->gameObject()->activeSelf());
        }
    }
    EXPECT_EQ(Tip(), "恭喜获得英雄：法师！");
}

TEST_F(FrontEndScreens, OnlyAnOwnedHeroCanBeSelectedAndTheChoiceIsSavedAtOnce) {
    Roster().PlayerOwn = {{1, 1}, {3, 2}};
    OstraRoleShop* shop = OpenShop();
    // Finds a card by hero id, so the test does not depend on the order of the cards; null if no
    // card has that id.
    auto card = [&](int id) {
        for (const auto& item : shop->_roleItems)
            if (item->GetRoleId() == id) return item.Get();
        return static_cast<OstraRoleItem*>(nullptr);
    };
    Click(card(2), 2);
    EXPECT_EQ(Roster().selectRoleId, 1) << "the Mage is locked";
    Click(card(3), 2);
    EXPECT_EQ(Roster().selectRoleId, 3);
    EXPECT_TRUE(card(3)->selectImage->gameObject()->activeSelf());
    EXPECT_FALSE(card(1)->selectImage->gameObject()->activeSelf());
    // The test saves nothing itself, so the choice can only come back if the click on the card
    // wrote it.
    Restart();
    EXPECT_EQ(Roster().selectRoleId, 3);
}

TEST_F(FrontEndScreens, QuittingFromThePauseMenuKeepsTheBattlePausedUntilTheMenuHasGone) {
    Click(Menu()->startBtn.Get());
    Key(KeyCode::Escape);
    auto* settings = Screen<OstraSettingsUI>(UIName::OstraSettingsUI);
    ASSERT_NE(settings, nullptr);
    // Tap leaves the pause menu in the middle of its close, the moment the next three checks are
    // about.
    Tap(CenterOf(settings->quitBtn.Get()));
    EXPECT_TRUE(settings->IsClosing());
    EXPECT_TRUE(Game()->IsGamePause()) << "no result can appear while it fades";
    EXPECT_EQ(Game()->state, GameState::Gaming);
    Frames(20);
    // Once the menu has gone the pause ends and the battle is left, so the game is never seen
    // running again in between.
    EXPECT_FALSE(Game()->IsGamePause());
    EXPECT_EQ(Game()->state, GameState::Waiting);
    EXPECT_EQ(Top(), UIName::OstraMainUI);
}

TEST_F(FrontEndScreens, LosingTheWindowsFocusPausesARunningBattleOnly) {
    engine.SendApplicationFocus(false);  // on the menu: nothing to pause
    Frames(20);
    EXPECT_FALSE(Game()->IsGamePause());
    EXPECT_EQ(Top(), UIName::OstraMainUI);

    Click(Menu()->startBtn.Get());
    engine.SendApplicationFocus(false);
    Frames(20);
    EXPECT_TRUE(Game()->IsGamePause());
    EXPECT_EQ(Top(), UIName::OstraSettingsUI);
    engine.SendApplicationFocus(true);
    engine.SendApplicationFocus(false);  // already paused: the pause menu stays as it is
    Frames(20);
    const std::vector<std::string> stack = Screens()->GetStackUINames();
    // Counting in the whole stack finds a second pause menu opened under or over the first, which
    // Top alone would miss.
    EXPECT_EQ(std::count(stack.begin(), stack.end(), UIName::OstraSettingsUI), 1);
    EXPECT_EQ(stack.back(), UIName::OstraSettingsUI);
    // A single Escape is enough to resume, as there is only one pause menu to close.
    Key(KeyCode::Escape);
    EXPECT_FALSE(Game()->IsGamePause());
}

TEST_F(FrontEndScreens, AResultClosesThePauseMenuOrTheAwardChoiceOpenOverTheBattle) {
    // Either pausing screen may be up when the battle ends; the result must not sit under it.
    struct Case {
        const char* open;
        bool won;
    } cases[] = {{UIName::OstraSettingsUI, true}, {UIName::OstraAwardSelect, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.open);
        Click(Menu()->startBtn.Get());
        // The pause menu has a key, but the award choice appears on gaining a level, so a large
        // amount of experience brings it up. The names are compared as strings because comparing
        // the pointers would not compare their text.
        if (std::string(c.open) == UIName::OstraSettingsUI)
            Key(KeyCode::Escape);
        else
            DataMng::Instance()->RoleData.AddExp(100000);
        ASSERT_EQ(Top(), c.open);
        // Called directly and not through a wait for a running battle, so the pausing screen is
        // still open at the moment the level ends.
        LevelManager::Instance()->LevelFinish(c.won);
        Frames(20);
        const char* result = c.won ? UIName::OstraLevelSuccessUI : UIName::OstraLevelFailUI;
        const std::vector<std::string> stack = Screens()->GetStackUINames();
        EXPECT_EQ(std::count(stack.begin(), stack.end(), std::string(c.open)), 0);
        EXPECT_EQ(Top(), result);
        // The screen that had paused the game is closed, yet the pause must hold, because the
        // result screen now needs it.
        EXPECT_TRUE(Game()->IsGamePause());
        // Both result screens are reached through their common type, so one piece of code serves
        // the win and the loss. Returning to the menu prepares the next case.
        auto* screen = Screen<OstraLevelResultUI>(result);
        ASSERT_NE(screen, nullptr);
        Click(screen->returnBtn.Get());
        ASSERT_EQ(Top(), UIName::OstraMainUI);
    }
}

TEST_F(FrontEndScreens, OpeningThePauseMenuSavesNothing) {
    Click(Menu()->startBtn.Get());
    // The data folder is fresh, so this file does not exist until something saves the record; its
    // absence afterwards proves that opening the menu wrote nothing.
    const std::string file = StorageHelp::GetDataFilePath(DataMng::Instance()->OstraPlayerData);
    Key(KeyCode::Escape);
    ASSERT_EQ(Top(), UIName::OstraSettingsUI);
    EXPECT_FALSE(engine::FileSystem::Exists(file));
}

TEST_F(FrontEndScreens, TheTimeSurvivedReadsInMinutesFromAMinuteOn) {
    struct Case {
        float seconds;
        const char* chinese;
        const char* english;
    };
    // Fractions are cut off and not rounded: 59.9 stays at 59 seconds. From 60 on the minutes are
    // split off: 125.3 is 2 minutes and 5 seconds, and a full minute still shows its 0 seconds.
    for (Case c : {Case{0, "0秒", "0s"}, Case{59.9f, "59秒", "59s"}, Case{60, "1分0秒", "1m 0s"},
                   Case{125.3f, "2分5秒", "2m 5s"}}) {
        // FormatTime uses the language in force at the call, so it is set before each comparison.
        OstraLanguage::Set(LanguageType::Chinese);
        EXPECT_EQ(OstraLevelResultUI::FormatTime(c.seconds), c.chinese);
        OstraLanguage::Set(LanguageType::English);
        EXPECT_EQ(OstraLevelResultUI::FormatTime(c.seconds), c.english);
    }
}

TEST_F(FrontEndScreens, TheLanguageSwitchIsStoredInItsOwnFileAndAppliedAtTheNextStart) {
    EXPECT_EQ(OstraLanguage::Current(), LanguageType::Chinese) << "the default";
    // The label is kept across the switch, so the check below shows that its text changes in place
    // without reopening the menu.
    auto* start = Menu()->startBtn->GetComponentInChildren<engine::Text>();
    EXPECT_EQ(start->text, "开始游戏");
    Click(Menu()->languageBtn.Get(), 2);
    EXPECT_EQ(OstraLanguage::Current(), LanguageType::English);
    EXPECT_EQ(start->text, "Start");
    // Loaded into a new object, so the value comes from the file and not from the language in
    // memory. English is stored as 1.
    OstraLanguageData stored;
    StorageHelp::Load(stored);
    EXPECT_EQ(stored.languageType, 1);
    EXPECT_FALSE(
        engine::FileSystem::Exists(StorageHelp::GetDataFilePath(DataMng::Instance()->OstraPlayerData)))
        << "the settings record is not touched";

    Restart();
    EXPECT_EQ(OstraLanguage::Current(), LanguageType::English);
    EXPECT_EQ(Menu()->startBtn->GetComponentInChildren<engine::Text>()->text, "Start");
    Click(Menu()->stageBtn.Get());
    // Item 5 is stage 6, locked with fresh progress. Its tip shows that messages follow the stored
    // language too, not just labels.
    Click(Screen<OstraStageUI>(UIName::OstraStageUI)->stageItems[5].Get(), 2);
    EXPECT_EQ(Tip(), "Clear the stages before it first");
}

TEST_F(FrontEndScreens, TheBattleCaptionFollowsALanguageSwitchInThePauseMenu) {
    Click(Menu()->startBtn.Get());
    auto* battle = Screen<OstraGameUI>(UIName::OstraGameUI);
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->levelText->text, "第1关");
    Key(KeyCode::Escape);
    Click(Screen<OstraSettingsUI>(UIName::OstraSettingsUI)->languageBtn.Get(), 2);
    // The caption is on the battle's screen behind the pause menu; it must be rewritten there and
    // then, number included, while the battle is still paused.
    EXPECT_EQ(battle->levelText->text, "Stage 1");
}

TEST_F(FrontEndScreens, AStoredLanguageThatIsNeitherColumnReadsAsChinese) {
    // Only 1 means English. A number too large and a negative one must both fall back to Chinese
    // instead of being used as a column.
    for (int stored : {1, 7, -1}) {
        SCOPED_TRACE(stored);
        OstraLanguageData data;
        data.languageType = stored;
        ASSERT_TRUE(data.Save());
        Restart();
        EXPECT_EQ(OstraLanguage::Current(), stored == 1 ? LanguageType::English : LanguageType::Chinese);
    }
}

TEST_F(FrontEndScreens, ALabelWithoutAnEntryInTheTableKeepsItsTemplateText) {
    auto* label = Menu()->startBtn->GetComponentInChildren<engine::Text>();
    auto* local = label->GetComponent<OstraLocalText>();
    ASSERT_NE(local, nullptr);
    // Changed before the language switch, so the refresh looks up an id that is not there. The
    // label must keep its old text and not go blank.
    local->textId = 999999;  // no such text
    OstraLanguage::Set(LanguageType::English);
    Frame();
    EXPECT_EQ(label->text, "开始游戏");
}

TEST_F(FrontEndScreens, TheDebugOverlayTogglesWithTabAndWithAThreeFingerTap) {
    auto* panel = engine::FindObjectOfType<TestDebugPanel>();
    ASSERT_NE(panel, nullptr);
    auto* text = panel->GetComponent<engine::Text>();
    // Puts some text in first, so that the empty text after the next frame is known to be the
    // panel's doing.
    text->text = "left by the template";
    Frame();
    EXPECT_EQ(text->text, "") << "empty before any switch";
    Key(KeyCode::Tab, 1);
    ASSERT_TRUE(panel->b_show);
    // rfind with start position 0 can match only at the beginning, so this asks whether the text
    // starts with these words.
    EXPECT_EQ(text->text.rfind("role_type: ", 0), 0u);
    EXPECT_NE(text->text.find("level: 1 \t\thp: "), std::string::npos);
    EXPECT_NE(text->text.find("\n\nbullet_cd_rate: "), std::string::npos);
    Key(KeyCode::Tab, 1);
    EXPECT_EQ(text->text, "");

    // Three fingers down together (one by one, held), then lifted.
    for (int f = 0; f < 3; ++f) Down({100.0f + 50 * f, 1000}, f);
    // The second Tab had hidden the panel; the third finger going down shows it again.
    EXPECT_TRUE(panel->b_show);
    // Lifting the fingers must not toggle it a second time, so the panel is still shown after
    // this.
    for (int f = 0; f < 3; ++f) Up({100.0f + 50 * f, 1000}, f);
    Frame();
    EXPECT_TRUE(panel->b_show);
    // Two fingers are not enough; a third after one was lifted is.
    Down({100, 1000}, 0);
    Down({150, 1000}, 1);
    Up({150, 1000}, 1);
    // Finger 1 is already up, so this third touch makes only two held at once and changes nothing.
    Down({200, 1000}, 2);
    EXPECT_TRUE(panel->b_show);
    // Fingers 0, 2 and 3 are now down together. The fingers held at the moment count, not the
    // touches made so far, so the panel is hidden here.
    Down({250, 1000}, 3);
    EXPECT_FALSE(panel->b_show);
}

}  // namespace
