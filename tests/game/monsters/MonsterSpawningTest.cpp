// Spawning and the living monsters: the spawn ring, owed counts and their rounding, endless
// waves and what they still owe at a wave change, the stage boss and the stage's end, records
// and templates that are missing, clearing, relocation and the creation order of the list.

#include "MonsterWorld.h"

#include "game/data/MonsterTemplate.h"
#include "game/data/OstraLevelTemplate.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <cmath>

using namespace ostra;
using engine::Vector3;
using monsters_test::MonsterWorld;

namespace {
constexpr int kSlime = 1;
// Measures in the x-y plane only, so a difference in z between a monster and the hero does not
// count.
float Dist2D(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

TEST_F(MonsterWorld, OwedMonstersAreCreatedByTheNearestWholeNumberOnTheSpawnRing) {
    game->EnterGame(0);
    level->InitEndlessGameInfo();  // no creation nodes: only what the test owes
    game->state = GameState::Gaming;
    // The hero stands off the origin, so a ring centred on the world's origin instead of on the
    // hero fails the distance check at the end.
    role->spawnAt = {3, -2, 0};
    role->LoadRole(RoleType{1});
    // Halves round to the even number: 1.5 creates 2 and 2.5 also creates 2. What is left is owed
    // minus created, so it can go below zero: 1.5 - 2 leaves -0.5, an advance that later debt has
    // to make up.
    struct Case {
        float owed;
        int created;
        float left;
    } cases[] = {{0.99f, 0, 0.99f}, {1.0f, 1, 0.0f}, {1.5f, 2, -0.5f}, {2.5f, 2, 0.5f}, {3.2f, 3, 0.2f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.owed);
        manager->createDic.clear();
        manager->createDic[kSlime] = k.owed;
        // Monsters of earlier cases stay alive, so each case counts only the difference.
        const int before = Living();
        manager->CreateMonsterWithTime();
        EXPECT_EQ(Living() - before, k.created);
        EXPECT_NEAR(manager->createDic[kSlime], k.left, 1e-5f);
    }
    // No frame has run since they were created, so all 8 (0 + 1 + 2 + 2 + 3) still stand where
    // they were put.
    for (MonsterBase* m : manager->ActiveMonsters())
        EXPECT_NEAR(Dist2D(m->transform()->position(), Hero()), MonsterManager::CreateBounds, 1e-4f);
}

TEST_F(MonsterWorld, AStageCreatesByItsNodesAndItsBossAtTheStageTimeWinsWhenKilled) {
    EnterStage(0);
    const LevelInfo* stage = level->CurLevelInfo;
    ASSERT_TRUE(stage);
    // 1/64 is exact in binary, so the summed frame times carry no rounding error. The loop below
    // stops while one more frame would still reach the stage time, which leaves the boss to the
    // single frame after it.
    const float dt = 1.0f / 64;
    while (level->LevelRunTime + dt < static_cast<float>(stage->levelTime())) Frame(dt);
    EXPECT_GT(Living(), 0);
    EXPECT_FALSE(manager->bBossCreate);
    Frame(dt);
    ASSERT_TRUE(manager->bBossCreate);
    ASSERT_TRUE(manager->_BossMonster);
    MonsterBase* boss = manager->_BossMonster->GetComponent<MonsterBase>();
    EXPECT_EQ(boss->Id, stage->bossId());
    EXPECT_TRUE(boss->gameObject()->CompareTag("monster"));
    Frame(dt);
    EXPECT_FALSE(level->bLevelFinish);
    // Damage equal to the remaining HP is enough to kill.
    boss->GetHurt(boss->HP);
    Frames(30, dt);
    EXPECT_TRUE(level->bLevelFinish);
    EXPECT_TRUE(level->bLevelSuccess);
    EXPECT_EQ(realScreens->Opened(UIName::OstraLevelSuccessUI), 1);
    // More frames after the win must not open the success screen again.
    Frames(10, dt);
    EXPECT_EQ(realScreens->Opened(UIName::OstraLevelSuccessUI), 1);
}

TEST_F(MonsterWorld, ABossThatCannotBeCreatedNeverWinsTheStage) {
    EnterStage(0);
    engine::LogCapture log;
    // The record has to go before the clock reaches the stage time, since the boss is looked up by
    // this id when it is due.
    manager->MonsterInfoDic.erase(level->CurLevelInfo->bossId());
    // Jumps the clock to the boss's moment instead of playing the stage through.
    level->LevelRunTime = static_cast<float>(level->CurLevelInfo->levelTime());
    Frames(20, 1.0f / 64);
    // The flag records that the boss's turn has come, not that a boss exists. It is set even here,
    // so the flag alone must not be read as a win, and 20 frames log only one failure.
    EXPECT_TRUE(manager->bBossCreate);
    EXPECT_FALSE(level->bLevelFinish);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "could not be created"), 1);
}

