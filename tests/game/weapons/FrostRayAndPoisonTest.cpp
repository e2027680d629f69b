// The frost ray (in front of the hero along the facing, its hit box running outward after a
// quarter second, freezing what it hurts) and the poison cloud (a stationary cloud at a random
// point near the hero's centre, hurting what stands in it every hurtCd).
#include "KindsWorld.h"

#include "game/data/BuffType.h"
#include "game/weapons/FrostRayTrack.h"
#include "game/weapons/PoisonTrack.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ParticleSystem.h"

#include <numbers>

namespace kinds_test {
namespace {

using ostra::BulletController;
using ostra::FrostRayTrack;
using ostra::MonsterBase;

// Fixture for the ray. The weapon hurts a monster again only after 1 s, longer than the default
// lifetime of 0.8 s, so one ray hurts each monster once at most. The buffType of 1 is Frozen.
class FrostRay : public KindsWorld {
protected:
    ostra::BulletObject* CarryRay(float duration = 0.8f) {
        return CarryAs(BulletType::FrostRay, {.spawnCd = 0,
                                              .speed = 0,
                                              .duration = duration,
                                              .hurtType = 2,
                                              .hurtCd = 1,
                                              .damage = 10,
                                              .buffType = 1,
                                              .buffValue = 1});
    }
};

TEST_F(FrostRay, LeavesHalfAUnitInFrontOfTheCentreTurnedAlongTheFacingAsWideAsItsSize) {
    ostra::BulletObject* data = CarryRay();
    struct Case {
        engine::Vector2 facing;
        float scaleRate;
    };
    const Case cases[] = {{{-1, 0}, 0}, {{1, 0}, 0.5f}, {{0, 1}, 0}, {{0.6f, -0.8f}, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scaleRate);
        // Facing and place are set before Launch, which places the ray by them. The facings are
        // unit vectors: (0.6, -0.8) puts the ray at (0.3, -0.4) from the centre.
        Face(c.facing);
        MoveHero({2, -1, 0});
        data->scaleRate = c.scaleRate;
        BulletController* ray = Launch(BulletType::FrostRay);
        ASSERT_TRUE(ray);
        auto* track = ray->GetComponent<FrostRayTrack>();
        const engine::Vector3 centre = Centre();
        EXPECT_TRUE(Near(Pos(ray), centre + engine::Vector3{0.5f * c.facing.x, 0.5f * c.facing.y, 0}));
        // Both angles are brought into 0 to 360 first, so that -90 and 270 count as the same turn.
        EXPECT_NEAR(std::fmod(ray->transform()->localEulerAngles().z + 360.0f, 360.0f),
                    std::fmod(ostra::BulletHelper::ForwardAngle() + 360.0f, 360.0f), 0.05f);
        ASSERT_TRUE(track->rayParticle);
        EXPECT_FLOAT_EQ(track->rayParticle->startSize, 1 + c.scaleRate);
        EXPECT_FLOAT_EQ(ray->transform()->localScale().x, 1 + c.scaleRate) << "the box widens with it";
        EXPECT_TRUE(track->rayParticle->isPlaying());
        ostra::ObjectPooler::Instance()->Despawn(ray->gameObject());
    }
}

TEST_F(FrostRay, TheHitBoxWaitsAQuarterSecondThenRunsOutAtFortyUnitsASecond) {
    CarryRay(0);
    struct Case {
        float dt;
        int frames;
        float offset;  // expected x offset after those frames
    };
    // Once t passes 0.25 the offset is 5 + 40 * (t - 0.25): 7 at 0.3 s, 15 at 0.5, 25 at 0.75.
    // With 0.1 s frames the wait ends in the middle of the third frame and only the rest of that
    // frame counts, so 0.5 s gives 15 there too.
    const Case cases[] = {
        {0.05f, 2, 5},        // 0.1 s: where the template put it
        {0.05f, 5, 5},        // 0.25 s: not yet beyond
        {0.05f, 6, 7},        // 0.3 s: running, and shorter
        {0.05f, 10, 15},      // 0.5 s
        {0.1f, 5, 15},        //
        {1.0f / 60, 45, 25},  // 0.75 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dt << " x " << c.frames);
        BulletController* ray = Launch(BulletType::FrostRay);
        ASSERT_TRUE(ray);
        auto* track = ray->GetComponent<FrostRayTrack>();
        ASSERT_TRUE(track->boxCollider2D);
        // The later cases check the reset: a ray put back with its box run out to 7 or 15 must not
        // keep that offset.
        EXPECT_EQ(track->boxCollider2D->offset, (engine::Vector2{5, 0})) << "a reused ray starts at home";
        EXPECT_EQ(track->boxCollider2D->size, (engine::Vector2{10, 1.2f})) << "from the hero to 10 units";
        Frames(c.frames, c.dt);
        EXPECT_NEAR(track->boxCollider2D->offset.x, c.offset, 1e-3f);
        EXPECT_EQ(track->boxCollider2D->offset.y, 0);
        // At offset 5 the box still rests at its full 10 units; past that it has the track's
        // shorter running length.
        const float length = c.offset > 5 ? track->runningLength : 10;
        EXPECT_EQ(track->boxCollider2D->size, (engine::Vector2{length, 1.2f}));
        ostra::ObjectPooler::Instance()->Despawn(ray->gameObject());
    }
}

TEST_F(FrostRay, HurtsAndFreezesNearMonstersAtOnceAndFarOnesWhenTheBoxArrives) {
    CarryRay(0.8f);
    Face({1, 0});
    // Inside the resting box, so it is hurt before the box starts to run.
    MonsterBase* near = Monster({3, 0.1f, 0});
    // Out of reach until the box runs. Its offset is 5 + 40 * 0.15 = 11 at 0.4 s and 21 at 0.65 s.
    // In a frame of 1/60 s it moves 0.67 units, less than its length of 2, so it cannot jump over
    // the monster.
    MonsterBase* far = Monster({20, 0.1f, 0});
    MonsterBase* behind = Monster({-3, 0.1f, 0});
    BulletController* ray = Launch(BulletType::FrostRay);
    ASSERT_TRUE(ray);
    Run(0.1f, 1.0f / 60);
    EXPECT_EQ(Hits(near), 1);
    EXPECT_TRUE(near->buffObjects.count(ostra::BuffType::Frozen)) << "the weapon's effect";
    EXPECT_EQ(Hits(far), 0);
    Run(0.3f, 1.0f / 60);  // 0.4 s: the running box spans 10 to 12 units
    EXPECT_EQ(Hits(far), 0);
    Run(0.25f, 1.0f / 60);  // 0.65 s: 20 to 22
    EXPECT_EQ(Hits(far), 1);
    Run(0.25f, 1.0f / 60);
    EXPECT_EQ(Hits(near), 1) << "hurtCd 1 outlasts the ray";
    EXPECT_EQ(Hits(behind), 0);
}

// Fixture for the cloud: a hit every 0.5 s within a lifetime of 3 s, at a base size of 2 that
// scaleRate enlarges.
class Poison : public KindsWorld {
protected:
    ostra::BulletObject* CarryPoison() {
        return CarryAs(BulletType::Poison, {.spawnCd = 0,
                                            .speed = 0,
                                            .duration = 3,
                                            .scale = 2,
                                            .hurtType = 2,
                                            .hurtCd = 0.5f,
                                            .damage = 10});
    }
};

TEST_F(Poison, AppearsAtARandomPointOfTheEllipseAboutTheCentreAtItsSize) {
    ostra::BulletObject* data = CarryPoison();
    MoveHero({-2, 3, 0});
    bool sawCentre = false;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        // Predicts the cloud's place by repeating the draws from the same seed. Their order and
        // types must match the track's, as a draw added or moved there shifts those that follow.
        // The whole-number Range leaves out its upper end, so a and c run from 0 to 4.
        engine::RandomSource mirror(seed);  // the track's draws, in its order: angle, a, c
        const float theta = mirror.Range(0.0f, 2 * std::numbers::pi_v<float>);
        const float a = static_cast<float>(mirror.Range(0, 5));
        const float c = static_cast<float>(mirror.Range(0, 5));
        // Cycles through 0.25, 0.5 and 0, for sizes of 2.5, 3 and 2.
        data->scaleRate = static_cast<float>(seed % 3) * 0.25f;
        // Seeded right before Launch, so that no other draw comes in between.
        engine::Random::InitState(seed);
        BulletController* cloud = Launch(BulletType::Poison);
        ASSERT_TRUE(cloud);
        const engine::Vector3 centre = Centre();
        const engine::Vector3 want{centre.x + a * std::cos(theta), centre.y + c * std::sin(theta), 0};
        EXPECT_TRUE(Near(Pos(cloud), want, 1e-4f));
        EXPECT_LE(std::fabs(Pos(cloud).x - centre.x), 4 + 1e-4f);
        EXPECT_LE(std::fabs(Pos(cloud).y - centre.y), 4 + 1e-4f);
        // About one seed in 25 gives two zeros. The seeds are fixed, so the draws are the same on
        // each run.
        sawCentre |= a == 0 && c == 0;
        if (a == 0 && c == 0) {
            EXPECT_TRUE(Near(Pos(cloud), centre)) << "a = c = 0: on the centre itself";
        }
        const engine::Vector3 s = cloud->transform()->localScale();
        EXPECT_FLOAT_EQ(s.x, 2 * (1 + data->scaleRate));
        EXPECT_FLOAT_EQ(s.y, s.x);
        EXPECT_EQ(s.z, 1);
        // It stays where it appeared while the hero walks on.
        MoveHero({5, 5, 0});
        Frame();
        EXPECT_TRUE(Near(Pos(cloud), want, 1e-4f));
        MoveHero({-2, 3, 0});
        ostra::ObjectPooler::Instance()->Despawn(cloud->gameObject());
    }
    EXPECT_TRUE(sawCentre) << "some seed of the sixty gives a = c = 0";
}

TEST_F(Poison, HurtsWhatStandsInItEveryHurtCdForItsLifetime) {
    CarryPoison();
    BulletController* cloud = Launch(BulletType::Poison);
    ASSERT_TRUE(cloud);
    // No seed is set here, so the monsters are placed relative to wherever the cloud appeared.
    // They stand there before the first frame, which puts the first hit at 0.
    const engine::Vector3 at = Pos(cloud);
    MonsterBase* inside = Monster(at + engine::Vector3{0.5f, 0, 0});
    MonsterBase* outside = Monster(at + engine::Vector3{3, 0, 0});
    Run(1.2f, 1.0f / 60);
    EXPECT_EQ(Hits(inside), 3) << "at 0, about 0.5 and about 1.0 s";
    EXPECT_EQ(Hits(outside), 0);
    Run(2.2f, 1.0f / 60);  // used up at 3, back at 3.2
    EXPECT_FALSE(cloud->gameObject()->activeSelf());
    // Every half second to the end of its lifetime (the last hit falls on the 3 s edge).
    EXPECT_GE(Hits(inside), 6);
    // Hits at 0, 0.5 and so on up to 2.5 make six; a seventh would fall on 3.0, just as the cloud
    // is used up, and either count passes.
    EXPECT_LE(Hits(inside), 7);
}

}  // namespace
}  // namespace kinds_test
