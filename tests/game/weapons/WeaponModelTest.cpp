// The weapon model: base values from the weapon table, the effective values with hero-wide and
// own rates (which add, never multiply), the failures of a missing record or an unknown hurt
// type, and the registered factory through which the hero carries its weapons.
#include "WeaponWorld.h"

#include "game/weapons/BulletDefines.h"

#include "engine/core/Log.h"

using namespace ostra;
using weapons_test::WeaponRow;
using weapons_test::WeaponWorld;

// The getters are read straight after the fields are written and no frame is run, so each expected
// number depends only on the base, the hero-wide rate and the weapon's own rate.
TEST_F(WeaponWorld, EffectiveValuesAddHeroAndOwnRates) {
    EnterWith(RoleType::Warrior, true);
    BulletObject* w = Carry(BulletType::Point);
    ASSERT_TRUE(w);
    struct Case {
        const char* what;
        float base;
        float heroRate;
        float ownRate;
        float expected;
    };
    // FSpeed, FScale, FDuration, FDamage, FBuffValue share one rule; FCd subtracts.
    const Case growth[] = {
        {"no bonus", 10, 0, 0, 10},
        {"hero 0.5 and own 0.2", 10, 0.5f, 0.2f, 17},
        {"negative own rate", 10, 0, -0.5f, 5},
        {"base 0 stays 0", 0, 3, 3, 0},
    };
    // The rule is base * (1 + hero + own): 10 * (1 + 0.5 + 0.2) = 17, where multiplying the two
    // rates in turn would give 18. Every case overwrites all the inputs, so no case depends on the
    // one before it.
    for (const Case& c : growth) {
        SCOPED_TRACE(c.what);
        RoleData& r = Hero();
        w->speed = w->scale = w->duration = w->damage = w->buffValue = c.base;
        r.bSpeedRate = r.bScaleRate = r.bDurationRate = r.bDamageRate = r.bBuffRate = c.heroRate;
        w->speedRate = w->scaleRate = w->durationRate = w->damageRate = w->buffRate = c.ownRate;
        EXPECT_FLOAT_EQ(w->FSpeed(), c.expected);
        EXPECT_FLOAT_EQ(w->FScale(), c.expected);
        EXPECT_FLOAT_EQ(w->FDuration(), c.expected);
        EXPECT_FLOAT_EQ(w->FDamage(), c.expected);
        EXPECT_FLOAT_EQ(w->FBuffValue(), c.expected);
    }
    const Case interval[] = {
        {"no reduction", 2, 0, 0, 2},
        {"negative own reduction lengthens", 2, 0.1f, -0.2f, 2.2f},
        {"reductions summing to 1 silence it", 2, 0.6f, 0.4f, 0},
        {"past 1 it goes negative", 2, 0.75f, 0.75f, -1},
    };
    // Here the rates are taken away: 2 * (1 - 0.1 + 0.2) = 2.2 and 2 * (1 - 0.75 - 0.75) = -1. The
    // getter does not clamp, so code that uses the interval has to expect zero and negative
    // values.
    for (const Case& c : interval) {
        SCOPED_TRACE(c.what);
        w->spawnCd = c.base;
        Hero().bCdRate = c.heroRate;
        w->cdRate = c.ownRate;
        // An absolute tolerance, because 1 - 0.6 - 0.4 in floats may leave a tiny remainder, which
        // a comparison relative to an expected 0 would reject.
        EXPECT_NEAR(w->FCd(), c.expected, 1e-6f);
    }
    struct Count {
        int base, hero, own, expected;
    } counts[] = {{1, 2, 1, 4}, {1, 0, 0, 1}, {3, -1, 0, 2}};
    // The track count is a plain integer sum with no rate in it: 1 + 2 + 1 = 4, and a negative
    // hero bonus takes away, 3 - 1 + 0 = 2.
    for (const Count& c : counts) {
        w->trackCount = c.base;
        Hero().bTrackCount = c.hero;
        w->trackCountAdd = c.own;
        EXPECT_EQ(w->FTrackCount(), c.expected);
    }
}

// Each call uses a different amount, so a modifier that wrote to another's field would show up as
// a wrong number.
TEST_F(WeaponWorld, RateModifiersEachAddToTheirOwnField) {
    EnterWith(RoleType::Warrior, true);
    BulletObject* w = Carry(BulletType::Point);
    ASSERT_TRUE(w);
    // The hurt count starts from the weapon record, not from zero, so the test compares against
    // the value read before the call.
    const int hurtCount = w->hurtCount;
    w->AddCd(0.1f);
    // The second call shows that the amounts accumulate: 0.1 + 0.1 gives 0.2, where an overwrite
    // would leave 0.1.
    w->AddCd(0.1f);
    w->AddSpeedRate(0.3f);
    w->AddDurationRate(0.4f);
    w->AddTrackCountAdd(2);
    w->AddDamageRate(0.5f);
    w->AddScaleRate(0.6f);
    w->AddBuffRate(0.7f);
    w->AddHurtCount(3);
    EXPECT_FLOAT_EQ(w->cdRate, 0.2f);
    EXPECT_FLOAT_EQ(w->speedRate, 0.3f);
    EXPECT_FLOAT_EQ(w->durationRate, 0.4f);
    EXPECT_EQ(w->trackCountAdd, 2);
    EXPECT_FLOAT_EQ(w->damageRate, 0.5f);
    EXPECT_FLOAT_EQ(w->scaleRate, 0.6f);
    EXPECT_FLOAT_EQ(w->buffRate, 0.7f);
    EXPECT_EQ(w->hurtCount, hurtCount + 3);
}

