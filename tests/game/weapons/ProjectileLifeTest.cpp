// A projectile's life: its lifetime, the 0.2 s of real time between being used up and going
// back to the pool (also during a pause), and the stops that must do nothing: for a projectile
// taken again or destroyed meanwhile, or whose holder went with its hero.
#include "WeaponWorld.h"

#include "game/core/ObjectPooler.h"

#include "engine/core/Objects.h"

using namespace ostra;
using weapons_test::WeaponRow;
using weapons_test::WeaponWorld;

namespace {

// Fires Point shots and steps them frame by frame, watching the controller's state, the object's
// active flag and the pool's counters. Projectile() sets up table, hero and weapon afresh before
// it launches, and Container() finds the pool's record of that very copy. A used-up shot turns
// Disabled at once but is hidden later, by a separate stop; several tests step into the gap
// between the two and change something there.
class ProjectileLife : public WeaponWorld {
protected:
    // The duration bonus is zeroed once the hero exists and before the launch, so the shot lives
    // for `duration` seconds as given. The 100 s cooldown is far beyond the 10 s of the longest
    // run on such a shot.
    BulletController* Projectile(float duration) {
        UseWeapons({{.id = 1, .spawnCd = 100, .duration = duration, .trackCount = 1, .hurtType = 1}});
        EnterWith(RoleType::Warrior, true);
        Carry(BulletType::Point);
        Hero().bDurationRate = 0;
        return Launch(BulletType::Point);
    }
    PooledObjectContainer* Container(BulletController* p) {
        return ObjectPooler::Instance()->GetContainer(p->gameObject()->GetInstanceID());
    }
};

}  // namespace

