// The black shadow: fired only with a monster in range, each shadow on a monster no other
// shadow holds (the nearest when all are held), stretching toward it at a speed that does not
// depend on the frame rate, and letting go of its monster when it goes back to the pool.
#include "KindsWorld.h"

#include "game/weapons/BlackShadowSpawner.h"
#include "game/weapons/BlackShadowTrack.h"

#include "game/monsters/OstraHelper.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"

namespace kinds_test {
namespace {

using ostra::BlackShadowSpawner;
using ostra::BlackShadowTrack;
using ostra::BulletController;
using ostra::BulletUnitState;
using ostra::MonsterBase;

class BlackShadow : public KindsWorld {
protected:
    ostra::BulletObject* CarryShadow(float duration = 1) {
        return CarryAs(BulletType::BlackShadow, {.spawnCd = 0,
                                                 .speed = 3,
                                                 .duration = duration,
                                                 .hurtType = 2,
                                                 .hurtCd = 0.3f,
                                                 .hurtCount = 0,
                                                 .damage = 10});
    }
    BlackShadowSpawner* Spawner() {
        return static_cast<BlackShadowSpawner*>(SpawnerOf(BulletType::BlackShadow));
    }
    static BlackShadowTrack* Track(BulletController* c) { return c->GetComponent<BlackShadowTrack>(); }
    static float Reach(BulletController* c) { return Track(c)->shadowTrans->localScale().x; }
};

TEST_F(BlackShadow, FiresOnlyWhileTheNearestMonsterIsWithinAttackRange) {
    CarryShadow();
    struct Case {
        float distance;  // < 0: no monster
        bool fires;
    };
    const Case cases[] = {{-1, false}, {0, true}, {4, true}, {10, true}, {10.01f, false}, {14, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        MonsterBase* m = c.distance >= 0 ? Monster({-c.distance, 0, 0}) : nullptr;
        Frame();
        EXPECT_EQ(Spawner()->CheckSpawn(), c.fires);
        if (m) manager->KillMonster(m->gameObject());
        Frames(30);
    }
}

TEST_F(BlackShadow, EachShadowTakesTheNearestFreeMonsterThenTheNearestAndARecycleFreesOneClaim) {
    CarryShadow();
    MonsterBase* m2 = Monster({2, 0, 0});
    MonsterBase* m4 = Monster({0, 4, 0});
    MonsterBase* m6 = Monster({-6, 0, 0});
    Frame();
    BlackShadowSpawner* s = Spawner();
    auto idOf = [](MonsterBase* m) { return m->gameObject()->GetInstanceID(); };
    std::vector<BulletController*> shadows;
    const std::vector<MonsterBase*> want = {m2, m4, m6, m2, m2};
    for (MonsterBase* w : want) {
        BulletController* shadow = Launch(BulletType::BlackShadow);
        ASSERT_TRUE(shadow);
        EXPECT_EQ(Track(shadow)->monsterTrans.Get(), w->transform());
        shadows.push_back(shadow);
    }
    EXPECT_EQ(s->TargetCount(idOf(m2)), 3) << "a multiset: every claim counts";
    EXPECT_EQ(s->TargetCount(idOf(m4)), 1);
    // One of the three shadows on m2 goes back: m2 keeps two claims, the others are untouched.
    s->Recycle(shadows[3]->gameObject());
    EXPECT_EQ(s->TargetCount(idOf(m2)), 2);
    EXPECT_EQ(s->TargetCount(idOf(m4)), 1);
    EXPECT_EQ(s->TargetCount(idOf(m6)), 1);
    EXPECT_EQ(s->targets.size(), 4u);
    // A claim outlives its monster's object: destroyed, it is still found and let go of.
    const int id4 = idOf(m4);
    engine::DestroyImmediate(m4->gameObject());
    s->Recycle(shadows[1]->gameObject());
    EXPECT_EQ(s->TargetCount(id4), 0);
}

TEST_F(BlackShadow, AReusedShadowStartsWithoutItsOldMonster) {
    CarryShadow(0.2f);
    MonsterBase* m = Monster({3, 0, 0});
    Frame();
    BulletController* shadow = Launch(BulletType::BlackShadow);
    ASSERT_TRUE(shadow);
    ASSERT_EQ(Track(shadow)->monsterTrans.Get(), m->transform());
    manager->KillMonster(m->gameObject());
    Run(0.6f, 1.0f / 60);  // used up at 0.2, back at 0.4; the monster has left play
    ASSERT_FALSE(shadow->gameObject()->activeSelf());
    EXPECT_TRUE(Spawner()->targets.empty());
    // Launched again with no monster about: no target, no turn, no growth.
    shadow->gameObject()->SetActive(true);
    Spawner()->OnSpawnOne(shadow->gameObject(), 1);
    shadow->InitData(BulletType::BlackShadow);
    EXPECT_FALSE(Track(shadow)->monsterTrans);
    EXPECT_EQ(Track(shadow)->TargetId(), 0);
    Run(0.1f, 1.0f / 60);
    EXPECT_EQ(Reach(shadow), 1);
}

TEST_F(BlackShadow, LeavesTheHeroTurnedTowardItsMonsterAndZeroDistanceTurnsNowhere) {
    CarryShadow();
    struct Case {
        engine::Vector3 monster;
        float angle;
    };
    const Case cases[] = {
        {{3, 0, 0}, 0}, {{0, 2, 0}, 90}, {{-2, -2, 0}, 225}, {{1, 0, 0}, 0}, {{0, 0, 0}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        MoveHero({1, 0, 0});
        MonsterBase* m = Monster(c.monster + engine::Vector3{1, 0, 0});
        Frame();
        BulletController* shadow = Launch(BulletType::BlackShadow);
        ASSERT_TRUE(shadow);
        EXPECT_TRUE(Near(Pos(shadow), HeroPos()));
        EXPECT_FLOAT_EQ(shadow->transform()->localScale().x, 1) << "the weapon's size";
        EXPECT_EQ(Reach(shadow), 1) << "the stretch starts afresh";
        const float z = shadow->transform()->localEulerAngles().z;
        EXPECT_TRUE(std::isfinite(z));
        EXPECT_NEAR(std::fmod(z + 360.0f, 360.0f), c.angle, 0.05f);
        Spawner()->Recycle(shadow->gameObject());
        manager->KillMonster(m->gameObject());
        Frames(30);
    }
}

TEST_F(BlackShadow, StretchesAtTheSameSpeedAtAnyFrameRateAndStopsWhenUsedUp) {
    ostra::BulletObject* data = CarryShadow(0);  // no lifetime: only the test uses it up
    Monster({5, 0, 0});
    Frame();
    // FSpeed x 0.002 per 1/60 s: 3 x 0.002 x 60 = 0.36 a second, whatever the frame time.
    for (float dt : {1.0f / 60, 1.0f / 30, 1.0f / 120, 0.1f}) {
        SCOPED_TRACE(dt);
        data->speedRate = 0;
        BulletController* shadow = Launch(BulletType::BlackShadow);
        ASSERT_TRUE(shadow);
        EXPECT_EQ(Reach(shadow), 1);
        Run(0.6f, dt);
        EXPECT_NEAR(Reach(shadow), 1 + 0.36f * 0.6f, 1e-3f);
        data->AddSpeedRate(1);  // read every frame: twice as fast from now on
        Run(0.3f, dt);
        EXPECT_NEAR(Reach(shadow), 1 + 0.36f * 0.6f + 0.72f * 0.3f, 1e-3f);
        shadow->SetDisabled();
        const float reached = Reach(shadow);
        Run(0.1f, dt);
        EXPECT_EQ(Reach(shadow), reached) << "no growth once used up";
        Spawner()->Recycle(shadow->gameObject());
    }
    // At 60 frames a second, each frame adds exactly FSpeed x 0.002.
    data->speedRate = 0;
    BulletController* shadow = Launch(BulletType::BlackShadow);
    Frames(10, 1.0f / 60);
    EXPECT_NEAR(Reach(shadow), 1 + 10 * 3 * 0.002f, 1e-5f);
}

TEST_F(BlackShadow, HurtsTheMonstersAlongItsLengthEveryHurtCd) {
    CarryShadow(1);
    MonsterBase* target = Monster({3.5f, 0, 0});
    MonsterBase* onTheWay = Monster({1.8f, 0.1f, 0});
    MonsterBase* aside = Monster({-1, 4, 0});
    Frame();
    Spawner()->targets.push_back(onTheWay->gameObject()->GetInstanceID());  // so the shadow takes `target`
    BulletController* shadow = Launch(BulletType::BlackShadow);
    ASSERT_TRUE(shadow);
    ASSERT_EQ(Track(shadow)->monsterTrans.Get(), target->transform());
    Run(0.65f, 1.0f / 60);
    EXPECT_EQ(Hits(target), 3) << "at 0, about 0.3 and about 0.6 s";
    EXPECT_EQ(Hits(onTheWay), 3);
    EXPECT_EQ(Hits(aside), 0);
}

// A trigger left on the default layer meets every other layer, the shots of all kinds and the
// hero included: in a crowd that is most of a frame's contact work, for reports nobody wants.
TEST_F(BlackShadow, EveryKindsTriggerAreasLieOnTheBulletLayer) {
    const int bullet = engine::LayerMask::NameToLayer("Bullet");
    ASSERT_GE(bullet, 0);
    Monster({2, 0, 0});
    Frame();
    for (int k = static_cast<int>(BulletType::Point); k <= static_cast<int>(BulletType::DevilFire); ++k) {
        const auto kind = static_cast<BulletType>(k);
        SCOPED_TRACE(ToString(kind));
        Carry(kind);
        BulletController* shot = Launch(kind);
        ASSERT_TRUE(shot);
        const auto areas = shot->gameObject()->GetComponentsInChildren<engine::Collider2D>(true);
        // The chain strikes link by link and has no area of its own.
        EXPECT_EQ(areas.empty(), kind == BulletType::FlashChain);
        for (const engine::Collider2D* area : areas) EXPECT_EQ(area->gameObject()->layer(), bullet);
    }
}

}  // namespace
}  // namespace kinds_test
