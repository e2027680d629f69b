// Arrows: aimed along the facing with a fan that widens with the volley's size (capped at twenty
// arrows), flying at five times the effective speed read every frame, and hurting once.
#include "KindsWorld.h"

#include "game/monsters/OstraHelper.h"
#include "game/weapons/ArrowSpawner.h"
#include "game/weapons/ArrowTrack.h"

namespace kinds_test {
namespace {

using ostra::ArrowTrack;
using ostra::BulletController;
using ostra::BulletUnitState;

class Arrows : public KindsWorld {};

TEST_F(Arrows, AimAlongTheFacingWithAFanThatWidensWithTheVolleyUpToTwenty) {
    struct Case {
        engine::Vector2 facing;
        int trackCount;
        float maxDeviation;  // per axis, before normalising: 0.1 x min(count, 20) x 0.2
    };
    const Case cases[] = {
        {{-1, 0}, 1, 0.02f},       {{1, 0}, 5, 0.1f},   {{0, 1}, 20, 0.4f},
        {{0.6f, -0.8f}, 25, 0.4f}, {{0, -1}, 60, 0.4f},
    };
    ostra::BulletObject* data = CarryAs(BulletType::Arrow, {.speed = 2});
    ASSERT_TRUE(data);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trackCount);
        data->trackCount = c.trackCount;
        data->scaleRate = static_cast<float>(c.trackCount % 3) * 0.5f;
        Face(c.facing);
        MoveHero({3, -2, 0});
        float widest = 0;
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            // The same draws the spawner makes, in its order: x's deviation, then y's.
            engine::RandomSource mirror(seed);
            const float n = static_cast<float>(std::min(c.trackCount, 20));
            const float dx = mirror.Range(-0.1f, 0.1f) * n * 0.2f;
            const float dy = mirror.Range(-0.1f, 0.1f) * n * 0.2f;
            const engine::Vector2 want = engine::Vector2{c.facing.x + dx, c.facing.y + dy}.normalized();
            widest = std::max({widest, std::fabs(dx), std::fabs(dy)});
            ASSERT_LE(std::fabs(dx), c.maxDeviation + 1e-6f);
            ASSERT_LE(std::fabs(dy), c.maxDeviation + 1e-6f);

            engine::Random::InitState(seed);
            BulletController* arrow = Launch(BulletType::Arrow);
            ASSERT_TRUE(arrow);
            auto* track = arrow->GetComponent<ArrowTrack>();
            EXPECT_NEAR(track->dir.x, want.x, 1e-5f);
            EXPECT_NEAR(track->dir.y, want.y, 1e-5f);
            EXPECT_EQ(track->dir.z, 0);
            EXPECT_TRUE(Near(Pos(arrow), Centre())) << "from the hero's centre";
            EXPECT_FLOAT_EQ(arrow->transform()->localScale().x, 1 + data->scaleRate) << "the weapon's size";
            EXPECT_NEAR(arrow->transform()->localEulerAngles().z, ostra::OstraHelper::GetAngleByVector(want),
                        1e-2f);
            ostra::ObjectPooler::Instance()->Despawn(arrow->gameObject());
        }
        // Forty draws use most of the allowed width: the fan is as wide as the count says.
        EXPECT_GT(widest, c.maxDeviation * 0.6f);
    }
}

TEST_F(Arrows, FlyFiveTimesTheEffectiveSpeedReadEveryFrameAtAnyFrameRate) {
    ostra::BulletObject* data = CarryAs(BulletType::Arrow, {.speed = 2, .duration = 0});
    ASSERT_TRUE(data);
    for (float dt : {1.0f / 60, 1.0f / 30, 0.1f}) {
        SCOPED_TRACE(dt);
        data->speedRate = 0;
        Face({1, 0});
        BulletController* arrow = Launch(BulletType::Arrow);
        ASSERT_TRUE(arrow);
        auto* track = arrow->GetComponent<ArrowTrack>();
        track->SetDir({0, 1, 0});  // straight up, so the expected path is plain
        const engine::Vector3 start = Pos(arrow);
        Run(0.6f, dt);
        EXPECT_NEAR(Pos(arrow).y - start.y, 2 * 5 * 0.6f, 1e-3f);
        EXPECT_NEAR(Pos(arrow).x, start.x, 1e-5f);
        // A speed bonus in flight applies from the next frame: 2 x 1.5 x 5 per second.
        data->AddSpeedRate(0.5f);
        const float before = Pos(arrow).y;
        Run(0.3f, dt);
        EXPECT_NEAR(Pos(arrow).y - before, 3 * 5 * 0.3f, 1e-3f);
        ostra::ObjectPooler::Instance()->Despawn(arrow->gameObject());
    }
}

TEST_F(Arrows, HurtTheFirstMonsterInThePathOnceAndGoBackToThePool) {
    CarryAs(BulletType::Arrow, {.speed = 1, .duration = 5, .hurtType = 1, .hurtCount = 1, .damage = 10});
    Face({1, 0});
    ostra::MonsterBase* near = Monster({2, 0.1f, 0});
    ostra::MonsterBase* behind = Monster({2.6f, 0.1f, 0});
    BulletController* arrow = Launch(BulletType::Arrow);
    ASSERT_TRUE(arrow);
    arrow->GetComponent<ArrowTrack>()->SetDir({1, 0, 0});
    Run(0.5f, 1.0f / 60);  // 2.5 units: through both
    EXPECT_EQ(Hits(near), 1);
    EXPECT_EQ(Hits(behind), 0) << "used up by the first";
    EXPECT_EQ(arrow->state, BulletUnitState::Disabled);
    Run(0.25f, 1.0f / 60);
    EXPECT_FALSE(arrow->gameObject()->activeSelf()) << "back in the pool 0.2 s after";
}

TEST_F(Arrows, AZeroDirectionLeavesTheArrowWhereItIsAndTurnsItNowhere) {
    CarryAs(BulletType::Arrow, {.speed = 2, .duration = 0});
    BulletController* arrow = Launch(BulletType::Arrow);
    ASSERT_TRUE(arrow);
    auto* track = arrow->GetComponent<ArrowTrack>();
    track->SetDir({0, 0, 0});
    const engine::Vector3 at = Pos(arrow);
    Frames(5);
    EXPECT_TRUE(Near(Pos(arrow), at));
    EXPECT_EQ(arrow->transform()->localEulerAngles().z, 0);
    EXPECT_TRUE(std::isfinite(Pos(arrow).x) && std::isfinite(Pos(arrow).y));
}

}  // namespace
}  // namespace kinds_test
