// The level run: the stage clock and its records, the endless waves, the stage's end, and
// clearing a battle away.

#include "BattleWorld.h"

#include "game/core/ObjectPooler.h"
#include "game/core/UIName.h"
#include "game/data/MonsterCreateNodeTemplate.h"
#include "game/data/OstraLevelTemplate.h"
#include "game/data/TemplateManager.h"

#include "engine/core/Time.h"

#include <map>

using namespace ostra;
using battle_test::BattleWorld;

namespace {

// Keeps the order of the level's own list, so comparing the result with a vector checks the order
// of the nodes as well as their ids. A level without nodes gives an empty vector.
std::vector<int> NodeIds(const LevelManager& level) {
    std::vector<int> ids;
    for (const MonsterCreateNodeInfo* node : level.MonsterCreateNodes()) ids.push_back(node->id());
    return ids;
}

}  // namespace

// The state is set directly and not through EnterGame or EnterEndlessGame, so what is tested is
// how the clock reads state and pause, not how a battle is entered.
TEST_F(BattleWorld, TheClockRunsInABattleOnScaledTimeOnly) {
    struct Case {
        const char* name;
        GameState state;
        bool paused;
        float afterTwoSeconds;
    };
    const Case cases[] = {
        {"stage battle", GameState::Gaming, false, 2.0f},
        {"endless battle", GameState::Endless, false, 2.0f},
        {"front end", GameState::Waiting, false, 0.0f},
        {"declared pause state", GameState::Pause, false, 0.0f},
        {"paused stage battle", GameState::Gaming, true, 0.0f},
        {"paused endless battle", GameState::Endless, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Loading a stage puts the clock back to 0; without it the two seconds of the first case
        // would still be on the clock in the second.
        level->LoadLevel(0);
        game->state = c.state;
        // The pause is separate from the state: the last two cases stay in Gaming or Endless and
        // still expect 0 seconds. It also outlives a case, so both directions are set explicitly.
        c.paused ? game->PauseGame() : game->ResumeGame();
        Play(2);
        EXPECT_FLOAT_EQ(level->LevelRunTime, c.afterTwoSeconds);
    }
}

// The leftovers planted below (12 kills, a finished flag, 99 seconds) must be gone after the load.
// The argument -1 stands for the stored stage, here 3; 0 and 19 are taken as given and the stored
// 3 is ignored. Node ids start at stage * 100 + 101, so stage 3 begins at 401 and stage 19 at
// 2001.
TEST_F(BattleWorld, LoadLevelTakesTheStageRecordAndItsNodesInIdOrder) {
    Slot().CurLevelId = 3;
    level->MonsterKillNum = 12;
    level->bLevelFinish = true;
    level->LevelRunTime = 99;
    struct Case {
        int argument;
        int stage;
        std::vector<int> nodes;
        int levelTime;
    };
    const Case cases[] = {
        {-1, 3, {401, 402, 403, 404, 405, 406}, 150},
        {0, 0, {101, 102, 103, 104, 105, 106}, 120},
        {19, 19, {2001, 2002, 2003, 2004, 2005, 2006}, 310},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        // Emptied per case, so the comparison at the end sees the calls of this one load: the
        // monster infos have to be set up before the pools.
        calls.clear();
        level->LoadLevel(c.argument);
        EXPECT_EQ(level->CurLevelIndex, c.stage);
        ASSERT_TRUE(level->CurLevelInfo);
        EXPECT_EQ(level->CurLevelInfo->id(), c.stage);
        EXPECT_EQ(level->CurLevelInfo->levelTime(), c.levelTime);
        EXPECT_EQ(level->GetCurLevelTempl(), level->CurLevelInfo);
        EXPECT_EQ(NodeIds(*level), c.nodes);
        EXPECT_EQ((std::tuple{level->LevelRunTime, level->MonsterKillNum, level->bLevelFinish}),
                  (std::tuple{0.0f, 0, false}));
        EXPECT_EQ(calls, (battle_test::CallLog{"InitMonsterInfos", "InitMonsterPools"}));
    }
}

// Stages 20 and 500 both fall back to 19, and -7, with nothing below it, to 0. The fallback
// changes what is played and CurLevelIndex, but not the saved slot.
TEST_F(BattleWorld, AStageWithoutARecordPlaysTheHighestStageBelowItAndKeepsTheStoredProgress) {
    struct Case {
        const char* name;
        int stored;
        int argument;
        int played;
    };
    const Case cases[] = {
        {"the last stage won: stored 20", 20, -1, 19},
        {"asked for stage 20", 0, 20, 19},
        {"far past the table", 0, 500, 19},
        {"below the table", 0, -7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Slot().CurLevelId = c.stored;
        // A new capture per case, so the error count of 1 belongs to this load alone.
        engine::LogCapture log;
        level->LoadLevel(c.argument);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "LoadLevel: the level table has no stage"), 1);
        ASSERT_TRUE(level->CurLevelInfo);
        EXPECT_EQ(level->CurLevelInfo->id(), c.played);
        EXPECT_EQ(level->CurLevelIndex, c.played);
        EXPECT_EQ(NodeIds(*level).size(), 6u);
        // The nodes must come from the stage that is played: for stage 19 the first id is 19 * 100
        // + 101 = 2001.
        EXPECT_EQ(NodeIds(*level).front(), c.played * 100 + 101);
        EXPECT_EQ(Slot().CurLevelId, c.stored) << "the stage screens and the endless gate read it";
    }
    // The plain lookup does not fall back; it answers null for stage 20, so the fallback above is
    // the work of LoadLevel.
    EXPECT_EQ(LevelManager::GetLevelInfoByIndex(20), nullptr);
}