TEST_F(MonsterWorld, MissingRecordsAndTemplatesLogOncePerIdAndCreateNothing) {
    EnterStage(0);
    engine::LogCapture log;
    EXPECT_EQ(manager->CreateMonsterInPos(424242, {}), nullptr);
    EXPECT_EQ(manager->CreateMonsterInPos(424242, {}), nullptr);
    manager->CreateBoss(434343);
    manager->CreateBoss(434343);
    EXPECT_EQ(Living(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "424242"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "434343"), 1);
}

TEST_F(MonsterWorld, ARecordWhoseTemplateIsMissingLogsOncePerIdAndCreatesNothing) {
    EnterStage(0);
    const MonsterInfo* slime = manager->GetTemplById(kSlime);
    ASSERT_TRUE(slime);
    // An ordinary kind looks under Prefab/Monsters/, a boss takes its path as it is.
    struct Case {
        int id;
        const char* prefabPath;
    };
    const Case cases[] = {{777, "Nowhere/Slime_9"}, {778, ""}, {1777, "Prefab/Monsters/Boss/Nowhere"}};
    // The dictionary keeps pointers to these elements, so the vector gets its full size first;
    // growing it later could move the records and leave the pointers dangling. Copying the slime's
    // record keeps every other column valid.
    std::vector<MonsterInfo> records(std::size(cases), *slime);
    for (size_t i = 0; i < std::size(cases); ++i) {
        monsters_test::SetColumn(records[i], "id", cases[i].id);
        monsters_test::SetColumn(records[i], "prefabPath", std::string(cases[i].prefabPath));
        manager->MonsterInfoDic[cases[i].id] = &records[i];
    }
    engine::LogCapture log;
    // The ids take turns within a round, so remembering only the last id reported would log again
    // in rounds two and three.
    for (int round = 0; round < 3; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.id);
            if (c.id >= 1000) {
                manager->CreateBoss(c.id);
            } else {
                EXPECT_EQ(manager->CreateMonsterInPos(c.id, {}), nullptr);
            }
        }
    Frame(1.0f / 64);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // The space before the number keeps 777 from also matching the line for 1777.
        EXPECT_EQ(log.Count(engine::LogLevel::Error, " " + std::to_string(c.id) + " has no template"), 1);
        EXPECT_EQ(manager->MonsterPools.count(c.id), 0u) << "no pool for a kind without a template";
    }
    EXPECT_FALSE(manager->_BossMonster);
    for (MonsterBase* m : manager->ActiveMonsters()) {
        if (!m) continue;
        EXPECT_LT(m->Id, 777) << "only the stage's own monsters are in play";
    }
    // The ids that do have a template still create.
    EXPECT_TRUE(manager->CreateMonsterInPos(kSlime, {}));
}

TEST_F(MonsterWorld, AnEndlessWaveSpreadsItsMonstersAndCreatesExactlyItsCount) {
    game->EnterEndlessGame();
    const float dt = 1.0f / 64;
    int firstWaveNum = 0;
    while (level->LevelRunTime + dt < 5.0f) Frame(dt);
    Frame(dt);
    firstWaveNum = level->MonsterCreateInfo().createNum;
    const int firstId = level->MonsterCreateInfo().monsterId;
    ASSERT_EQ(firstWaveNum, 30);
    // 5 s into a 10 s wave of 30 gives 30 * 5 / 10 = 15.
    EXPECT_EQ(level->CurWaveCreateNum, 15) << "half the wave's monsters half way";
    // One long frame across the wave change: the old wave still gets all it owed.
    engine::Time::SetMaximumDeltaTime(10);
    // Runs from 5 s to 10.25 s, past the wave change at 10 s. The new wave then owes a fortieth of
    // its count, truncated to a whole number.
    Frame(5.25f);
    EXPECT_EQ(level->CurWaveNum, 2);
    // The waves must differ in kind, because the count below tells them apart by id alone.
    ASSERT_NE(level->MonsterCreateInfo().monsterId, firstId);
    int firstWave = 0;
    for (MonsterBase* m : manager->ActiveMonsters()) firstWave += m && m->Id == firstId;
    EXPECT_EQ(firstWave, 30);
    EXPECT_EQ(level->CurWaveCreateNum,
              static_cast<int>((level->LevelRunTime - 10) / 10 *
                               static_cast<float>(level->MonsterCreateInfo().createNum)));
    engine::Time::SetMaximumDeltaTime(1.0f / 3.0f);
}

TEST_F(MonsterWorld, TheFirstFrameOfANewEndlessBattleCreatesNothingFromTheLastOne) {
    game->EnterEndlessGame();
    Frames(64 * 8, 1.0f / 64);
    ASSERT_GT(Living(), 0);
    level->LevelFinish(false);
    game->FinishGame();
    game->EnterEndlessGame();
    // One frame of a 30-monster, 10 s wave owes about 0.05 of a monster, so anything alive here
    // would come from the battle before.
    Frame(1.0f / 64);
    EXPECT_EQ(Living(), 0);
    EXPECT_EQ(level->CurWaveCreateNum, 0);
}

