// Devil fire: balls starting right, left, up, down in a cycle that runs across volleys, each
// circling the hero's centre on a widening spiral that follows the hero.
#include "KindsWorld.h"

#include "game/weapons/DevilFireSpawner.h"
#include "game/weapons/DevilFireTrack.h"

namespace kinds_test {
namespace {

using ostra::BulletController;
using ostra::DevilFireTrack;

class DevilFire : public KindsWorld {};

TEST_F(DevilFire, StartDirectionsCycleRightLeftUpDownAcrossVolleys) {
    CarryAs(BulletType::DevilFire, {.spawnCd = 1, .speed = 1.5f, .duration = 0, .trackCount = 3});
    const engine::Vector2 right{1, 0}, left{-1, 0}, up{0, 1}, down{0, -1};
    const std::vector<engine::Vector2> want = {right, left, up, down, right, left};
    std::vector<engine::Vector2> seen;
    std::vector<BulletController*> known;
    // Two volleys of three, each created in its own step (spawnOnceTime 0).
    for (int i = 0; i < 130 && seen.size() < 6; ++i) {
        Frame(1.0f / 60);
        for (BulletController* b : InFlight(BulletType::DevilFire)) {
            if (std::find(known.begin(), known.end(), b) != known.end()) continue;
            known.push_back(b);
            seen.push_back(b->GetComponent<DevilFireTrack>()->dir);
        }
    }
    ASSERT_EQ(seen.size(), 6u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(seen[i], want[i]) << i;
    // Balls of one volley appear in one step; their order inside it is the pool's.
    std::vector<engine::Vector2> second(seen.begin() + 3, seen.end());
    for (const engine::Vector2& d : {down, right, left})
        EXPECT_NE(std::find(second.begin(), second.end(), d), second.end());
}

TEST_F(DevilFire, SpiralsOutAroundTheMovingHeroAtTheEffectiveSpeed) {
    struct Case {
        engine::Vector2 dir;
        float dt;
    };
    const Case cases[] = {{{1, 0}, 1.0f / 60}, {{-1, 0}, 1.0f / 30}, {{0, 1}, 0.05f}, {{0, -1}, 1.0f / 60}};
    ostra::BulletObject* data = CarryAs(BulletType::DevilFire, {.spawnCd = 0, .speed = 1.5f, .duration = 0});
    ASSERT_TRUE(data);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        data->speedRate = 0;
        MoveHero({0, 0, 0});
        auto* spawner = static_cast<ostra::DevilFireSpawner*>(SpawnerOf(BulletType::DevilFire));
        ASSERT_TRUE(spawner);
        spawner->index = static_cast<int>(std::find(spawner->dirList.begin(), spawner->dirList.end(), c.dir) -
                                          spawner->dirList.begin());
        BulletController* ball = Launch(BulletType::DevilFire);
        ASSERT_TRUE(ball);
        auto* track = ball->GetComponent<DevilFireTrack>();
        EXPECT_TRUE(Near(Pos(ball), Centre())) << "starts on the centre";
        EXPECT_FLOAT_EQ(ball->transform()->localScale().x, 1) << "the weapon's size";
        Run(0.6f, c.dt);
        // time = 0.6 x 1.5; r = 1 + time; at the start direction's angle plus time.
        const float t = 0.9f, r = 1 + t;
        const float phi = std::atan2(c.dir.y, c.dir.x);
        const engine::Vector3 centre = Centre();
        EXPECT_NEAR(track->time, t, 1e-4f);
        EXPECT_NEAR(Pos(ball).x, centre.x + r * std::cos(phi + t), 1e-3f);
        EXPECT_NEAR(Pos(ball).y, centre.y + r * std::sin(phi + t), 1e-3f);
        // The hero walks away: the ball goes along, still on its spiral about the centre.
        MoveHero({4, -3, 0});
        data->AddSpeedRate(1.0f / 1.5f);  // 2.5 units of time a second from now on
        Frame(c.dt);
        const float t2 = t + c.dt * 2.5f;
        EXPECT_NEAR(track->time, t2, 1e-4f);
        EXPECT_NEAR(Pos(ball).x, Centre().x + (1 + t2) * std::cos(phi + t2), 1e-3f);
        EXPECT_NEAR(Pos(ball).y, Centre().y + (1 + t2) * std::sin(phi + t2), 1e-3f);
        ostra::ObjectPooler::Instance()->Despawn(ball->gameObject());
    }
}

TEST_F(DevilFire, AReusedBallStartsItsSpiralAfreshWhetherItStoppedOrWasPutBack) {
    CarryAs(BulletType::DevilFire, {.spawnCd = 0, .speed = 1, .duration = 0.5f});
    BulletController* ball = Launch(BulletType::DevilFire);
    ASSERT_TRUE(ball);
    auto* track = ball->GetComponent<DevilFireTrack>();
    Run(1.0f, 1.0f / 60);  // used up at 0.5, stopped and put back at 0.7
    ASSERT_FALSE(ball->gameObject()->activeSelf());
    EXPECT_EQ(track->time, 0);
    EXPECT_EQ(track->r, 0);

    // Put back by a pool reset in mid-flight, without a stop, then launched again.
    ball->gameObject()->SetActive(true);
    ball->InitData(BulletType::DevilFire);
    Run(0.3f, 1.0f / 60);
    ostra::ObjectPooler::Instance()->Despawn(ball->gameObject());
    ball->gameObject()->SetActive(true);
    ball->InitData(BulletType::DevilFire);
    EXPECT_EQ(track->time, 0);
    Frame(1.0f / 60);
    EXPECT_NEAR(track->time, 1.0f / 60, 1e-6f);
    EXPECT_TRUE(Near(Pos(ball),
                     Centre() + engine::Vector3{(1 + track->time) * std::cos(track->time),
                                                (1 + track->time) * std::sin(track->time), 0},
                     1e-3f));
}

TEST_F(DevilFire, HurtsWhatItPassesEveryHurtCdAndAtMostHurtCountMonsters) {
    CarryAs(BulletType::DevilFire, {.spawnCd = 0,
                                    .speed = 0,
                                    .duration = 0,
                                    .hurtType = 2,
                                    .hurtCd = 0.5f,
                                    .hurtCount = 2,
                                    .damage = 10});
    // With no speed the ball rests at r = alpha = 1 along its start direction (right).
    ostra::MonsterBase* a = Monster({1, 0.1f, 0});
    ostra::MonsterBase* b = Monster({1.2f, 0.1f, 0});
    ostra::MonsterBase* c = Monster({0.8f, 0.1f, 0});
    auto* spawner = static_cast<ostra::DevilFireSpawner*>(SpawnerOf(BulletType::DevilFire));
    spawner->index = 0;
    ASSERT_TRUE(Launch(BulletType::DevilFire));
    Run(1.2f, 1.0f / 60);
    EXPECT_EQ(Hits(a) + Hits(b) + Hits(c), 6) << "two monsters, at 0, about 0.5 and about 1.0 s";
    EXPECT_EQ((Hits(a) > 0) + (Hits(b) > 0) + (Hits(c) > 0), 2);
}

}  // namespace
}  // namespace kinds_test