// A level and node table of its own: stage 0 owns 101..200 and stage 1 follows at 201 without a
// gap; stage 2 has no nodes at all.
class OwnTables : public BattleWorld {
protected:
    // The order matters: the files are written first, the base fixture then builds its world, and
    // only after that is the assets root switched. The manager created here is therefore the one
    // that reads these two tables.
    void SetUp() override {
        std::string nodes = "{\"records\": [";
        auto node = [&](int id) {
            // The text ends in '[' only before the first record, so this puts a comma between
            // records and none in front.
            if (nodes.back() != '[') nodes += ",";
            nodes +=
                "{\"id\": " + std::to_string(id) +
                ", \"startTime\": 0, \"endTime\": 10, \"minSpeed\": 1, \"maxSpeed\": 1, \"monsterId\": 1}";
        };
        for (int id = 101; id <= 200; ++id) node(id);
        // Continues straight from 200 to 201, so no missing id separates the two stages and the
        // scan of stage 0 has to stop by itself at the border.
        for (int id = 201; id <= 203; ++id) node(id);
        nodes += "]}";
        own.Write("Data/MonsterCreateNodeTemplate.json", nodes);
        own.Write("Data/OstraLevelTemplate.json", R"({"records": [
            {"id": 0, "mapPath": "", "levelTime": 10, "bossId": 2001},
            {"id": 1, "mapPath": "", "levelTime": 10, "bossId": 2001},
            {"id": 2, "mapPath": "", "levelTime": 10, "bossId": 2001}]})");
        BattleWorld::SetUp();
        // The manager created last serves the tables; it loads them when it is created.
        root.emplace(own.path());
        templates = engine::GameObject::Create("OwnTables")->AddComponent<TemplateManager>();
        // The tables are already in memory at this point, so the override can go before the test
        // body runs.
        root.reset();
    }
    // Declared before the override: members are destroyed in reverse order, so a root still in
    // place would be undone before its folder object goes.
    ostra_test::TempDir own;
    std::optional<ostra_test::ScopedAssetsRoot> root;
    TemplateManager* templates = nullptr;
};