TEST_F(WeaponWorld, BaseValuesComeFromTheWeaponRecord) {
    // The table is replaced before the hero enters, so everything built from then on reads these
    // rows. The id is the number of the weapon kind; there is no row 5, which is the fireball's.
    UseWeapons({{.id = 1,
                 .spawnCd = 1.5f,
                 .speed = 2,
                 .duration = 3,
                 .scale = 4,
                 .trackCount = 5,
                 .spawnOnceTime = 0.25f,
                 .hurtType = 2,
                 .hurtCd = 0.75f,
                 .hurtCount = 6,
                 .damage = 7,
                 .buffType = 1,
                 .buffValue = 8},
                {.id = 2, .hurtType = 3},
                {.id = 4}});
    EnterWith(RoleType::Warrior, true);
    // Capture starts after the battle is entered, so the check for an empty log below covers only
    // the weapon object built here.
    engine::LogCapture log;
    BulletObject w(BulletType::Point);
    EXPECT_EQ(w.type, BulletType::Point);
    EXPECT_FLOAT_EQ(w.spawnCd, 1.5f);
    EXPECT_FLOAT_EQ(w.speed, 2);
    EXPECT_FLOAT_EQ(w.duration, 3);
    EXPECT_FLOAT_EQ(w.scale, 4);
    EXPECT_EQ(w.trackCount, 5);
    EXPECT_FLOAT_EQ(w.spawnOnceTime, 0.25f);
    EXPECT_EQ(w.hurtType, BulletHurtType::Interval);
    EXPECT_FLOAT_EQ(w.hurtCd, 0.75f);
    EXPECT_EQ(w.hurtCount, 6);
    EXPECT_FLOAT_EQ(w.damage, 7);
    EXPECT_EQ(w.buffType, BuffType::Frozen);
    EXPECT_FLOAT_EQ(w.buffValue, 8);
    // The record has no columns for the weapon's own rates, so a new object must start with them
    // at zero.
    EXPECT_EQ(w.speedRate + w.durationRate + w.damageRate + w.cdRate + w.scaleRate + w.buffRate, 0);
    EXPECT_EQ(w.trackCountAdd, 0);
    EXPECT_EQ(log.entries().size(), 0u);

    // An unknown hurt type is taken as Once, with a line saying so.
    BulletObject odd(BulletType::ForwardPoint);
    EXPECT_EQ(odd.hurtType, BulletHurtType::Once);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "hurtType 3"), 1);

    // No record: logged, and the hero refuses to carry the kind.
    BulletObject missing(BulletType::Fireball);
    // Construction already reads the record, so this call repeats the load to see its result; the
    // log check therefore asks for at least one line, not exactly one.
    EXPECT_FALSE(missing.LoadTemplateData());
    EXPECT_GE(log.Count(engine::LogLevel::Error, "weapon kind 5 has no weapon record"), 1);
    EXPECT_EQ(Hero().UnlockBullet(BulletType::Fireball), nullptr);
    // A refused unlock must also leave no entry behind that a later lookup could find.
    EXPECT_EQ(Hero().GetBullet(BulletType::Fireball), nullptr);
}

TEST_F(WeaponWorld, TheRegisteredModelKnowsWhichKindsFire) {
    EXPECT_EQ(IBulletFactory::Current(), &BulletWeaponModel::Shared());
    const BulletType mine[] = {BulletType::Point,      BulletType::ForwardPoint, BulletType::Spiral,
                               BulletType::ShellBlast, BulletType::SwordSlash,   BulletType::Fireball};
    for (BulletType k : mine) EXPECT_TRUE(BulletWeaponModel::Shared().HasSpawnerClass(k)) << ToString(k);
    // The monsters' projectile has no hero firing class: its holder is empty.
    EXPECT_FALSE(BulletWeaponModel::Shared().HasSpawnerClass(BulletType::MonsterPoint));
    // A holder can be built for a kind without a firing class, so callers check HasSpawner before
    // using the spawner.
    BulletInfo empty(BulletType::MonsterPoint);
    EXPECT_FALSE(empty.HasSpawner());
    empty.Tick();  // nothing to step, and no fault
    // A number with no registered class must get a plain false.
    EXPECT_FALSE(BulletWeaponModel::Shared().HasSpawnerClass(static_cast<BulletType>(77)));
}

TEST_F(WeaponWorld, TheHeroCarriesAndFiresItsStartingWeapon) {
    // Capture starts before the battle is entered, so errors logged while the hero and its weapon
    // load are counted too.
    engine::LogCapture log;
    EnterWith(RoleType::Mage);  // starts with the fireball
    ASSERT_TRUE(BulletHelper::GetBullet(BulletType::Fireball));
    BulletSpawner* s = SpawnerOf(BulletType::Fireball);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->projectileTemplate) << "Prefab/Bullet/Fireball";
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << log.Lines(engine::LogLevel::Error).front();
    Monster({3, 0, 0});
    size_t launched = 0;
    // Up to 100 frames of 0.05, five seconds of game time, ending at the first shot. InFlight
    // counts only active copies, so looking once at the end could miss a shot that was already
    // over.
    for (int i = 0; i < 100 && !launched; ++i) {
        Frame(0.05f);
        launched = InFlight(BulletType::Fireball).size();
    }
    EXPECT_GT(launched, 0u);
}
