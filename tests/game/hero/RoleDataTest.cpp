// The hero's numbers: set-up from the hero and star records, a second set-up, experience and
// levels, damage and losing, healing, the carried weapons and every talent.
#include "HeroWorld.h"

#include "game/hero/RoleTalentManager.h"

#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <cmath>

using engine::LogCapture;
using engine::LogLevel;
using hero_test::HeroRow;
using hero_test::HeroWorld;
using hero_test::LevelRow;
using hero_test::StandInBullet;
using hero_test::StarRow;
using ostra::BulletType;
using ostra::RoleType;

namespace {

class RoleDataTest : public HeroWorld {
protected:
    // The cast is unchecked and holds only because the fixture's factory makes each weapon here as
    // a StandInBullet. A weapon that is not carried gives null.
    StandInBullet* Weapon(BulletType kind) { return static_cast<StandInBullet*>(Hero().GetBullet(kind)); }
    // Counts starts of the clip on the silent backend since it was last cleared.
    int LevelUpSounds() { return engine::AudioService::Current().nullBackend()->StartCount("LevelUp"); }
};

// ---- set-up ---------------------------------------------------------------------------------

struct SetUpCase {
    const char* what;
    // The number of stars the player owns, which selects the star record.
    int stars;
    // expected
    int hpMax, hp, def, recover;
    // The last two are what the star record alone gives; the test adds the Mage's talent to them
    // when it compares.
    float speed, pickRadius, hpRate, speedRate, recoverRate, bDamageRate, bCdRate;
    int starId;  // 0: none
};

TEST_F(RoleDataTest, SetUpTakesTheHeroRecordAndTheLastMatchingStarRecord) {
    UseHeroes({{.id = 2,
                .baseHp = 140,
                .baseDef = 3,
                .baseSpeed = 90,
                .recover = 2,
                .pickRadius = 0.75f,
                .bulletType = 1}});
    // The records are chosen by kind and star count together. Number 23 has a huge rate and would
    // stand out if the kind were ignored; 24 and 25 match equally, and the later one wins.
    UseStars(
        {{.id = 21, .roleType = 2, .starNum = 1, .hpRate = 0.1f},
         {.id = 22,
          .roleType = 2,
          .starNum = 2,
          .hpRate = 0.5f,
          .attackRate = 0.2f,
          .cdRate = -0.1f,
          .speedRate = 0.25f,
          .recoverRate = 1.5f},
         {.id = 23, .roleType = 1, .starNum = 3, .hpRate = 9},  // another kind
         {.id = 24, .roleType = 2, .starNum = 3, .hpRate = 0.2f},
         {.id = 25, .roleType = 2, .starNum = 3, .hpRate = 0.3f}});  // same kind and stars: the larger id
    // Hit points are the base times one plus the star's rate: 140 * 1.1 is 154, 140 * 1.5 is 210
    // and 140 * 1.3 is 182. The maximum itself stays at 140, as the rate is kept apart from it.
    // The cooldown rate changes its sign on the way in: -0.1 in the record becomes 0.1 on the
    // hero.
    const SetUpCase cases[] = {
        {"one star", 1, 140, 154, 3, 2, 90, 0.75f, 0.1f, 0, 0, 0, 0, 21},
        {"two stars, every rate, cd sign reversed", 2, 140, 210, 3, 2, 90, 0.75f, 0.5f, 0.25f, 1.5f, 0.2f,
         0.1f, 22},
        {"two records for three stars", 3, 140, 182, 3, 2, 90, 0.75f, 0.3f, 0, 0, 0, 0, 25},
        {"no record for four stars", 4, 140, 140, 3, 2, 90, 0.75f, 0, 0, 0, 0, 0, 0},
    };
    for (const SetUpCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The owned stars are indexed by the kind's number, 2 for the Mage, and have to be set
        // before Init reads them.
        ostra::DataMng::Instance()->RoleSlotData.PlayerOwn[2] = c.stars;
        LogCapture log;
        Hero().Init(RoleType::Mage);
        auto& h = Hero();
        EXPECT_EQ(h.type, RoleType::Mage);
        EXPECT_EQ(h.hpMax, c.hpMax);
        EXPECT_EQ(h.hp, c.hp) << "full effective hit points";
        EXPECT_EQ(h.def, c.def);
        EXPECT_EQ(h.recover, c.recover);
        EXPECT_FLOAT_EQ(h.speed, c.speed);
        EXPECT_FLOAT_EQ(h.pickRadius, c.pickRadius);
        EXPECT_FLOAT_EQ(h.hpRate, c.hpRate);
        EXPECT_FLOAT_EQ(h.speedRate, c.speedRate);
        EXPECT_FLOAT_EQ(h.recoverRate, c.recoverRate);
        // Mage's talent adds 0.5 damage and -0.2 cd on top of the star's.
        EXPECT_FLOAT_EQ(h.bDamageRate, c.bDamageRate + 0.5f);
        // With two stars this is 0.1 - 0.2, so -0.1 in all.
        EXPECT_FLOAT_EQ(h.bCdRate, c.bCdRate - 0.2f);
        EXPECT_EQ(h.roleStarInfo ? h.roleStarInfo->id() : 0, c.starId);
        // A missing star record is only a warning: the hero is still set up, with his star rates
        // at zero.
        EXPECT_EQ(log.Count(LogLevel::Warning, "no star record"), c.starId ? 0 : 1);
        EXPECT_EQ(h.level, 1);
        EXPECT_EQ(h.exp, 0);
        EXPECT_EQ(h.GetUnlockBulletNum(), 1);
        EXPECT_TRUE(h.GetBullet(BulletType::Point)) << "the kind's starting weapon";
    }
}

// The same data object is set up again for each battle, so Init has to reset whatever a battle
// changed. Anything it forgot would pile up from one battle to the next.
TEST_F(RoleDataTest, ASecondSetUpCarriesNothingOver) {
    UseHeroes({{.id = 1, .baseHp = 200, .bulletType = 4}, {.id = 6, .baseHp = 130, .bulletType = 9}});
    UseStars({{.id = 11, .roleType = 1, .starNum = 1, .hpRate = 0.25f, .recoverRate = 2}});
    UseLevels({{1, 5, 2}});
    ostra::DataMng::Instance()->RoleSlotData.PlayerOwn[1] = 1;
    ostra::DataMng::Instance()->RoleSlotData.PlayerOwn[6] = 1;
    auto& h = Hero();
    h.Init(RoleType::Warrior);
    // The text form covers all saved fields at once, so a field added to it later is compared
    // without a change to this test.
    const std::string fresh = ostra::StorageHelp::ToJsonText(h);

    // A whole battle's worth of changes.
    h.AddExp(100);
    h.Gethur(50);
    // Calls each rate's adder through a member pointer with the same amount, so that no rate is
    // still at its starting value when the second set-up begins.
    for (auto add : {&ostra::RoleData::AddHpMax, &ostra::RoleData::AddAttack, &ostra::RoleData::AddRoleSpeed,
                     &ostra::RoleData::AddCd, &ostra::RoleData::AddRecover, &ostra::RoleData::AddPickRate,
                     &ostra::RoleData::AddExpRate, &ostra::RoleData::AddMoneyRate,
                     &ostra::RoleData::AddAppealRange, &ostra::RoleData::AddBulletScale,
                     &ostra::RoleData::AddBulletDuration, &ostra::RoleData::AddBulletSpeed})
        (h.*add)(0.5f);
    h.AddTrackCount(2);
    h.bBuffRate = 1;
    h.UnlockBullet(BulletType::Fireball);
    // Marks the carried weapon itself. If the second set-up kept the old object, the mark would
    // still be there below.
    Weapon(BulletType::SwordSlash)->AddDamageRate(3);

    h.Init(RoleType::Warrior);
    EXPECT_EQ(ostra::StorageHelp::ToJsonText(h), fresh);
    EXPECT_FLOAT_EQ(h.expRate, 0.25f) << "the talent once, not twice";
    ASSERT_EQ(h.GetUnlockBulletNum(), 1);
    EXPECT_FLOAT_EQ(Weapon(BulletType::SwordSlash)->damageRate, 0) << "a fresh starting weapon";

    // Another kind without a star record keeps nothing of the first hero's star record.
    h.Init(RoleType::Archer);
    // The Archer owns a star too, but there is no record for him. The pointer to the Warrior's
    // record has to be cleared, or its hit point and recovery rates would seem to be his.
    EXPECT_EQ(h.roleStarInfo, nullptr);
    EXPECT_FLOAT_EQ(h.hpRate, 0);
    EXPECT_FLOAT_EQ(h.recoverRate, 0);
    // The plain base value. With the Warrior's 0.25 left over it would be 162.
    EXPECT_EQ(h.hp, 130);
}

TEST_F(RoleDataTest, AKindWithoutAHeroRecordIsRefusedAndChangesNothing) {
    UseHeroes({{.id = 1, .baseHp = 200, .bulletType = 4}});
    auto& h = Hero();
    h.Init(RoleType::Warrior);
    // The experience rate and the hit points are moved off their set-up values, so even a partial
    // reset before the refusal would show up in the text compared below.
    h.AddExpRate(0.5f);
    h.hp = 77;
    const std::string before = ostra::StorageHelp::ToJsonText(h);
    LogCapture log;
    h.Init(RoleType::DevilMask);
    // Without a hero record there is nothing to build from, so this is an error and the set-up
    // stops; a missing star record is only a warning.
    EXPECT_EQ(log.Count(LogLevel::Error, "hero kind 10 has no hero record"), 1);
    EXPECT_EQ(ostra::StorageHelp::ToJsonText(h), before);
    // The old hero's weapon is still carried, so the list was not emptied before the record was
    // looked up.
    EXPECT_TRUE(h.GetBullet(BulletType::SwordSlash));
}

// ---- experience and levels ------------------------------------------------------------------

struct ExpCase {
    const char* what;
    // Each row holds a level, the experience it needs and the level it leads to.
    std::vector<LevelRow> curve;
    float expRate;
    int startLevel, startExp, amount;
    int exp, level, levelUps;  // expected; levelUps = sounds = draws = pauses
    // Defaults to false so that only the rows with a broken curve have to name it.
    bool badRecordLogged = false;
};

TEST_F(RoleDataTest, ExperienceRatesAndLevelUpsAlongTheCurve) {
    UseHeroes({{.id = 1, .bulletType = 4}});
    // Experience is a running total and is not used up by a level. With 35 points the hero passes
    // the need of 10, then that of 30, and still has 35 at level 3. The rate is applied first and
    // cut to a whole number: 10 * 1.25 is 12.5, so 12. A level without a record is the last one. A
    // record that does not lead upwards would loop for ever, as 500 points meet its need each
    // time, so levelling ends there with an error.
    const ExpCase cases[] = {
        {"rate truncates: 10 at +25% is 12", {{1, 100, 2}}, 0.25f, 1, 0, 10, 12, 1, 0},
        {"two levels in one pickup", {{1, 10, 2}, {2, 30, 3}}, 0, 1, 0, 35, 35, 3, 2},
        {"exactly the need levels up", {{1, 10, 2}}, 0, 1, 0, 10, 10, 2, 1},
        {"one short does not", {{1, 10, 2}}, 0, 1, 0, 9, 9, 1, 0},
        {"the last level keeps gathering", {{1, 10, 2}}, 0, 2, 50, 1000, 1050, 2, 0},
        {"a record leading down stops the loop", {{1, 10, 2}, {2, 20, 2}}, 0, 1, 0, 500, 500, 2, 1, true},
        {"a record leading to itself stops the loop", {{1, 10, 1}}, 0, 1, 0, 50, 50, 1, 0, true},
    };
    for (const ExpCase& c : cases) {
        SCOPED_TRACE(c.what);
        UseLevels(c.curve);
        Enter(RoleType::Warrior);
        auto& h = Hero();
        // Overwrites the 0.25 from the Warrior's talent, so each row works with exactly the rate
        // it names.
        h.expRate = c.expRate;
        h.level = c.startLevel;
        h.exp = c.startExp;
        // The offers and the sounds are cleared after Enter, so that only this row's pickup is
        // counted.
        screens->awardPanel->offers.clear();
        engine::AudioService::Current().nullBackend()->Clear();
        LogCapture log;
        h.AddExp(c.amount);
        EXPECT_EQ(h.exp, c.exp);
        EXPECT_EQ(h.level, c.level);
        EXPECT_EQ(LevelUpSounds(), c.levelUps) << "one sound per level gained";
        EXPECT_EQ(Count("GetRandomAwardInfo 3"), c.levelUps);
        EXPECT_EQ(Count("Open OstraAwardSelect"), c.levelUps);
        EXPECT_EQ(screens->awardPanel->offers.size(), static_cast<size_t>(c.levelUps));
        EXPECT_EQ(game->IsGamePause(), c.levelUps > 0);
        EXPECT_EQ(log.Count(LogLevel::Error, "levelling stops"), c.badRecordLogged ? 1 : 0);
        // A row that gained a level leaves the game paused, which must not reach the next one.
        game->ResumeGame();
    }
}

// The screen has to be open before the awards are drawn and handed to it. The whole list is
// compared, so an extra call or a changed order fails as well.
TEST_F(RoleDataTest, EachLevelUpPausesOpensTheChoiceAndOffersANewSetInThatOrder) {
    UseHeroes({{.id = 1, .bulletType = 4}});
    UseLevels({{1, 10, 2}, {2, 30, 3}});
    Enter(RoleType::Warrior);
    // The Warrior's talent makes 43 of these 35 points, which is enough for both levels.
    Hero().AddExp(35);
    const std::vector<std::string> once = {"Open OstraAwardSelect", "GetRandomAwardInfo 3", "SetItems"};
    std::vector<std::string> expected;
    for (int i = 0; i < 2; ++i) {
        // The second level pauses again although the game is already paused, so the spawner hears
        // it twice.
        expected.push_back("Pause 4");  // the starting weapon's spawner hears the pause
        expected.insert(expected.end(), once.begin(), once.end());
    }
    EXPECT_EQ(calls, expected);
    ASSERT_EQ(screens->awardPanel->offers.size(), 2u);
    // Each level makes its own draw. The second set is a new one, not a repeat of the first.
    EXPECT_EQ(screens->awardPanel->offers[0], (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(screens->awardPanel->offers[1], (std::vector<int>{4, 5, 6}))
        << "the screen shows the second set last";
    EXPECT_TRUE(game->IsGamePause());
}

// The pause depends on the screen really being there. Otherwise the battle would stand still with
// nothing on screen to end the pause.
TEST_F(RoleDataTest, ALevelUpWhoseChoiceCannotOpenLeavesTheBattleRunning) {
    UseHeroes({{.id = 1, .bulletType = 4}});
    UseLevels({{1, 10, 2}, {2, 30, 3}});
    Enter(RoleType::Warrior);
    screens->awardPanel = nullptr;  // the screen stack answers none, as for a broken template
    calls.clear();
    // With the talent this is 15 points: past the 10 for level 2 but short of the 30 for level 3.
    Hero().AddExp(12);
    EXPECT_EQ(Hero().level, 2);
    EXPECT_EQ(Count("Open OstraAwardSelect"), 1);
    EXPECT_FALSE(game->IsGamePause()) << "paused for a choice nobody can make";
    EXPECT_EQ(Count("GetRandomAwardInfo 3"), 0) << "nothing is drawn for a screen that is not there";
}

TEST_F(RoleDataTest, AfterTheBattleFinishedALevelUpRaisesTheLevelOnly) {
    UseHeroes({{.id = 1, .bulletType = 4}});
    UseLevels({{1, 10, 2}, {2, 30, 3}});
    // Both outcomes are tried, as a level-up may still arrive after a win as well as after a loss.
    for (bool won : {false, true}) {
        SCOPED_TRACE(won ? "won" : "lost");
        Enter(RoleType::Warrior);
        level->LevelFinish(won);
        game->ResumeGame();  // as a stand-in result screen would not pause
        // Cleared after the finish, so that calls and sounds from ending the level are not taken
        // for those of the level-up.
        calls.clear();
        engine::AudioService::Current().nullBackend()->Clear();
        Hero().AddExp(35);
        EXPECT_EQ(Hero().level, 3);
        // The sound is still played once per level; only the pause and the choice are left out.
        EXPECT_EQ(LevelUpSounds(), 2);
        EXPECT_FALSE(game->IsGamePause());
        EXPECT_EQ(Count("Open OstraAwardSelect"), 0);
        EXPECT_EQ(Count("GetRandomAwardInfo 3"), 0);
    }
}

// ---- damage and healing ---------------------------------------------------------------------

TEST_F(RoleDataTest, HurtShowsTheFlashBeforeTheHitAndLosesAtZero) {
    UseHeroes({{.id = 1, .baseHp = 10, .bulletType = 4}});
    // The stored hit points may fall below zero, and only GetCurHp cuts them off at 0: 3 - 5 is
    // kept as -2 but read as 0. Exactly zero already loses. A hit of 0 costs nothing, yet the
    // flash is still shown.
    struct Case {
        int hp, damage;
        int hp_after, curHp;
        bool lost;
    } cases[] = {
        {3, 5, -2, 0, true}, {10, 3, 7, 7, false}, {5, 5, 0, 0, true},
        {1, 0, 1, 1, false}, {-2, 1, -3, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hp << " - " << c.damage);
        Enter(RoleType::Warrior);
        // The battle screen is opened first so that the flash has somewhere to appear. The calls
        // are cleared afterwards, which makes the flash the first entry.
        screens->Open(ostra::UIName::OstraGameUI);
        calls.clear();
        Hero().hp = c.hp;
        Hero().Gethur(c.damage);
        EXPECT_EQ(Hero().hp, c.hp_after);
        EXPECT_EQ(Hero().GetCurHp(), c.curHp);
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls[0], "ShowRoleHurt " + std::to_string(c.damage) + " " + std::to_string(c.hp) + " hp " +
                                std::to_string(c.hp))
            << "the flash comes first, with the hit points before the hit";
        EXPECT_EQ(level->bLevelFinish, c.lost);
        EXPECT_EQ(Count("Open OstraLevelFailUI"), c.lost ? 1 : 0);
        // Further hits of a lost battle end nothing twice.
        Hero().Gethur(1);
        // A battle already lost keeps its single fail screen. One still running may be lost by
        // this extra hit: in the row with 1 hit point it goes from 1 to 0 and opens the screen for
        // the first time, while 7 goes to 6 and opens none.
        EXPECT_EQ(Count("Open OstraLevelFailUI"), c.lost || c.hp_after - 1 <= 0 ? 1 : 0);
        // Puts the finish flag back before the next row.
        level->bLevelFinish = false;
    }
}

TEST_F(RoleDataTest, HealingIsCappedAtTheEffectiveMaximum) {
    // The cap is the maximum times one plus the rate, cut to a whole number. So 90 + 50 stops at
    // 110 with a rate of 0.1 and at 100 without one. Healing counts from the stored value even
    // below zero: -20 + 30 is 10.
    struct Case {
        int hp, hpMax;
        float hpRate;
        int amount, expected;
    } cases[] = {
        {90, 100, 0.1f, 50, 110}, {90, 100, 0, 5, 95},   {90, 100, 0, 50, 100}, {-20, 100, 0, 30, 10},
        {100, 100, 0.5f, 0, 100}, {120, 100, 0, 0, 100},  // above the cap (the rate fell): back to it
    };
    for (const Case& c : cases) {
        auto& h = Hero();
        h.hp = c.hp;
        h.hpMax = c.hpMax;
        h.hpRate = c.hpRate;
        h.AddHp(c.amount);
        EXPECT_EQ(h.hp, c.expected) << c.hp << " + " << c.amount;
        EXPECT_EQ(h.GetCurMaxHp(), static_cast<int>((1 + c.hpRate) * static_cast<float>(c.hpMax)));
    }
    Hero().hp = 50;
    // The effective maximum doubles to 200 here, but the current 50 is left alone.
    Hero().AddHpMax(1);
    EXPECT_EQ(Hero().hp, 50) << "raising the rate does not heal";
}

// ---- weapons --------------------------------------------------------------------------------

TEST_F(RoleDataTest, UnlockBulletAddsEachKindOnceAndRefusesWhatCannotFire) {
    UseHeroes({{.id = 1, .bulletType = 4}});
    Hero().Init(RoleType::Warrior);
    // Changed after Init, so the starting weapon is made as usual and only later requests for kind
    // 7 are refused.
    weapons.noSpawner = {7};
    // There are two separate reasons for a refusal: the kind has no record at all, or it has one
    // but no class that lets a hero fire it. The log tells them apart.
    struct Case {
        int kind;
        bool carried;
        const char* log;
    } cases[] = {
        {5, true, nullptr},
        {1000, false, "has no hero firing class"},  // the monsters' projectile has a record
        {7, false, "has no hero firing class"},
        {77, false, "has no weapon record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        LogCapture log;
        ostra::IBulletObject* got = Hero().UnlockBullet(c.kind);
        EXPECT_EQ(got != nullptr, c.carried);
        // The return value and the carried list have to agree, so a refused weapon leaves no entry
        // behind.
        EXPECT_EQ(Hero().GetBullet(static_cast<BulletType>(c.kind)) != nullptr, c.carried);
        if (c.log) {
            EXPECT_EQ(log.Count(LogLevel::Error, c.log), 1);
        }
    }
    ostra::IBulletObject* fireball = Hero().GetBullet(BulletType::Fireball);
    EXPECT_EQ(Hero().UnlockBullet(BulletType::Fireball), fireball) << "the carried one, not a new one";
    // Asking again returned the same object and did not initialise it a second time, so rates it
    // has gained in the battle are kept.
    EXPECT_EQ(weapons.made[5]->inits, 1);
    // The starting weapon and the Fireball; the three refused kinds are not counted.
    EXPECT_EQ(Hero().GetUnlockBulletNum(), 2);

    // With no factory registered, unlocking has to log an error and return null instead of calling
    // through a null pointer.
    ostra::IBulletFactory::Set(nullptr);
    LogCapture log;
    EXPECT_EQ(Hero().UnlockBullet(BulletType::Arrow), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "no weapon model is registered"), 1);
    // The factory is registered globally, so it is put back for whatever runs after this.
    ostra::IBulletFactory::Set(&weapons);
}

// ---- talents --------------------------------------------------------------------------------

struct TalentCase {
    RoleType kind;
    int weapon;  // the kind's starting weapon
    // The hero's own rates, kept apart from those of a single weapon. The Mage's talent works
    // here, the Archer's on his weapon only.
    float expRate, pickRate, moneyRate, bCdRate, bDamageRate, bScaleRate;
    float cdRate, speedRate, damageRate, scaleRate, buffRate;  // of the starting weapon
};

TEST_F(RoleDataTest, EveryTalentOfTheTenKinds) {
    const TalentCase cases[] = {
        {RoleType::Warrior, 4, 0.25f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {RoleType::Mage, 5, 0, 0, 0, -0.2f, 0.5f, 0.5f, 0, 0, 0, 0, 0},
        {RoleType::FrostKing, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.5f},
        {RoleType::Alchemist, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.2f, 0},
        {RoleType::Captain, 8, 0, 0.5f, 0.2f, 0, 0, 0, 0, 0, 0, 0, 0},
        {RoleType::Archer, 9, 0, 0, 0, 0, 0, 0, -0.2f, 0.2f, 0, 0, 0},
        {RoleType::BlackWizard, 10, 0, 0, 0, 0, 0, 0, 0, 50, 0, 0, 0},
        {RoleType::FearLord, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.5f, 0},
        {RoleType::Raymen, 12, 0, 0, 0, 0, 0, 0, -0.2f, 0, 0.5f, 0, 0},
        {RoleType::DevilMask, 13, 0, 0, 0, 0, 0, 0, 0, 0.5f, 0, 0, 0},
    };
    UseStars({});  // no star bonus: only the talents move the rates
    for (const TalentCase& c : cases) {
        SCOPED_TRACE(ostra::RoleHelper::GetRoleTypeName(c.kind));
        // One record at a time, pairing the kind with the weapon its talent looks for.
        UseHeroes({{.id = static_cast<int>(c.kind), .bulletType = c.weapon}});
        // The second round expects the same numbers as the first. Had the Warrior's 0.25 been
        // added on top of the old value, it would read 0.5.
        for (int round = 0; round < 2; ++round) {  // twice: a talent applies once per set-up
            Hero().Init(c.kind);
            auto& h = Hero();
            EXPECT_FLOAT_EQ(h.expRate, c.expRate);
            EXPECT_FLOAT_EQ(h.pickRate, c.pickRate);
            EXPECT_FLOAT_EQ(h.moneyRate, c.moneyRate);
            EXPECT_FLOAT_EQ(h.bCdRate, c.bCdRate);
            EXPECT_FLOAT_EQ(h.bDamageRate, c.bDamageRate);
            EXPECT_FLOAT_EQ(h.bScaleRate, c.bScaleRate);
            StandInBullet* w = Weapon(static_cast<BulletType>(c.weapon));
            // Stops the test if the weapon is missing, as the lines below read through the
            // pointer.
            ASSERT_TRUE(w);
            EXPECT_FLOAT_EQ(w->cdRate, c.cdRate);
            EXPECT_FLOAT_EQ(w->speedRate, c.speedRate);
            EXPECT_FLOAT_EQ(w->damageRate, c.damageRate);
            EXPECT_FLOAT_EQ(w->scaleRate, c.scaleRate);
            EXPECT_FLOAT_EQ(w->buffRate, c.buffRate);
        }
    }
}

TEST_F(RoleDataTest, WeaponTalentsDoNothingWithoutTheirWeapon) {
    UseStars({});
    // The kinds whose talent changes a weapon's rates. The Warrior, Mage and Captain are left out
    // because theirs change the hero's own rates and need no weapon.
    for (RoleType kind : {RoleType::FrostKing, RoleType::Alchemist, RoleType::Archer, RoleType::BlackWizard,
                          RoleType::FearLord, RoleType::Raymen, RoleType::DevilMask}) {
        SCOPED_TRACE(ostra::RoleHelper::GetRoleTypeName(kind));
        UseHeroes({{.id = static_cast<int>(kind), .bulletType = 1}});  // starts with Point instead
        Hero().Init(kind);
        StandInBullet* point = Weapon(BulletType::Point);
        // Point has to be carried, or there would be no weapon on which a misplaced talent could
        // show.
        ASSERT_TRUE(point);
        EXPECT_EQ(Hero().GetUnlockBulletNum(), 1) << "the talent adds no weapon";
        EXPECT_FLOAT_EQ(
            point->cdRate + point->speedRate + point->damageRate + point->scaleRate + point->buffRate, 0);
        EXPECT_FLOAT_EQ(Hero().bCdRate + Hero().bDamageRate + Hero().bScaleRate + Hero().expRate, 0);
    }
}

TEST_F(RoleDataTest, AWarriorGains125ForAPickupOf100) {
    UseHeroes({{.id = 1, .bulletType = 4}});
    UseStars({});
    // An empty curve means no level can be gained, so the pickup changes the experience alone: 100
    // * 1.25 is 125.
    UseLevels({});
    Hero().Init(RoleType::Warrior);
    Hero().AddExp(100);
    EXPECT_EQ(Hero().exp, 125);
}

}  // namespace
