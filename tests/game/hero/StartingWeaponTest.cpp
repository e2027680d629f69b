// Every hero kind of the shipped tables, set up with the real weapon model: it carries exactly the
// starting weapon its hero record names, the talent has changed that weapon's own rates (not a
// stand-in's), and the upkeep fires it; aimed kinds hurt a monster in front of the hero. One
// fresh world per kind.

#include "game/weapons/WeaponWorld.h"

#include "game/data/RoleTemplate.h"
#include "game/hero/RoleHelper.h"

namespace {

using ostra::BulletType;
using ostra::RoleType;

struct StartingWeapon {
    RoleType kind;
    BulletType weapon;
    float cdRate, speedRate, damageRate, scaleRate, buffRate;  // the weapon's own, after the talent
    bool aimed = true;  // false: lands around the hero by chance, not at a monster in front
};

const StartingWeapon kKinds[] = {
    {RoleType::Warrior, BulletType::SwordSlash, 0, 0, 0, 0, 0},
    {RoleType::Mage, BulletType::Fireball, 0, 0, 0, 0, 0},
    {RoleType::FrostKing, BulletType::FrostRay, 0, 0, 0, 0, 0.5f},
    {RoleType::Alchemist, BulletType::Poison, 0, 0, 0, 0.2f, 0, false},
    {RoleType::Captain, BulletType::ShellBlast, 0, 0, 0, 0, 0},
    {RoleType::Archer, BulletType::Arrow, -0.2f, 0.2f, 0, 0, 0},
    {RoleType::BlackWizard, BulletType::BlackShadow, 0, 50, 0, 0, 0},
    {RoleType::FearLord, BulletType::FearEddy, 0, 0, 0, 0.5f, 0, false},
    {RoleType::Raymen, BulletType::FlashChain, -0.2f, 0, 0.5f, 0, 0},
    {RoleType::DevilMask, BulletType::DevilFire, 0, 0.5f, 0, 0, 0},
};

class StartingWeaponTest : public weapons_test::WeaponWorld,
                           public testing::WithParamInterface<StartingWeapon> {};

TEST_P(StartingWeaponTest, CarriesItsRecordsWeaponWithItsTalentAndFiresIt) {
    const StartingWeapon& c = GetParam();
    EnterWith(c.kind);
    const ostra::TRoleInfo* record = Hero().templateData();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->bulletType(), static_cast<int>(c.weapon)) << "the shipped hero record";
    EXPECT_EQ(Hero().GetUnlockBulletNum(), 1);
    ostra::BulletObject* w = ostra::BulletHelper::GetBullet(c.weapon);
    ASSERT_TRUE(w) << "carried";
    EXPECT_EQ(w->type, c.weapon);
    EXPECT_FLOAT_EQ(w->cdRate, c.cdRate);
    EXPECT_FLOAT_EQ(w->speedRate, c.speedRate);
    EXPECT_FLOAT_EQ(w->damageRate, c.damageRate);
    EXPECT_FLOAT_EQ(w->scaleRate, c.scaleRate);
    EXPECT_FLOAT_EQ(w->buffRate, c.buffRate);
    ostra::BulletSpawner* spawner = SpawnerOf(c.weapon);
    ASSERT_TRUE(spawner) << "the upkeep fires it";
    // The hero faces left; a sturdy monster stands in front of it (kinds that aim need one).
    ostra::MonsterBase* target = Monster({-3.0f, 0.2f, 0});
    ASSERT_TRUE(target);
    const int hpBefore = target->HP;
    bool launched = false;
    for (int i = 0; i < 10 * 60 && !launched; ++i) {
        Frame();
        launched = InFlightOf(*spawner) > 0;
    }
    EXPECT_TRUE(launched) << "a volley within ten seconds";
    if (!c.aimed) return;
    for (int i = 0; i < 6 * 60 && target->HP == hpBefore; ++i) Frame();
    EXPECT_LT(target->HP, hpBefore) << "the volley hurts the monster in front";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, StartingWeaponTest, testing::ValuesIn(kKinds),
                         [](const testing::TestParamInfo<StartingWeapon>& info) {
                             return ostra::RoleHelper::GetRoleTypeName(info.param.kind);
                         });

}  // namespace