TEST_F(MonsterWorld, ClearingRemovesEveryBossOfTheBattle) {
    game->EnterEndlessGame();
    manager->CreateBoss(2003);
    // The manager's field holds only the latest boss, so the first is read before the second
    // replaces it.
    engine::GameObject* first = manager->_BossMonster.Get();
    manager->CreateBoss(2008);
    engine::GameObject* second = manager->_BossMonster.Get();
    ASSERT_TRUE(first && second && first != second);
    // These references turn false once their objects are destroyed, which the raw pointers cannot
    // show.
    engine::Ref<engine::GameObject> a = first, b = second;
    level->ClearLevelInfo();
    Frame(0);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(manager->MonstersActive.empty());
    EXPECT_FALSE(manager->bBossCreate);
}

TEST_F(MonsterWorld, FarMonstersAreBroughtBackOnceASecondToTheOtherSide) {
    EnterStage(0);
    level->InitEndlessGameInfo();
    game->state = GameState::Gaming;
    // A monster at distance 20 or more goes to distance 20 on the opposite side, with z set to 0.
    // For (30, 40) the length is 50, the direction (0.6, 0.8), and the result (-12, -16). Exactly
    // 20 moves; 19.9 stays.
    struct Case {
        Vector3 at;
        bool moved;
        Vector3 to;
    } cases[] = {
        {{25, 0, 0}, true, {-20, 0, 0}},
        {{0, -20, 0}, true, {0, 20, 0}},
        {{19.9f, 0, 0}, false, {}},
        {{30, 40, 3}, true, {-12, -16, 0}},
    };
    std::vector<MonsterBase*> made;
    for (const Case& k : cases) {
        MonsterBase* m = Create(kSlime, k.at);
        // Without speed, only the relocation can change the position.
        m->Speed = 0;
        made.push_back(m);
    }
    manager->lastDragTime = 0;
    Frame(0.5f);  // capped at a third of a second: below the interval
    for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(made[i]->transform()->position(), cases[i].at);
    // 1/3 + 0.75 s passes the one-second mark once. A second pass would send the moved monsters
    // back, since they now stand at distance 20 themselves.
    Frames(3, 0.25f);
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        const Vector3 p = made[i]->transform()->position();
        const Vector3 want = cases[i].moved ? cases[i].to : cases[i].at;
        EXPECT_NEAR(p.x, want.x, 1e-4f);
        EXPECT_NEAR(p.y, want.y, 1e-4f);
        EXPECT_NEAR(p.z, want.z, 1e-4f);
    }
}

TEST_F(MonsterWorld, KillsLeaveTheActiveListInCreationOrder) {
    EnterStage(0);
    level->InitEndlessGameInfo();
    game->state = GameState::Gaming;
    std::vector<MonsterBase*> made;
    for (int i = 0; i < 8; ++i) made.push_back(Create(kSlime, {static_cast<float>(i) + 1, 5, 0}));
    // Covers a single gap, two neighbours and the last entry. Filling a gap with the last entry
    // would break the order expected below.
    for (int i : {1, 4, 5, 7}) manager->KillMonster(made[static_cast<size_t>(i)]->gameObject());
    EXPECT_EQ(Living(), 4);
    Frame(0.01f);
    std::vector<MonsterBase*> want{made[0], made[2], made[3], made[6]};
    EXPECT_EQ(manager->ActiveMonsters(), want);
    ASSERT_EQ(manager->MonstersActive.size(), 4u);
    // The two lists must agree index by index.
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(manager->MonstersActive[i], want[i]->gameObject());
    EXPECT_EQ(manager->MonstersTree.Count(), 4);
}

TEST_F(MonsterWorld, TheNearestQueryAnswersThisFramesMonstersNearestFirst) {
    EnterStage(0);
    level->InitEndlessGameInfo();
    game->state = GameState::Gaming;
    // The farther one is created first, so creation order cannot pass for order by distance.
    MonsterBase* far = Create(kSlime, {6, 0, 0});
    MonsterBase* near = Create(kSlime, {0, 3, 0});
    far->Speed = near->Speed = 0;
    std::vector<engine::GameObject*> objects{nullptr, nullptr, nullptr};  // replaced, not appended
    manager->FindNearestMosnter(Vector3{0, 0, 0}, 3, objects);
    EXPECT_TRUE(objects.empty()) << "the index holds the monsters of the last monster step";
    Frame(0.01f);
    manager->FindNearestMosnter(Vector3{0, 0, 0}, 3, objects);
    EXPECT_EQ(objects, (std::vector<engine::GameObject*>{near->gameObject(), far->gameObject()}));
    std::vector<MonsterNode> nodes;
    // Asked from a monster's own object, the query counts that monster too, as its own nearest.
    manager->FindNearestMosnter(far->gameObject(), 1, nodes);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].value, far->gameObject());
    EXPECT_EQ(nodes[0].key, engine::Vector2(6, 0));
    // A count of zero empties the list, which still holds the previous answer.
    manager->FindNearestMosnter(Vector3{0, 0, 0}, 0, nodes);
    EXPECT_TRUE(nodes.empty());
}
