// Volley timing and projectile creation of the shared firing object: the interval with its
// dropped excess at several frame times, silent weapons, the spread window and the spawn index
// of pending projectiles, pause, and a weapon without a projectile template.
#include "WeaponWorld.h"

#include "game/weapons/PointSpawner.h"

#include "engine/core/Log.h"

#include <memory>

using namespace ostra;
using weapons_test::WeaponRow;
using weapons_test::WeaponWorld;

namespace {

// A Point firing object outside the hero's upkeep: the test steps it, and it notes its volleys
// and the spawn index of each projectile it prepares.
class NotingSpawner : public PointSpawner {
public:
    using PointSpawner::PointSpawner;
    void StartSpawn() override {
        ++volleys;
        PointSpawner::StartSpawn();
    }
    void OnSpawnOne(engine::GameObject* go, int spawnIndex) override {
        indices.push_back(spawnIndex);
        PointSpawner::OnSpawnOne(go, spawnIndex);
    }
    int volleys = 0;
    std::vector<int> indices;
};

class Firing : public WeaponWorld {
protected:
    void SetUp() override {
        WeaponWorld::SetUp();
        if (HasFatalFailure()) return;
        engine::Time::SetMaximumDeltaTime(1);
    }
    /// The hero carries Point in its stat records only (its upkeep does not fire it); a spawner
    /// the test steps by hand.
    std::unique_ptr<NotingSpawner> Spawner(const WeaponRow& row) {
        UseWeapons({row});
        EnterWith(RoleType::Warrior, true);
        data = static_cast<BulletObject*>(Hero().UnlockBullet(BulletType::Point));
        auto s = std::make_unique<NotingSpawner>(BulletType::Point);
        s->Prepare();
        return s;
    }
    /// One frame of `dt`, then one step of `s` with that frame time.
    void Step(BulletSpawner& s, float dt) {
        Frame(dt);
        s.Tick();
    }
    BulletObject* data = nullptr;
};

}  // namespace

TEST_F(Firing, VolleysComeEveryIntervalAndTheExcessIsDropped) {
    struct Case {
        float cd, dt;
        int frames;
        std::vector<int> volleyFrames;
    } cases[] = {
        {1.5f, 0.5f, 9, {3, 6, 9}},
        {1.5f, 0.4f, 8, {4, 8}},  // 1.6 s each time: the extra 0.1 s is not carried over
        {0.25f, 0.25f, 3, {1, 2, 3}},
        {1.0f, 0.75f, 6, {2, 4, 6}},
        {0.0f, 0.5f, 4, {}},   // no interval: silent
        {-1.0f, 0.5f, 4, {}},  // reductions past 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cd " << c.cd << " dt " << c.dt);
        auto s = Spawner({.id = 1, .spawnCd = c.cd, .duration = 1, .trackCount = 1});
        std::vector<int> seen;
        for (int f = 1; f <= c.frames; ++f) {
            const int before = s->volleys;
            Step(*s, c.dt);
            if (s->volleys != before) seen.push_back(f);
        }
        EXPECT_EQ(seen, c.volleyFrames);
        // The first volley of a new weapon comes one interval after it was made.
        if (!c.volleyFrames.empty()) {
            EXPECT_FLOAT_EQ(s->time, 0);
        }
    }
}

TEST_F(Firing, ASilentWeaponLeavesItsPendingProjectilesWaiting) {
    auto s = Spawner({.id = 1, .spawnCd = 1, .duration = 1, .trackCount = 2, .spawnOnceTime = 0});
    s->createInfos.emplace_back(0.0f);
    s->createInfos.emplace_back(0.5f);
    data->cdRate = 1;  // FCd 0
    Step(*s, 0.5f);
    EXPECT_EQ(s->createInfos.size(), 2u);
    EXPECT_FLOAT_EQ(s->createInfos[0].passTime, 0);
    EXPECT_TRUE(s->indices.empty());
    data->cdRate = 0;
    Step(*s, 0.5f);
    EXPECT_EQ(s->indices, (std::vector<int>{1, 1}));
}

