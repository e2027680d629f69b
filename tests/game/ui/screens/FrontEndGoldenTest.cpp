// The front end's screens as a player sees them, drawn by the software backend at the reference
// size (720 x 1280) and compared with committed images, in Chinese and in English.

#include "FrontEndWorld.h"

#include "support/GoldenImage.h"

#include "game/ui/screens/OstraLanguage.h"
#include "game/ui/screens/OstraMainUI.h"
#include "game/ui/screens/OstraRoleShop.h"
#include "game/ui/screens/OstraStageUI.h"

using namespace ostra;
using namespace ostra_test;

namespace {

class FrontEndGolden : public FrontEndWorld, public ::testing::WithParamInterface<LanguageType> {
protected:
    void SetUp() override {
        Start();
        if (GetParam() == LanguageType::English) {
            OstraLanguage::Set(LanguageType::English);
            Frames(2);
        }
    }
    std::string Name(const std::string& screen) const {
        return "frontend_" + screen + (GetParam() == LanguageType::English ? "_en" : "_zh");
    }
    ::testing::AssertionResult Matches(const std::string& screen) {
        engine::SoftwareRenderer* sw = DrawFromNow();
        Frames(2);
        return MatchesGolden(*sw, Name(screen), {.tolerance = 8, .maxDifferentPixels = 1000});
    }
    void Finish(bool won) {
        Click(Screen<OstraMainUI>(UIName::OstraMainUI)->startBtn.Get());
        Frames(30, 0.1f);  // three seconds of battle
        LevelManager::Instance()->MonsterKillNum = 42;
        LevelManager::Instance()->LevelRunTime = 125.5f;
        LevelManager::Instance()->LevelFinish(won);
        Frames(30);
    }
};

TEST_P(FrontEndGolden, MainMenu) { EXPECT_TRUE(Matches("main_menu")); }

TEST_P(FrontEndGolden, StageListWithTheFirstThreeStagesOpen) {
    Roster().CurLevelId = 2;
    Click(Screen<OstraMainUI>(UIName::OstraMainUI)->stageBtn.Get());
    ASSERT_EQ(Top(), UIName::OstraStageUI);
    EXPECT_TRUE(Matches("stage_list"));
}

TEST_P(FrontEndGolden, ShopAfterADraw) {
    Roster().moneyNum = 1200;
    Roster().PlayerOwn = {{1, 3}, {2, 1}, {5, 5}};
    Click(Screen<OstraMainUI>(UIName::OstraMainUI)->shopBtn.Get());
    auto* shop = Screen<OstraRoleShop>(UIName::OstraRoleShop);
    ASSERT_NE(shop, nullptr);
    Click(shop->RollRoleBtn.Get(), 1);
    ASSERT_TRUE(shop->bShowAnim);
    for (int i = 0; i < 200 && shop->bShowAnim; ++i) Frame(0.1f);
    ASSERT_FALSE(shop->bShowAnim);
    Frames(30, 0.1f);  // the tip has gone
    EXPECT_TRUE(Matches("shop"));
}

TEST_P(FrontEndGolden, Settings) {
    Click(Screen<OstraMainUI>(UIName::OstraMainUI)->startBtn.Get());
    Key(engine::KeyCode::Escape);
    ASSERT_EQ(Top(), UIName::OstraSettingsUI);
    EXPECT_TRUE(Matches("settings"));
}

TEST_P(FrontEndGolden, Success) {
    Finish(true);
    ASSERT_EQ(Top(), UIName::OstraLevelSuccessUI);
    EXPECT_TRUE(Matches("success"));
}

TEST_P(FrontEndGolden, Failure) {
    Finish(false);
    ASSERT_EQ(Top(), UIName::OstraLevelFailUI);
    EXPECT_TRUE(Matches("failure"));
}

INSTANTIATE_TEST_SUITE_P(Languages, FrontEndGolden,
                         ::testing::Values(LanguageType::Chinese, LanguageType::English),
                         [](const auto& info) {
                             return info.param == LanguageType::English ? "English" : "Chinese";
                         });

}  // namespace

namespace {

class FrontEndWindow : public FrontEndWorld {};

// A window resized to landscape (or fullscreen on a wide display): the portrait layout is scaled
// to the window's height and stays whole, centred, with the backdrop filling the sides.
TEST_F(FrontEndWindow, TheMainMenuInALandscapeWindowKeepsItsLayoutWhole) {
    Start();
    engine::SoftwareRenderer* sw = DrawFromNow(1280, 720);
    Frames(3);
    auto* menu = Screen<OstraMainUI>(UIName::OstraMainUI);
    ASSERT_NE(menu, nullptr);
    const engine::Vector2 start = CenterOf(menu->startBtn.Get());
    EXPECT_NEAR(start.x, 640, 1);
    EXPECT_NEAR(start.y, 420 * 720.0f / 1280.0f, 2);
    EXPECT_TRUE(
        MatchesGolden(*sw, "frontend_main_menu_landscape", {.tolerance = 8, .maxDifferentPixels = 1000}));
    // The scaled button still takes a click where it is drawn.
    Click(menu->startBtn.Get());
    EXPECT_EQ(Game()->state, GameState::Gaming);
}

}  // namespace
