// Level-up awards: what may be offered (limits, carried weapons, owned heroes), the draw and its
// short offers, and what each award does to the hero or to a weapon.
#include "DropWorld.h"

#include "game/data/AwardTemplate.h"
#include "game/data/AwardType.h"
#include "game/drops/AwardObtainFuncFactory.h"
#include "game/framework/OrvResManager.h"
#include "game/hero/RoleLogic.h"
#include "game/weapons/BulletObject.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <set>

namespace {

using drops_test::DropWorld;
using engine::LogCapture;
using engine::LogLevel;
using ostra::AwardType;
using ostra::BulletType;

/// The columns of an award record that the awards read.
struct AwardRow {
    int id;
    AwardType type;
    float value = 0;
    // Repeats allowed after the first take, so the default of 0 still lets an award be taken once.
    int maxGetNum = 0;
    std::vector<int> allowedBullet = {};
    // The rows below give one rate for each entry of allowedBullet, in the same order.
    std::vector<int> bulletRate = {};
};

class AwardTest : public DropWorld {
protected:
    // The base class goes first, because the award manager and the hero used here come from its
    // world. The interface and the class must hand out the same object; the cast is there so that
    // two pointers of one type are compared. Locking the weapons at the end lets each test start
    // with none and add its own through Carry().
    void SetUp() override {
        DropWorld::SetUp();
        awardManager = ostra::AwardManager::Instance();
        ASSERT_TRUE(awardManager);
        ASSERT_EQ(static_cast<ostra::IAwardManager*>(awardManager), ostra::IAwardManager::Instance());
        Enter();
        Role().LockAllBullet();
    }
    // Swaps in a table made of these rows and has the manager read it again. That sets the take
    // counts back to 0 and refills the pools from the weapons carried at that moment. Rows are
    // written in the order given, and the callers list them by ascending id.
    void UseAwards(const std::vector<AwardRow>& rows) {
        std::string t = R"({"records": [)";
        for (size_t i = 0; i < rows.size(); ++i) {
            const AwardRow& r = rows[i];
            t += (i ? "," : "") + std::string(R"({"id": )") + std::to_string(r.id) + R"(, "type": )" +
                 std::to_string(static_cast<int>(r.type)) + R"(, "value": )" + std::to_string(r.value) +
                 R"(, "image": "", "maxGetNum": )" + std::to_string(r.maxGetNum) +
                 R"(, "tips": "", "desc": 0, "allowedBullet": )" + drops_test::Join(r.allowedBullet) +
                 R"(, "bulletRate": )" + drops_test::Join(r.bulletRate) + "}";
        }
        Replace<ostra::AwardTemplate>(t + "]}");
        awardManager->InitAwardInfo();
    }
    /// Makes the hero carry weapons of these kinds (the weapon model's records).
    ostra::BulletObject* Carry(BulletType kind) {
        auto weapon = std::make_unique<ostra::BulletObject>(kind);
        // Taken before the move, which leaves the unique_ptr empty. The hero's list owns the
        // weapon, so the returned pointer is good only while that entry stays there.
        ostra::BulletObject* raw = weapon.get();
        Role().bullets.emplace_back(kind, std::move(weapon));
        return raw;
    }
    static std::vector<int> Ids(const std::vector<const ostra::AwardInfo*>& list) {
        std::vector<int> ids;
        for (const ostra::AwardInfo* a : list) ids.push_back(a->id());
        return ids;
    }
    // Refreshes the pools first, so takes and weapons added since the last refresh count. The
    // result lists the general pool, then the own-weapon pool.
    std::vector<int> Offerable() {
        awardManager->UpdateAwardPool();
        std::vector<int> ids = Ids(awardManager->_awardPool);
        for (int id : Ids(awardManager->_ownWeaponPool)) ids.push_back(id);
        return ids;
    }
    bool Offerable(int id) {
        std::vector<int> ids = Offerable();
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }

    ostra::AwardManager* awardManager = nullptr;
};

// ---- what may be offered ------------------------------------------------------------------

TEST_F(AwardTest, AnAwardCanBeTakenOneTimeMoreThanItsLimit) {
    for (int maxGetNum : {0, 1, 2, 5}) {
        SCOPED_TRACE(maxGetNum);
        // Award 2 has a limit far out of reach and shows that using up award 1 does not affect the
        // others.
        UseAwards({{1, AwardType::AT_Speed, 0.1f, maxGetNum}, {2, AwardType::AT_Attack, 0.1f, 99}});
        int taken = 0;
        // The bound of 20 only keeps the loop from running forever if the limit were ignored; the
        // largest case needs 6 takes.
        while (Offerable(1) && taken < 20) {
            awardManager->RoleObtainAward(1, 0.1f, nullptr);
            ++taken;
        }
        // With a limit of 2 the award is offered at counts 0, 1 and 2 and refused at 3, which
        // makes three takes.
        EXPECT_EQ(taken, maxGetNum + 1);
        EXPECT_EQ(awardManager->GetAwardCount(1), maxGetNum + 1);
        EXPECT_TRUE(Offerable(2));
        awardManager->InitAwardInfo();
        EXPECT_TRUE(Offerable(1)) << "a new battle counts from 0";
    }
}

TEST_F(AwardTest, OwnWeaponAwardsAreOfferedOnlyForCarriedWeapons) {
    struct Case {
        const char* what;
        std::vector<BulletType> carried;
        std::set<int> offered;
    } cases[] = {
        {"no weapon: none", {}, {}},
        {"a weapon of one award's list", {BulletType::Fireball}, {1001}},
        {"a weapon of both lists", {BulletType::Arrow}, {1001, 1002}},
        {"a weapon of neither", {BulletType::Poison}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Role().LockAllBullet();
        // Weapons are added before UseAwards(), since the pools are read below without another
        // refresh.
        for (BulletType k : c.carried) Carry(k);
        // Weapon 9 is in both lists and is the Arrow, which is why that case expects both awards.
        // Fireball is 5 and appears only in the first list.
        UseAwards({{1001, AwardType::AT_OwnBulletAttack, 0.5f, 3, {3, 5, 9}, {10, 20, 30}},
                   {1002, AwardType::AT_OwnBulletCD, 0.5f, 3, {9, 12}, {5, 5}}});
        const std::vector<int> own = Ids(awardManager->_ownWeaponPool);
        EXPECT_EQ(std::set<int>(own.begin(), own.end()), c.offered);
        // Own-weapon awards must never land in the general pool, not even when the hero carries
        // none of their weapons.
        EXPECT_TRUE(awardManager->_awardPool.empty());
    }
}

TEST_F(AwardTest, TheWeaponAwardNeedsAnOwnedHeroWithThatWeaponNotYetCarried) {
    // The Warrior (owned from the start) begins with SwordSlash (4), the Mage with Fireball (5).
    struct Case {
        const char* what;
        int weapon;
        bool ownMage, carry;
        bool offered;
    } cases[] = {
        {"owned hero's weapon, not carried", 4, false, false, true},
        {"owned hero's weapon, carried", 4, false, true, false},
        {"no owned hero starts with it", 5, false, false, false},
        {"its hero bought", 5, true, false, true},
        {"its hero bought, weapon carried", 5, true, true, false},
        {"a value that is no weapon", 4000000, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts ownership back to the Warrior alone, so a Mage bought in an earlier case does not
        // carry over.
        Slot().PlayerOwn = {{1, 1}};
        if (c.ownMage) Slot().AddRole(2);
        Role().LockAllBullet();
        if (c.carry) Carry(static_cast<BulletType>(c.weapon));
        // The added 0.7 shows that the record's value is cut to a whole weapon number. 4.7 must
        // mean weapon 4; rounding would make it 5, which no owned hero starts with in the first
        // case, and the award would be refused.
        UseAwards({{104, AwardType::AT_BulletObtain, static_cast<float>(c.weapon) + 0.7f}});
        // The direct question and the pool must agree, so the rule is checked through both.
        EXPECT_EQ(awardManager->CanObtainAward(104), c.offered);
        EXPECT_EQ(Offerable(104), c.offered);
    }
}

// ---- the draw -----------------------------------------------------------------------------

TEST_F(AwardTest, OffersHoldDifferentAwardsAndAreShortWhenTooFewCanBeOffered) {
    // The expected size is the smaller of 3 and the sum of both pools. One general and two
    // own-weapon awards must always give 3, so a slot whose pool has run dry is filled from the
    // other one.
    struct Case {
        const char* what;
        int general, own;  // offerable awards in each pool
        size_t size;
    } cases[] = {
        {"plenty of both", 6, 6, 3},      {"general only", 5, 0, 3}, {"own-weapon only", 0, 5, 3},
        {"two general, no own", 2, 0, 2}, {"one of each", 1, 1, 2},  {"two own, one general", 1, 2, 3},
        {"nothing to offer", 0, 0, 0},
    };
    // Once is enough: UseAwards() resets the awards but not the carried weapons. The own-weapon
    // rows below list 5, the Fireball.
    Carry(BulletType::Fireball);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<AwardRow> rows;
        for (int i = 0; i < c.general; ++i) rows.push_back({1 + i, AwardType::AT_Speed, 0.1f, 9});
        for (int i = 0; i < c.own; ++i)
            rows.push_back({1000 + i, AwardType::AT_OwnBulletCD, 0.5f, 9, {5}, {8}});
        UseAwards(rows);
        // Many seeds, because the size and the absence of repeats must hold however the draw
        // falls. Drawing takes nothing, so the counts stay at 0 between seeds.
        for (uint64_t seed = 1; seed <= 25; ++seed) {
            engine::Random::InitState(seed);
            LogCapture log;
            const std::vector<int> offer = Ids(awardManager->GetRandomAwardInfo(3));
            EXPECT_EQ(offer.size(), c.size);
            EXPECT_EQ(std::set<int>(offer.begin(), offer.end()).size(), offer.size()) << "no award twice";
            // One warning per short offer, not per empty slot: with nothing to offer three slots
            // stay empty, and still one line is expected.
            EXPECT_EQ(log.Count(LogLevel::Warning, "awards can be offered"), c.size < 3 ? 1 : 0);
        }
    }
}

TEST_F(AwardTest, WithoutOwnWeaponAwardsEverySlotComesFromTheGeneralPool) {
    // Own-weapon awards exist but the hero carries none of their weapons.
    UseAwards({{1, AwardType::AT_Speed, 0.1f, 9},
               {2, AwardType::AT_Attack, 0.1f, 9},
               {3, AwardType::AT_CD, 0.1f, 9},
               {1001, AwardType::AT_OwnBulletCD, 0.5f, 9, {5}, {8}}});
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        const std::vector<int> offer = Ids(awardManager->GetRandomAwardInfo(3));
        // Three slots and exactly three general awards leave a single possible set. If a slot were
        // lost to the empty own-weapon pool, one of the ids would be absent.
        EXPECT_EQ(std::set<int>(offer.begin(), offer.end()), (std::set<int>{1, 2, 3}));
    }
}

TEST_F(AwardTest, OwnWeaponAwardsTakeAboutHalfTheSlots) {
    Carry(BulletType::Fireball);
    std::vector<AwardRow> rows;
    // Ten awards in each pool are more than one offer can use up, so neither runs dry and the
    // share reflects only how slots choose their pool.
    for (int i = 0; i < 10; ++i) rows.push_back({1 + i, AwardType::AT_Speed, 0.1f, 9});
    for (int i = 0; i < 10; ++i) rows.push_back({1000 + i, AwardType::AT_OwnBulletCD, 0.5f, 9, {5}, {8}});
    UseAwards(rows);
    int own = 0;
    for (int draw = 0; draw < 200; ++draw)
        for (const ostra::AwardInfo* a : awardManager->GetRandomAwardInfo(3)) own += a->id() >= 1000;
    // 200 offers of 3 make 600 slots, so an even split is 300. The bounds allow 40 to 60 percent;
    // with independent even picks the standard deviation is about 12, so chance alone will hardly
    // ever leave them.
    EXPECT_GT(own, 240);
    EXPECT_LT(own, 360);
}

// ---- what awards do -----------------------------------------------------------------------

TEST_F(AwardTest, HeroAwardsChangeTheirRateAndWholeAmountsTruncate) {
    // Expected changes, not final values. Fields left at their defaults are checked too: a speed
    // award must also leave hit points and projectile count alone. The rate is a pointer to
    // member, so one loop can read whichever field the case names; null means no rate is checked.
    // Whole amounts are cut toward zero: 30.9 heals 30, and -0.9 heals 0 where rounding down would
    // take a point away.
    struct Case {
        const char* what;
        AwardType type;
        float value;
        int hp = 0, trackCount = 0;
        float ostra::RoleData::*rate = nullptr;
        float rateGain = 0;
    } cases[] = {
        {"heal 30.9 heals 30", AwardType::AT_HP, 30.9f, 30},
        {"heal -0.9 heals 0", AwardType::AT_HP, -0.9f, 0},
        {"heal is capped at the maximum", AwardType::AT_HP, 5000, 50},
        {"one projectile more from 1.9", AwardType::AT_BulletTrackCount, 1.9f, 0, 1},
        {"max hit points rate", AwardType::AT_HPMax, 0.1f, 0, 0, &ostra::RoleData::hpRate, 0.1f},
        {"damage rate", AwardType::AT_Attack, 0.2f, 0, 0, &ostra::RoleData::bDamageRate, 0.2f},
        {"speed rate", AwardType::AT_Speed, 0.08f, 0, 0, &ostra::RoleData::speedRate, 0.08f},
        {"interval reduction", AwardType::AT_CD, 0.05f, 0, 0, &ostra::RoleData::bCdRate, 0.05f},
        {"regeneration", AwardType::AT_Recover, 1, 0, 0, &ostra::RoleData::recoverRate, 1},
        {"coin rate", AwardType::AT_PickRate, 0.1f, 0, 0, &ostra::RoleData::pickRate, 0.1f},
        {"experience rate", AwardType::AT_ExpRate, 0.1f, 0, 0, &ostra::RoleData::expRate, 0.1f},
        {"attraction reach", AwardType::AT_AppealRange, 0.5f, 0, 0, &ostra::RoleData::appealRadius, 0.5f},
        {"projectile size", AwardType::AT_BulletRange, 0.1f, 0, 0, &ostra::RoleData::bScaleRate, 0.1f},
        {"projectile lifetime", AwardType::AT_BulletDuration, 0.15f, 0, 0, &ostra::RoleData::bDurationRate,
         0.15f},
        {"projectile speed", AwardType::AT_BulletSpeed, 0.1f, 0, 0, &ostra::RoleData::bSpeedRate, 0.1f},
        {"the end marker does nothing", AwardType::AT_MaxNum, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseAwards({{7, c.type, c.value, 9}});
        // Set again for each case, because earlier ones heal or raise the maximum. Starting at 50
        // of 100 leaves room for exactly 50, which is what the heal of 5000 is capped to.
        Role().hpMax = 100;
        Role().hpRate = 0;
        Role().hp = 50;
        // The hero is shared by the cases and keeps what earlier ones gave, so these fields are
        // compared by difference.
        const int track = Role().bTrackCount;
        const float before = c.rate ? Role().*c.rate : 0;
        awardManager->RoleObtainAward(7, c.value, nullptr);
        // Current hit points are not checked for the award that raises the maximum; the other
        // cases must leave them at 50 plus the expected heal.
        if (c.type != AwardType::AT_HPMax) {
            EXPECT_EQ(Role().hp, 50 + c.hp);
        }
        EXPECT_EQ(Role().bTrackCount - track, c.trackCount);
        if (c.rate) {
            EXPECT_FLOAT_EQ(Role().*c.rate - before, c.rateGain);
        }
        // The count restarts with UseAwards() in each case. Even the end marker, which changes
        // nothing, is counted as taken.
        EXPECT_EQ(awardManager->GetAwardCount(7), 1);
    }
}

TEST_F(AwardTest, OwnWeaponAwardsChangeTheChosenWeaponAndTrackCountDependsOnTheKind) {
    // The track-count award acts on a different field depending on the weapon: the chain lightning
    // gains hurtCount, the others trackCountAdd. Both are checked in each case, so a gain in the
    // wrong field fails. 1.9 counts as 1.
    struct Case {
        const char* what;
        AwardType type;
        BulletType kind;
        float value;
        float ostra::BulletObject::*rate = nullptr;
        int hurtCount = 0, trackCountAdd = 0;
    } cases[] = {
        {"a longer chain for the chain lightning", AwardType::AT_OwnBulletTrackCount, BulletType::FlashChain,
         1.9f, nullptr, 1, 0},
        {"one arrow more per volley", AwardType::AT_OwnBulletTrackCount, BulletType::Arrow, 1, nullptr, 0, 1},
        {"two fireballs more", AwardType::AT_OwnBulletTrackCount, BulletType::Fireball, 2, nullptr, 0, 2},
        {"interval", AwardType::AT_OwnBulletCD, BulletType::Arrow, 0.08f, &ostra::BulletObject::cdRate},
        {"size", AwardType::AT_OwnBulletRange, BulletType::Arrow, 0.15f, &ostra::BulletObject::scaleRate},
        {"lifetime", AwardType::AT_OwnBulletDuration, BulletType::Arrow, 0.2f,
         &ostra::BulletObject::durationRate},
        {"speed", AwardType::AT_OwnBulletSpeed, BulletType::Arrow, 0.15f, &ostra::BulletObject::speedRate},
        {"damage", AwardType::AT_OwnBulletAttack, BulletType::FlashChain, 0.2f,
         &ostra::BulletObject::damageRate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the previous case's weapons, so both start out new, at level 1 and with rates of
        // 0.
        Role().LockAllBullet();
        ostra::BulletObject* weapon = Carry(c.kind);
        // A bystander that must come out of the award unchanged.
        ostra::BulletObject* other = Carry(BulletType::Poison);
        // The record says 0.5 and no case passes that amount, so the checks below show that the
        // value handed to RoleObtainAward() is applied, not the record's.
        UseAwards({{1001, c.type, 0.5f, 9, {static_cast<int>(c.kind)}, {10}}});
        const int hurt = weapon->hurtCount, track = weapon->trackCountAdd;
        awardManager->RoleObtainAward(1001, c.value, weapon);
        EXPECT_EQ(weapon->hurtCount - hurt, c.hurtCount);
        EXPECT_EQ(weapon->trackCountAdd - track, c.trackCountAdd);
        if (c.rate) {
            // Compared with the value itself and not a difference, which works because the weapon
            // was just created.
            EXPECT_FLOAT_EQ(weapon->*c.rate, c.value);
        }
        for (float ostra::BulletObject::*r :
             {&ostra::BulletObject::cdRate, &ostra::BulletObject::scaleRate,
              &ostra::BulletObject::durationRate, &ostra::BulletObject::speedRate,
              &ostra::BulletObject::damageRate})
            EXPECT_EQ(other->*r, 0.0f) << "the other weapon is untouched";
        EXPECT_EQ(awardManager->GetAwardCount(1001), 1);
        EXPECT_EQ(weapon->Level(), 2) << "an award for the weapon is one level more";
        EXPECT_EQ(other->Level(), 1);
    }
}

TEST_F(AwardTest, AnOwnWeaponAwardWithoutAWeaponChangesNothingButCounts) {
    UseAwards({{1001, AwardType::AT_OwnBulletAttack, 0.5f, 0, {5}, {20}}});
    // Kept to show that a damage award without a weapon does not fall back to the hero's own
    // damage rate.
    const float damage = Role().bDamageRate;
    LogCapture log;
    awardManager->RoleObtainAward(1001, 0.2f, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "improves a weapon but none was given"), 1);
    EXPECT_EQ(Role().bDamageRate, damage);
    EXPECT_EQ(awardManager->GetAwardCount(1001), 1);
    // The award's weapon is carried now, so the spent limit is the only thing left that can refuse
    // it.
    Carry(BulletType::Fireball);
    EXPECT_FALSE(Offerable(1001)) << "its one take is used up";
}

TEST_F(AwardTest, TheWeaponAwardGivesTheRecordsWeaponThroughTheHeroAndNothingWithoutOne) {
    // The record's 5 means the Fireball. The calls below pass 123 instead, to show that this kind
    // of award goes by its record, unlike the weapon improvements.
    UseAwards({{105, AwardType::AT_BulletObtain, 5, 0}});
    {
        SCOPED_TRACE("no hero object");
        // Removes the hero object only; the hero's data is still there and is read below. The
        // order of the two blocks matters, since the second builds the hero again.
        role->DestroyRole();
        LogCapture log;
        awardManager->RoleObtainAward(105, 123, nullptr);
        EXPECT_EQ(log.Count(LogLevel::Warning, "there is no hero"), 1);
        EXPECT_FALSE(Role().GetBullet(BulletType::Fireball));
        EXPECT_EQ(awardManager->GetAwardCount(105), 0) << "not given, so not taken";
    }
    {
        SCOPED_TRACE("a hero with its upkeep");
        role->LoadRole(ostra::RoleType::Warrior);
        // The weapon is handed out through this component, so it must be on the hero before the
        // award is taken. Both the hero's data and the component must know the weapon afterwards.
        auto* logic = role->hero->AddComponent<ostra::RoleLogic>();
        awardManager->RoleObtainAward(105, 123, nullptr);
        EXPECT_TRUE(Role().GetBullet(BulletType::Fireball)) << "the record's weapon, not the value passed";
        EXPECT_TRUE(logic->GetBulletInfo(BulletType::Fireball));
        EXPECT_EQ(awardManager->GetAwardCount(105), 1);
        EXPECT_FALSE(Offerable(105)) << "a carried weapon is not offered again";
    }
}

TEST_F(AwardTest, TheShippedAwardsAllResolveAndAFreshHeroIsOfferedThree) {
    // Reads the table as shipped; UseAwards() is not called in this test.
    awardManager->InitAwardInfo();
    EXPECT_EQ(awardManager->_awardInfos.size(), awardManager->_awardState.size());
    // Loads the image of each award, so a misspelt or missing sprite is reported with its award
    // id.
    for (const ostra::AwardInfo* a : awardManager->_awardInfos)
        EXPECT_TRUE(ostra::OrvResManager::Instance()->LoadSprite(a->image())) << a->id() << " " << a->image();
    // The Warrior's starting weapon stands in for a fresh hero, whose offers may then include
    // awards for it.
    Carry(BulletType::SwordSlash);
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        engine::Random::InitState(seed);
        // Nothing is taken between draws, so each seed must fill all three slots from the same
        // starting state.
        EXPECT_EQ(awardManager->GetRandomAwardInfo(3).size(), 3u);
    }
}

}  // namespace