TEST_F(Firing, AVolleyWithoutSpreadIsCreatedInItsOwnStepEachWithIndexOne) {
    auto s = Spawner({.id = 1, .spawnCd = 1, .duration = 1, .trackCount = 3, .spawnOnceTime = 0});
    Hero().bTrackCount = 0;
    Step(*s, 0.5f);
    EXPECT_TRUE(s->indices.empty());
    Step(*s, 0.5f);
    EXPECT_EQ(s->volleys, 1);
    EXPECT_EQ(s->indices, (std::vector<int>{1, 1, 1}));
    EXPECT_TRUE(s->createInfos.empty());
    EXPECT_EQ(InFlightOf(*s), 3u);
}

TEST_F(Firing, PendingProjectilesDueInDifferentStepsCountThoseBehindThem) {
    auto s = Spawner({.id = 1, .spawnCd = 100, .duration = 1, .trackCount = 1});
    // Waits of the entries in list order; steps of 0.25 s.
    for (float w : {0.75f, 0.25f, 0.5f}) s->createInfos.emplace_back(w);
    Step(*s, 0.25f);  // the middle one: itself and the one behind it
    Step(*s, 0.25f);  // the last one
    Step(*s, 0.25f);  // the first, alone
    EXPECT_EQ(s->indices, (std::vector<int>{2, 1, 1}));
}

TEST_F(Firing, TheSpreadWindowHoldsEveryWait) {
    auto s = Spawner({.id = 1, .spawnCd = 1, .duration = 1, .trackCount = 40, .spawnOnceTime = 0.3f});
    s->StartSpawn();
    ASSERT_EQ(s->createInfos.size(), 40u);
    float lo = 1, hi = 0;
    for (const BulletCreateInfo& c : s->createInfos) {
        EXPECT_EQ(c.passTime, 0);
        lo = std::min(lo, c.waitTime);
        hi = std::max(hi, c.waitTime);
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 0.3f);
    EXPECT_LT(lo, 0.1f);
    EXPECT_GT(hi, 0.2f);
}

TEST_F(Firing, APausedSpawnerKeepsItsTimeAndPendingProjectiles) {
    auto s = Spawner({.id = 1, .spawnCd = 1, .duration = 1, .trackCount = 1});
    s->createInfos.emplace_back(0.5f);
    Step(*s, 0.25f);
    s->Pause();
    for (int i = 0; i < 8; ++i) Step(*s, 0.25f);
    EXPECT_FLOAT_EQ(s->time, 0.25f);
    ASSERT_EQ(s->createInfos.size(), 1u);
    EXPECT_FLOAT_EQ(s->createInfos[0].passTime, 0.25f);
    EXPECT_EQ(s->volleys, 0);
    s->Resume();
    Step(*s, 0.25f);
    EXPECT_EQ(s->indices, (std::vector<int>{1}));
    Step(*s, 0.25f);
    Step(*s, 0.25f);
    EXPECT_EQ(s->volleys, 1);
}

TEST_F(Firing, TheHeroUpkeepPausesItsSpawnersWithTheGame) {
    EnterWith(RoleType::Warrior, true);
    BulletObject* w = Carry(BulletType::Point);
    ASSERT_TRUE(w);
    BulletSpawner* s = SpawnerOf(BulletType::Point);
    ASSERT_TRUE(s);
    Frame(0.25f);
    game->PauseGame();
    EXPECT_TRUE(s->isPause);
    game->ResumeGame();
    EXPECT_FALSE(s->isPause);
}

TEST_F(Firing, AWeaponWithoutATemplateSaysSoOnceAndMakesNothing) {
    const auto kind = static_cast<BulletType>(77);
    UseWeapons({{.id = 77, .spawnCd = 0.5f, .duration = 1, .trackCount = 2}});
    EnterWith(RoleType::Warrior, true);
    Hero().bullets.emplace_back(kind, std::make_unique<BulletObject>(kind));
    engine::LogCapture log;
    BulletSpawner s(kind);
    s.Prepare();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "加载子弹资源失败Prefab/Bullet/77"), 1);
    EXPECT_FALSE(s.projectileTemplate);
    for (int i = 0; i < 4; ++i) {
        Frame(0.25f);
        s.Tick();
    }
    EXPECT_TRUE(s.createInfos.empty()) << "the pending entries are used up as usual";
    EXPECT_EQ(s.SpawnOneGo(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}