TEST_F(OwnTables, TheNodeScanStopsAtAGapAndBeforeTheNextStagesIds) {
    // Makes sure the scan below runs on this fixture's tables; on others the expected counts would
    // mean nothing.
    ASSERT_EQ(TemplateManager::Instance(), templates);
    struct Case {
        int stage;
        size_t count;
        int first, last;
    };
    // Stage 0 runs from 101 to 200 and stops because stage 1 begins at 1 * 100 + 101 = 201. Stage
    // 1 stops at the missing 204. Stage 2 would begin at 301, which does not exist, and gets an
    // empty list.
    for (Case c : {Case{0, 100, 101, 200}, Case{1, 3, 201, 203}, Case{2, 0, 0, 0}}) {
        SCOPED_TRACE(c.stage);
        level->LoadLevel(c.stage);
        std::vector<int> ids = NodeIds(*level);
        ASSERT_EQ(ids.size(), c.count);
        // front() and back() are undefined on an empty vector, so stage 2 ends with the size
        // check.
        if (c.count) {
            EXPECT_EQ((std::pair{ids.front(), ids.back()}), (std::pair{c.first, c.last}));
        }
    }
}

// The wave is the number of full ten seconds plus one, and the rest follows from it: at 20 seconds
// wave 3 creates 5 * (3 + 5) = 40 monsters with 3 * 25 = 75 more hp, 15 more attack and 0.03 more
// speed. Even waves bring a boss, so the running total is 1 after wave 2 and 2 after wave 4.
TEST_F(BattleWorld, EndlessWavesAtZeroTenTwentyThirtySeconds) {
    game->EnterEndlessGame();
    struct Case {
        float at;  // battle time when the wave is checked
        int wave, createNum, upgradeHp, upgradeAttack;
        float upgradeSpeed;
        size_t bosses;  // bosses created so far
    };
    const Case cases[] = {
        {0.25f, 1, 30, 25, 5, 0.01f, 0},
        {10.0f, 2, 35, 50, 10, 0.02f, 1},
        {20.0f, 3, 40, 75, 15, 0.03f, 1},
        {30.0f, 4, 45, 100, 20, 0.04f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        // Plays just the time still missing, so the clock lands on the case's time: 0.25 first,
        // then 9.75, then ten seconds twice.
        Play(c.at - level->LevelRunTime);
        EXPECT_FLOAT_EQ(level->LevelRunTime, c.at);
        EXPECT_EQ(level->CurWaveNum, c.wave);
        EXPECT_EQ(level->LastWaveNum, c.wave);
        EXPECT_EQ(level->CurLevelIndex, c.wave);
        const ostra::MonsterCreateInfo& info = level->MonsterCreateInfo();
        EXPECT_EQ(info.createNum, c.createNum);
        EXPECT_EQ(info.upgradeHp, c.upgradeHp);
        EXPECT_EQ(info.upgradeAttack, c.upgradeAttack);
        EXPECT_FLOAT_EQ(info.upgradeSpeed, c.upgradeSpeed);
        EXPECT_EQ(monsters->bosses.size(), c.bosses);
        for (int boss : monsters->bosses) EXPECT_TRUE(boss == 2003 || boss == 2008) << boss;
        EXPECT_TRUE(level->MonsterCreateNodes().empty());
    }
    // The last frame of a wave is still that wave.
    Play(9.75f);
    // The clock stands at 39.75, still wave 4. Quarter seconds are exact in binary floating point,
    // so the next frame reaches exactly 40 and starts wave 5, which is odd and adds no boss.
    EXPECT_EQ(level->CurWaveNum, 4);
    Frame(0.25f);
    EXPECT_EQ(level->CurWaveNum, 5);
    EXPECT_EQ(monsters->bosses.size(), 2u);
}

TEST_F(BattleWorld, ANewWaveResetsItsCreationCountAndEmptiesTheNodes) {
    // A stage is loaded first so that there are nodes for the endless battle to remove; otherwise
    // the empty list below would prove nothing.
    level->LoadLevel(3);
    ASSERT_FALSE(level->MonsterCreateNodes().empty());
    game->EnterEndlessGame();
    Frame(0.25f);
    EXPECT_TRUE(level->MonsterCreateNodes().empty());
    // Planted by hand. The clock goes from 0.25 to 5.25, where 17 must survive, and then to 10.25,
    // where wave 2 sets it back to 0.
    level->CurWaveCreateNum = 17;  // the monster manager counts what it created
    Play(5);
    EXPECT_EQ(level->CurWaveCreateNum, 17) << "within a wave the count stays";
    Play(5);
    EXPECT_EQ(level->CurWaveNum, 2);
    EXPECT_EQ(level->CurWaveCreateNum, 0);
}

// Covers 20 seeds with 60 waves each. A fixed seed makes a failure repeatable, and the message
// names the seed and the wave.
TEST_F(BattleWorld, ConsecutiveWaveKindsDifferOverManySeededWaves) {
    std::map<int, int> kinds, bosses;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        engine::Random::InitState(seed);
        game->EnterEndlessGame();
        int previous = 0;
        for (int wave = 1; wave <= 60; ++wave) {
            // The clock is set to the start of the wave instead of playing through it; the short
            // frame afterwards lets the level notice the change.
            level->LevelRunTime = static_cast<float>((wave - 1) * LevelManager::UPGRADE_TIME);
            Frame(0.25f);
            ASSERT_EQ(level->CurWaveNum, wave);
            const int kind = level->MonsterCreateInfo().monsterId;
            ASSERT_NE(kind, previous) << "seed " << seed << ", wave " << wave;
            previous = kind;
            ++kinds[kind];
        }
        for (int boss : monsters->bosses) ++bosses[boss];
        monsters->bosses.clear();
        game->FinishGame();
    }
    // Every candidate comes up, and nothing else does.
    std::map<int, int> expected;
    // Reading kinds[id] inserts a missing id with count 0, which fails this check. Afterwards the
    // size can exceed the candidate list only if a kind came up that is not on it.
    for (int id : level->MONSTER_TEMPL_ID) EXPECT_GT(kinds[id], 0) << id;
    EXPECT_EQ(kinds.size(), level->MONSTER_TEMPL_ID.size());
    // Must come before the two reads below, because operator[] would add the missing boss ids and
    // make the size 2 in any case.
    EXPECT_EQ(bosses.size(), 2u);
    EXPECT_GT(bosses[2003], 0);
    EXPECT_GT(bosses[2008], 0);
    // The even waves from 2 to 60 are 30 per battle, so 20 battles give 600 bosses.
    EXPECT_EQ(bosses[2003] + bosses[2008], 20 * 30);
}

