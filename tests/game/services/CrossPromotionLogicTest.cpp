/*
 * Checks how CrossPromotionLogic picks promotions for the main screen and for the result rows, and
 * how its limits end or free that choice. A test calls Init with the limits, selects from a
 * hand-made list, and for result rows reports what was shown through AddClearUIDisplay, which is
 * what moves the counts. The order of a selection is random but weighted, so the tests assert
 * either what holds for any draw or a wide margin over many draws.
 */
#include "game/services/CrossPromotionLogic.h"

#include "ServicesFixture.h"

#include <map>

namespace {

using ostra::AdInfo;
using ostra::CrossPromotionLogic;
using ostra::PlacementType;

AdInfo Ad(const char* app, const char* placement, const char* name, float eCPM) {
    return {app, placement, name, eCPM};
}

class CrossPromotionLogicTest : public ServicesTest {};

TEST_F(CrossPromotionLogicTest, MainScreenAppsAreCappedUntilAllAreExhaustedThenCompeteFreely) {
    CrossPromotionLogic logic;
    // The arguments are, in order, the block count of a result row, the main screen limit per app,
    // the cap on result rows, and the persisted display cap per app.
    logic.Init(8, 3, 0, 0);
    std::vector<AdInfo> ads = {Ad("com.a", "MainBlock", "a", 1.0f), Ad("com.b", "MainBlock", "b", 1.0f),
                               Ad("com.c", "ClearBlocks", "c", 5.0f)};
    std::map<std::string, int> shown;
    // Six draws are two apps times the limit of 3, so the split must be 3 and 3 whatever the order
    // of the draws. com.c has the highest eCPM but the wrong placement and must not appear.
    for (int i = 0; i < 6; ++i) {
        auto ad = logic.SelectMainUIAdInfo(ads);
        ASSERT_TRUE(ad.has_value());
        EXPECT_NE(ad->toApp, "com.c");
        ++shown[ad->toApp];
    }
    EXPECT_EQ(shown["com.a"], 3);
    EXPECT_EQ(shown["com.b"], 3);
    // Both exhausted: from now on nothing is excluded and nothing runs dry.
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(logic.SelectMainUIAdInfo(ads).has_value());
}

TEST_F(CrossPromotionLogicTest, AMainLimitOfZeroOrLessMeansNoLimit) {
    for (int limit : {0, -1}) {
        CrossPromotionLogic logic;
        logic.Init(8, limit, 0, 0);
        std::vector<AdInfo> ads = {Ad("com.a", "MainBlock", "a", 1.0f)};
        for (int i = 0; i < 10; ++i)
            ASSERT_TRUE(logic.SelectMainUIAdInfo(ads).has_value()) << limit << " " << i;
    }
}

TEST_F(CrossPromotionLogicTest, ResultRowsStopAtTheRowCapAndAreCutToTheBlockCount) {
    CrossPromotionLogic logic;
    // Rows hold 2 blocks and 2 rows may be shown, so three candidate apps are cut to two.
    logic.Init(2, 3, 2, 0);
    std::vector<AdInfo> ads;
    for (const char* app : {"com.a", "com.b", "com.c"}) ads.push_back(Ad(app, "ClearBlocks", app, 1.0f));
    for (int row = 0; row < 2; ++row) {
        auto sel = logic.SelectClearUIAdInfos(ads);
        EXPECT_EQ(sel.size(), 2u);
        // Selecting alone uses nothing up; this call counts the row, and after the second one the
        // cap of 2 is reached and the next selection is empty.
        logic.AddClearUIDisplay(sel);
    }
    EXPECT_TRUE(logic.SelectClearUIAdInfos(ads).empty());
    // Omitted limits (-1) and a block count of 0 mean no limit at all.
    CrossPromotionLogic open;
    open.Init(0, 0, -1, -1);
    for (int row = 0; row < 5; ++row) {
        auto sel = open.SelectClearUIAdInfos(ads);
        EXPECT_EQ(sel.size(), 3u);
        open.AddClearUIDisplay(sel);
    }
}

TEST_F(CrossPromotionLogicTest, AnAppAtItsPersistedCapGetsWeightZeroAndComesLast) {
    CrossPromotionLogic logic;
    logic.Init(8, 3, 0, 2);
    logic.data.clearUICurrentAppDisplayNumDic["com.capped"] = 2;
    std::vector<AdInfo> ads = {Ad("com.capped", "ClearBlocks", "x", 9999.0f),
                               Ad("com.a", "ClearBlocks", "a", 0.001f),
                               Ad("com.b", "ClearBlocks", "b", 0.5f)};
    // The cap outweighs any eCPM: 9999 still gives weight 0, while the tiny 0.001 of an uncapped
    // app gives 100.
    EXPECT_EQ(logic.WeightOf(ads[0]), 0);
    EXPECT_EQ(logic.WeightOf(ads[1]), 100);
    // Repeated because the order of com.a and com.b varies between draws; only the last place is
    // fixed.
    for (int i = 0; i < 50; ++i) {
        auto sel = logic.SelectAdInfos(ads, PlacementType::ClearBlocks);
        ASSERT_EQ(sel.size(), 3u);
        EXPECT_EQ(sel.back().toApp, "com.capped");
    }
    // Once every app is capped the selection is empty.
    logic.data.clearUICurrentAppDisplayNumDic["com.a"] = 2;
    // A stored count above the cap, 5 against 2, must act like one that equals it.
    logic.data.clearUICurrentAppDisplayNumDic["com.b"] = 5;
    EXPECT_TRUE(logic.SelectAdInfos(ads, PlacementType::ClearBlocks).empty());
}

TEST_F(CrossPromotionLogicTest, HeavierPromotionsTendToComeFirstAndOneIsPickedPerApp) {
    CrossPromotionLogic logic;
    logic.Init(8, 3, 0, 0);
    // com.heavy has two promotions, but only h1 has any weight, so h1 must stand for the app in
    // each draw.
    std::vector<AdInfo> ads = {Ad("com.heavy", "MainBlock", "h1", 100.0f),
                               Ad("com.light", "MainBlock", "l", 1.0f),
                               Ad("com.heavy", "MainBlock", "h2", 0.0f)};
    int heavyFirst = 0;
    for (int i = 0; i < 400; ++i) {
        auto sel = logic.SelectAdInfos(ads, PlacementType::MainBlock);
        ASSERT_EQ(sel.size(), 2u) << "one promotion per app";
        EXPECT_NE(sel[0].adName, "h2") << "a weight-0 promotion of an app with others is never picked";
        EXPECT_NE(sel[1].adName, "h2");
        if (sel[0].toApp == "com.heavy") ++heavyFirst;
    }
    // com.light may win now and then, so the bound is 300 of 400 and not the full number.
    EXPECT_GT(heavyFirst, 300);
}

TEST_F(CrossPromotionLogicTest, ResultScreenCountsPersistAcrossRuns) {
    {
        // This object is gone before the next one is made, so the count of 2 can only come from
        // storage.
        CrossPromotionLogic logic;
        logic.Init(8, 3, 0, 0);
        logic.AddClearUIDisplay({Ad("com.a", "ClearBlocks", "a", 1.0f)});
        logic.AddClearUIDisplay({Ad("com.a", "ClearBlocks", "a", 1.0f)});
    }
    CrossPromotionLogic next;
    next.Init(8, 3, 0, 0);
    EXPECT_EQ(next.data.GetClearUIAppDisplayNum("com.a"), 2);
    // The number of rows shown belongs to one run and starts again at 0, unlike the counts per
    // app.
    EXPECT_EQ(next.clearCurrentCPDiplayNum, 0);
}

}  // namespace