// In frames of 0.125 s the shot expires after four. One frame later 0.125 s of the delay has
// passed and it still shows; after two, 0.25 s has passed and it is gone. Both cases share these
// numbers because the delay does not follow game time.
TEST_F(ProjectileLife, AUsedUpProjectileGoesBackToItsPoolOnce0_2sOfRealTimeLater) {
    struct Case {
        const char* what;
        bool paused;
    } cases[] = {{"running", false}, {"paused right after it was used up", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Time::SetTimeScale(1);
        BulletController* p = Projectile(0.5f);
        ASSERT_TRUE(p);
        PooledObjectContainer* box = Container(p);
        ASSERT_TRUE(box);
        const int despawns = box->Despawns;
        Frames(4, 0.125f);  // 0.5 s: used up by its lifetime
        EXPECT_EQ(p->state, BulletUnitState::Disabled);
        EXPECT_TRUE(p->StopScheduled());
        if (c.paused) game->PauseGame();
        Frames(1, 0.125f);
        EXPECT_TRUE(p->gameObject()->activeSelf()) << "still showing for 0.2 s";
        EXPECT_TRUE(p->track->canMove);
        Frames(1, 0.125f);
        EXPECT_FALSE(p->gameObject()->activeSelf());
        EXPECT_FALSE(p->track->canMove);
        EXPECT_TRUE(p->hurtMonsters.empty());
        Frames(8, 0.125f);
        EXPECT_EQ(box->Despawns, despawns + 1);
        if (c.paused) game->ResumeGame();
    }
}

TEST_F(ProjectileLife, ALifetimeOfZeroNeverEndsItAndPauseStopsTheClock) {
    BulletController* p = Projectile(0);
    ASSERT_TRUE(p);
    Frames(40, 0.25f);
    EXPECT_EQ(p->state, BulletUnitState::Idle);
    EXPECT_TRUE(p->gameObject()->activeSelf());

    // Half of its 1 s is spent before the pause, and the 2 s of paused frames would end it if they
    // counted. `duration` runs down while `existTime` runs up, so both read 0.5 here.
    BulletController* timed = Projectile(1);
    ASSERT_TRUE(timed);
    Frames(2, 0.25f);
    game->PauseGame();
    Frames(8, 0.25f);
    EXPECT_FLOAT_EQ(timed->duration, 0.5f);
    EXPECT_FLOAT_EQ(timed->track->existTime, 0.5f);
    game->ResumeGame();
    Frames(2, 0.25f);
    EXPECT_EQ(timed->state, BulletUnitState::Disabled);
}

// A scheduled stop belongs to the launch that asked for it: InitData changes LaunchGeneration, and
// the stop of the older generation must then leave the projectile alone.
TEST_F(ProjectileLife, AStopOfAnEarlierLaunchDoesNothing) {
    struct Case {
        const char* what;
        int after;  // 0: launched again, 1: put back and handed out again, 2: destroyed
    } cases[] = {{"launched again", 0}, {"put back and taken again", 1}, {"destroyed", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BulletController* p = Projectile(0);
        ASSERT_TRUE(p);
        engine::Ref<BulletController> ref = p;
        p->SetDisabled();
        Frame(0.05f);
        ASSERT_TRUE(p->StopScheduled());
        const uint32_t launch = p->LaunchGeneration();
        if (c.after == 0) p->InitData(BulletType::Point);
        if (c.after == 1) {
            ObjectPooler::Instance()->Despawn(p->gameObject());
            p->gameObject()->SetActive(true);
            p->InitData(BulletType::Point);
        }
        if (c.after == 2) engine::DestroyImmediate(p->gameObject());
        // 0.6 s, three times the delay. In the destroyed case p dangles by now, so only ref may be
        // asked about it.
        Frames(6, 0.1f);
        if (c.after == 2) {
            EXPECT_FALSE(ref);
            continue;
        }
        EXPECT_NE(p->LaunchGeneration(), launch);
        EXPECT_TRUE(p->gameObject()->activeSelf()) << "the old stop did not put it back";
        EXPECT_EQ(p->state, BulletUnitState::Idle);
        EXPECT_TRUE(p->track->canMove);
    }
}

TEST_F(ProjectileLife, WithoutItsHolderAProjectileGoesStraightBackToThePool) {
    BulletController* p = Projectile(0);
    ASSERT_TRUE(p);
    engine::Ref<BulletController> ref = p;
    p->SetDisabled();
    Frame(0.05f);
    roles->DestroyRole();  // the holder goes with the hero object
    Frames(6, 0.1f);
    ASSERT_TRUE(ref);
    EXPECT_FALSE(p->gameObject()->activeSelf());
}

TEST_F(ProjectileLife, AProjectileOfAWeaponNoLongerCarriedIsUsedUp) {
    BulletController* p = Projectile(0);
    ASSERT_TRUE(p);
    Hero().LockAllBullet();  // what a new battle's set-up does first
    Frame(0.05f);
    EXPECT_EQ(p->bulletData, nullptr);
    EXPECT_EQ(p->state, BulletUnitState::Disabled);
    Frames(6, 0.1f);
    EXPECT_FALSE(p->gameObject()->activeSelf());
}

TEST_F(ProjectileLife, ProjectilesComeFromTheirSpawnersPoolAndAreReused) {
    UseWeapons({{.id = 1, .spawnCd = 0.25f, .duration = 0.25f, .trackCount = 2, .hurtType = 1}});
    EnterWith(RoleType::Warrior, true);
    Carry(BulletType::Point);
    Frames(80, 0.125f);  // 10 s of volleys, each lasting 0.25 s and 0.2 s more
    BulletSpawner* s = SpawnerOf(BulletType::Point);
    ObjectPool* pool = ObjectPooler::Instance()->GetPoolForTemplate(s->projectileTemplate->GetInstanceID());
    ASSERT_TRUE(pool);
    // 40 volleys of 2 make about 80 shots, and each holds its copy for about 0.5 s in these
    // frames, so some 4 to 6 are out at once. A pool that grew with each volley would soon pass
    // 25.
    EXPECT_LE(pool->Items.size(), 25u) << "no copies beyond the first fill";
    EXPECT_GT(pool->Recycles, 50);
    EXPECT_LE(InFlightOf(*s), 8u);
}