TEST_F(BattleWorld, ASingleLongFramePreparesOneWaveOnce) {
    // Raises the cap on a frame's length, so that frames of 25 and 35 seconds count in full.
    engine::Time::SetMaximumDeltaTime(60);
    struct Case {
        const char* name;
        float from, frame;
        int wave;
        size_t bosses;
    };
    // Only the wave the frame ends in is prepared. From 0 to 25 seconds it is wave 3, and the boss
    // of the skipped wave 2 never appears; from 0 to 35 it is wave 4 with its one boss; 5 + 6 = 11
    // seconds is wave 2.
    const Case cases[] = {
        {"into wave 3 from the start", 0, 25, 3, 0},
        {"into wave 4 from the start", 0, 35, 4, 1},
        {"from wave 1 into wave 2", 5, 6, 2, 1},
        {"within wave 1", 1, 8, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game->EnterEndlessGame();
        monsters->bosses.clear();
        if (c.from > 0) {
            Frame(c.from);
            monsters->bosses.clear();
        }
        calls.clear();
        Frame(c.frame);
        EXPECT_EQ(level->CurWaveNum, c.wave);
        EXPECT_EQ(level->LastWaveNum, c.wave);
        EXPECT_EQ(level->MonsterCreateInfo().createNum, 5 * (c.wave + 5));
        EXPECT_EQ(monsters->bosses.size(), c.bosses);
        // A copy, so that a new draw in the next frame shows up in the comparison.
        const ostra::MonsterCreateInfo before = level->MonsterCreateInfo();
        // A marker: preparing the wave a second time would put it back to 0. The extra quarter
        // second leads none of the cases into another wave.
        level->CurWaveCreateNum = 3;
        Frame(0.25f);
        EXPECT_EQ(level->MonsterCreateInfo().monsterId, before.monsterId) << "prepared once";
        EXPECT_EQ(level->CurWaveCreateNum, 3);
        EXPECT_EQ(monsters->bosses.size(), c.bosses);
        game->FinishGame();
    }
}

TEST_F(BattleWorld, ASecondEndlessBattleStartsClean) {
    // What the first wave of a fresh battle is with seed 5...
    engine::Random::InitState(5);
    game->EnterEndlessGame();
    Frame(0.25f);
    const int freshFirstKind = level->MonsterCreateInfo().monsterId;
    game->FinishGame();

    // ...it is too after a stage battle and an endless battle that reached wave 6.
    game->EnterGame(3);
    game->FinishGame();
    game->EnterEndlessGame();
    level->LevelRunTime = 50;
    Frame(0.25f);
    ASSERT_EQ(level->CurWaveNum, 6);
    game->FinishGame();
    game->EnterGame(3);
    ASSERT_FALSE(level->MonsterCreateNodes().empty());
    game->FinishGame();

    // The battles in between have drawn random numbers, so the same seed is set again. With the
    // sequence equal, a different first kind could only come from something carried over, such as
    // the last wave's kind, which a new wave may not repeat.
    engine::Random::InitState(5);
    game->EnterEndlessGame();
    // Checked before the first frame, so the zeros come from entering the battle and not from
    // preparing wave 1.
    const ostra::MonsterCreateInfo& info = level->MonsterCreateInfo();
    EXPECT_EQ(
        (std::tuple{info.createNum, info.monsterId, info.upgradeHp, info.upgradeAttack, info.upgradeSpeed}),
        (std::tuple{0, 0, 0, 0, 0.0f}));
    EXPECT_TRUE(level->MonsterCreateNodes().empty());
    EXPECT_EQ(
        (std::tuple{level->CurWaveNum, level->LastWaveNum, level->CurWaveCreateNum, level->MonsterKillNum}),
        (std::tuple{0, 0, 0, 0}));
    Frame(0.25f);
    EXPECT_EQ(level->MonsterCreateInfo().monsterId, freshFirstKind);
}

// One occurrence of the excepted id is taken out before drawing: {2, 2, 5} without 2 leaves {2,
// 5}, so 2 can still come up. With no candidate left the answer is 0.
TEST_F(BattleWorld, GetRandomMonsterIdLeavesOutTheFirstExceptOnly) {
    struct Case {
        const char* name;
        int except;
        std::vector<int32_t> ids;
        std::set<int> possible;
    };
    const Case cases[] = {
        {"except not among them", 7, {1, 2, 3}, {1, 2, 3}},
        {"except first", 1, {1, 2, 3}, {2, 3}},
        {"except last", 3, {1, 2, 3}, {1, 2}},
        {"only the first copy goes", 2, {2, 2, 5}, {2, 5}},
        {"nothing left", 4, {4}, {0}},
        {"no candidates", 0, {}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<int> seen;
        // With an even draw among three ids, the chance that one of them is missing after 400
        // draws is about (2/3) to the power of 400, practically nothing.
        for (int i = 0; i < 400; ++i) seen.insert(LevelManager::GetRandomMonsterId(c.except, c.ids));
        EXPECT_EQ(seen, c.possible);
    }
}

// The first call decides the result, the stored progress and the screen; the second must change
// none of them.
TEST_F(BattleWorld, LevelFinishHappensOnce) {
    struct Case {
        const char* name;
        bool first, second;
        int progress;  // stored stage afterwards, from 4
    };
    const Case cases[] = {
        {"won, then lost", true, false, 5},
        {"lost, then won", false, true, 4},
        {"won twice", true, true, 5},
        {"lost twice", false, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A win raises the stored stage to 5, so it is put back to 4 for the next case.
        Slot().CurLevelId = 4;
        game->EnterGame();
        screens->opened.clear();
        level->LevelFinish(c.first);
        level->LevelFinish(c.second);
        EXPECT_TRUE(level->bLevelFinish);
        EXPECT_EQ(level->bLevelSuccess, c.first);
        EXPECT_EQ(Slot().CurLevelId, c.progress);
        EXPECT_EQ(screens->Opened(UIName::OstraLevelSuccessUI), c.first ? 1 : 0);
        EXPECT_EQ(screens->Opened(UIName::OstraLevelFailUI), c.first ? 0 : 1);
        // Finishing the level shows the result but leaves the state alone; the battle ends only
        // with FinishGame.
        EXPECT_EQ(game->state, GameState::Gaming);
        game->FinishGame();
    }
}

TEST_F(BattleWorld, ACallFromInsideTheResultScreensOpeningFinishesNothingMore) {
    game->EnterGame();
    // Reports a defeat while the success screen is still opening. This is ignored only if the
    // level is marked finished before it opens a screen.
    screens->onOpen = [this](const std::string&) { level->LevelFinish(false); };
    level->LevelFinish(true);
    screens->onOpen = nullptr;
    EXPECT_TRUE(level->bLevelSuccess);
    EXPECT_EQ(screens->Opened(UIName::OstraLevelSuccessUI), 1);
    EXPECT_EQ(screens->Opened(UIName::OstraLevelFailUI), 0);
}

TEST_F(BattleWorld, AfterASuccessLoadLevelLoadsTheNextStage) {
    Slot().CurLevelId = 4;
    game->EnterGame();
    EXPECT_EQ(level->CurLevelIndex, 4);
    level->LevelFinish(true);
    level->LoadLevel();
    EXPECT_EQ(level->CurLevelIndex, 5);
    ASSERT_TRUE(level->CurLevelInfo);
    EXPECT_EQ(level->CurLevelInfo->id(), 5);

    // Also when an older stage was replayed from the stage list.
    game->EnterGame(1);
    // The first win stored stage 5. Winning the replayed stage 1 raises that to 6 and does not set
    // it to 2, and the replay then loads the stored stage.
    level->LevelFinish(true);
    game->ReplayGame();
    EXPECT_EQ(level->CurLevelIndex, 6);
}

TEST_F(BattleWorld, ClearLevelInfoRemovesHeroMonstersDropsThenResetsThePools) {
    ObjectPooler* pools = ObjectPooler::Instance();
    ASSERT_TRUE(pools);
    auto gem = engine::GameObject::CreateDetached("Gem");
    ObjectPool* pool = pools->CreateObjectPool(gem.get(), 2);
    engine::GameObject* live = pools->Spawn(gem.get(), {1, 1, 0});
    // The reference turns empty once the object is destroyed, which shows that the reset reached a
    // copy still in use.
    engine::Ref<engine::GameObject> liveRef = live;

    game->EnterGame();
    calls.clear();
    level->LevelRunTime = 42;
    level->MonsterKillNum = 9;
    // Each part notes whether the pool had been reset (refilled) when it was called.
    const int filled = pool->Created;
    // The refill raises Created, so comparing it with the earlier value tells each logged call
    // whether the reset has already run.
    battle_test::gContext = [&] { return pool->Created == filled ? " before reset" : " after reset"; };
    level->ClearLevelInfo();
    // An entry of the test's own, to prove that the reset had happened by the time ClearLevelInfo
    // returned.
    battle_test::Note("afterwards:");
    EXPECT_EQ(calls, (battle_test::CallLog{"DestroyRole before reset", "ClearMonsterInfo before reset",
                                           "ClearItem before reset", "afterwards: after reset"}));
    EXPECT_EQ(level->LevelRunTime, 42.0f) << "the clock and counters wait for the next battle";
    EXPECT_EQ(level->MonsterKillNum, 9);
    // Destruction takes effect with the frame, so the reference is checked only after it.
    Frame();
    EXPECT_FALSE(liveRef) << "the pool reset destroyed the live copy";
}
