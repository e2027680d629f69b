// Checks the shipped tables under assets/Data/ for every reference the game code follows, so
// that a data mistake fails here instead of in a battle. Each failure names the table, the
// record and the column at fault.

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/data/AwardTemplate.h"
#include "game/data/BulletTemplate.h"
#include "game/data/FallItemTemplate.h"
#include "game/data/MonsterCreateNodeTemplate.h"
#include "game/data/MonsterTemplate.h"
#include "game/data/OstraLevelTemplate.h"
#include "game/data/OstraStringTemplate.h"
#include "game/data/RoleLevelUpTemplate.h"
#include "game/data/RoleStarTemplate.h"
#include "game/data/RoleTemplate.h"
#include "game/data/TemplateMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace ostra;

// Values the code fixes (hero kinds, weapon kinds, award types, text ids, stage count).
constexpr int kRoleTypeCount = 10;
constexpr int kHeroWeaponFirst = 1;  // Point
constexpr int kHeroWeaponLast = 13;  // DevilFire
constexpr int kFearEddy = 11;
constexpr int kFlashChain = 12;
// The weapon monsters fire, outside the hero range of 1 to 13.
constexpr int kMonsterPoint = 1000;
constexpr int kStageCount = 20;
// Monster ids from here on are bosses, smaller ones ordinary monsters. The same number also
// divides the award ids below, but in a different table, so the two can change separately.
constexpr int kFirstBossId = 1000;
// Award ids from here on improve a weapon the hero owns; smaller ids are general awards. Types 0
// to 13 belong to the general half and 14 to 19 to the other.
constexpr int kOwnAwardFirstId = 1000;
constexpr int kAwardBulletObtain = 13;
constexpr int kAwardCd = 4;
constexpr int kAwardOwnCd = 14;
constexpr int kAwardOwnFirst = 14;
constexpr int kAwardOwnLast = 19;
constexpr int kMinLevelRecords = 60;
constexpr int kDrawWonText = 1001;
const std::vector<int> kEndlessMonsters = {3, 8, 13, 18, 23, 28, 33, 38, 43, 48, 53, 58, 101};
// The level run's tests accept only these two as endless bosses, so a change to them has to be
// made in both places.
const std::vector<int> kEndlessBosses = {2003, 2008};

// At("RoleTemplate", 3, "baseHp") gives "RoleTemplate record 3 column baseHp". The views are
// turned into strings first because a string and a string_view cannot simply be added.
std::string At(std::string_view table, int id, std::string_view column) {
    return std::string(table) + " record " + std::to_string(id) + " column " + std::string(column);
}

// Checks the range only; whether the weapon has a record is tested separately where it matters.
// The monsters' weapon 1000 gives false.
bool IsHeroWeapon(int kind) { return kind >= kHeroWeaponFirst && kind <= kHeroWeaponLast; }

// The ten tables as the game loads them (the table manager's folder loader), once for the
// whole program. A table missing here means its file did not load; `loadErrors` says why.
struct Shipped {
    // Members are initialised in the order they are declared, whatever the constructor's list
    // says. The map and the two lists must stay above folderLoaded and the references, whose
    // initialisers already write to them.
    TemplateMap temps;
    std::vector<std::string> loadErrors;
    std::vector<std::string> missing;
    bool folderLoaded = false;

    // These refer to tables held by the map above, so they are valid only as long as this object
    // lives.
    RoleTemplate& roles;
    RoleStarTemplate& stars;
    RoleLevelUpTemplate& levelUps;
    BulletTemplate& bullets;
    AwardTemplate& awards;
    OstraLevelTemplate& levels;
    MonsterCreateNodeTemplate& nodes;
    MonsterTemplate& monsters;
    FallItemTemplate& drops;
    OstraStringTemplate& texts;

    Shipped()
        : folderLoaded(LoadWithLog()),
          roles(Loaded<RoleTemplate>()),
          stars(Loaded<RoleStarTemplate>()),
          levelUps(Loaded<RoleLevelUpTemplate>()),
          bullets(Loaded<BulletTemplate>()),
          awards(Loaded<AwardTemplate>()),
          levels(Loaded<OstraLevelTemplate>()),
          nodes(Loaded<MonsterCreateNodeTemplate>()),
          monsters(Loaded<MonsterTemplate>()),
          drops(Loaded<FallItemTemplate>()),
          texts(Loaded<OstraStringTemplate>()) {}

    // Runs while the object is still being built, as the initialiser of folderLoaded. The error
    // lines are copied out because the capture ends with this function.
    bool LoadWithLog() {
        engine::LogCapture log;
        const bool ok = temps.LoadFolder("Data");
        loadErrors = log.Lines(engine::LogLevel::Error);
        return ok;
    }

    // The loaded table, or an empty stand-in (recorded in `missing`) so that the suite can
    // report the fault instead of crashing.
    template <class T>
    T& Loaded() {
        if (T* t = temps.TryGet<T>()) return *t;
        missing.emplace_back(T::TableName);
        auto stand_in = std::make_unique<T>();
        // Taken before ownership moves to the map. Moving the unique_ptr does not move the table,
        // so the reference stays good.
        T& ref = *stand_in;
        temps.Add(std::move(stand_in));
        return ref;
    }

    // The record type follows from the member function passed in. The result holds pointers to the
    // table's records, not copies, so it must not outlive the table.
    template <class R, class Table>
    static std::vector<const R*> All(Table& table, int (Table::*items)(std::vector<const R*>&)) {
        std::vector<const R*> out;
        (table.*items)(out);
        return out;
    }
    std::vector<const TRoleInfo*> AllRoles() { return All(roles, &RoleTemplate::GetTRoleInfoItems); }
    std::vector<const TRoleStarInfo*> AllStars() {
        return All(stars, &RoleStarTemplate::GetTRoleStarInfoItems);
    }
    std::vector<const RoleLevelUpInfo*> AllLevelUps() {
        return All(levelUps, &RoleLevelUpTemplate::GetRoleLevelUpInfoItems);
    }
    std::vector<const TBulletInfo*> AllBullets() {
        return All(bullets, &BulletTemplate::GetTBulletInfoItems);
    }
    std::vector<const AwardInfo*> AllAwards() { return All(awards, &AwardTemplate::GetAwardInfoItems); }
    std::vector<const LevelInfo*> AllLevels() { return All(levels, &OstraLevelTemplate::GetLevelInfoItems); }
    std::vector<const MonsterCreateNodeInfo*> AllNodes() {
        return All(nodes, &MonsterCreateNodeTemplate::GetMonsterCreateNodeInfoItems);
    }
    std::vector<const MonsterInfo*> AllMonsters() {
        return All(monsters, &MonsterTemplate::GetMonsterInfoItems);
    }
    std::vector<const FallItemInfo*> AllDrops() {
        return All(drops, &FallItemTemplate::GetFallItemInfoItems);
    }
    std::vector<const TStrInfo*> AllTexts() { return All(texts, &OstraStringTemplate::GetTStrInfoItems); }

    // The highest level a hero can reach: the first level without a level-up record.
    int MaxLevel() {
        // Starts at 1, so record 0 plays no part. Records 1 to 60 give 61, and a gap at 30 gives
        // 30 whatever comes after it.
        int level = 1;
        while (levelUps.GetRoleLevelUpInfo(level) != nullptr) ++level;
        return level;
    }
};

class ContentConsistencyTest : public ::testing::Test {
protected:
    // Loaded once and shared by the tests of this suite, so a test must not change the tables.
    static void SetUpTestSuite() { data_ = std::make_unique<Shipped>(); }
    static void TearDownTestSuite() {
        data_.reset();
        // Cached assets must go before the engine's object registry does at exit.
        engine::Resources::UnloadAll();
    }

    void SetUp() override {
        ASSERT_TRUE(data_->folderLoaded && data_->missing.empty())
            << "tables that did not load: " << ::testing::PrintToString(data_->missing)
            << "; errors: " << ::testing::PrintToString(data_->loadErrors);
    }

    Shipped& D() { return *data_; }

    // Does not stop the test, so a caller that goes on to use the text has to handle a missing one
    // itself.
    void ExpectText(int id, std::string_view where) {
        const TStrInfo* t = D().texts.GetTStrInfo(id);
        EXPECT_NE(t, nullptr) << where << ": text id " << id << " is not in OstraStringTemplate";
    }

    // Static because the test framework builds a new fixture object for each test.
    static std::unique_ptr<Shipped> data_;
};

std::unique_ptr<Shipped> ContentConsistencyTest::data_;

TEST_F(ContentConsistencyTest, DataFolderHoldsExactlyOneFilePerTableClass) {
    // The table manager resolves every asset under Data/ to a table class by its name; a stray
    // file fails the loading of the whole game scene.
    std::set<std::string> expected = {"Data/AwardTemplate",       "Data/BulletTemplate",
                                      "Data/FallItemTemplate",    "Data/MonsterCreateNodeTemplate",
                                      "Data/MonsterTemplate",     "Data/OstraLevelTemplate",
                                      "Data/OstraStringTemplate", "Data/RoleLevelUpTemplate",
                                      "Data/RoleStarTemplate",    "Data/RoleTemplate"};
    std::vector<std::string> found = engine::Resources::AssetPathsIn("Data");
    EXPECT_EQ(std::set<std::string>(found.begin(), found.end()), expected);
    // The set above swallows duplicates, so a table listed twice shows only in the count.
    EXPECT_EQ(found.size(), expected.size()) << "a table is there twice under different file names";
}

TEST_F(ContentConsistencyTest, EveryHeroKindHasARecordAndAStartingWeaponItCanFire) {
    for (int kind = 1; kind <= kRoleTypeCount; ++kind) {
        const TRoleInfo* r = D().roles.GetTRoleInfo(kind);
        // Fatal, because the checks below read the record.
        ASSERT_NE(r, nullptr) << "RoleTemplate has no record for hero kind " << kind;
        EXPECT_TRUE(IsHeroWeapon(r->bulletType())) << At("RoleTemplate", kind, "bulletType") << " = "
                                                   << r->bulletType() << " is not a hero weapon kind";
        EXPECT_NE(D().bullets.GetTBulletInfo(r->bulletType()), nullptr)
            << At("RoleTemplate", kind, "bulletType") << " names weapon " << r->bulletType()
            << " that BulletTemplate lacks";
        EXPECT_GT(r->baseHp(), 0) << At("RoleTemplate", kind, "baseHp");
        EXPECT_GT(r->baseSpeed(), 0) << At("RoleTemplate", kind, "baseSpeed");
        EXPECT_GT(r->pickRadius(), 0.f) << At("RoleTemplate", kind, "pickRadius");
        EXPECT_FALSE(r->name().empty())
            << At("RoleTemplate", kind, "name") << " (shown in the shop's draw tip)";
    }
    // Talents of these kinds improve one named weapon; they need to start with it.
    const std::map<int, int> talentWeapon = {{3, 6}, {4, 7}, {6, 9}, {7, 10}, {8, 11}, {9, 12}, {10, 13}};
    // In these pairs the weapon is the hero kind plus 3. Kinds 1, 2 and 5 are not listed and may
    // start with any hero weapon.
    for (auto [kind, weapon] : talentWeapon) {
        const TRoleInfo* r = D().roles.GetTRoleInfo(kind);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->bulletType(), weapon)
            << At("RoleTemplate", kind, "bulletType") << ": the hero's talent works on weapon " << weapon;
    }
    // The opposite direction: the first loop finds missing heroes, this one finds records beyond
    // them, such as an id 11.
    for (const TRoleInfo* r : D().AllRoles())
        EXPECT_TRUE(r->id() >= 1 && r->id() <= kRoleTypeCount)
            << "RoleTemplate record " << r->id()
            << " is no hero kind: the shop would offer a hero nobody can load";
}

TEST_F(ContentConsistencyTest, EveryHeroKindHasOneStarRecordPerStarCount) {
    std::map<std::pair<int, int>, int> count;
    for (const TRoleStarInfo* s : D().AllStars()) {
        EXPECT_NE(D().roles.GetTRoleInfo(s->roleType()), nullptr)
            << At("RoleStarTemplate", s->id(), "roleType") << " = " << s->roleType() << " is no hero";
        EXPECT_TRUE(s->starNum() >= 1 && s->starNum() <= 5) << At("RoleStarTemplate", s->id(), "starNum");
        // A record with a star count out of range is counted too, but the loop below never asks
        // for it; the check above has already reported it.
        count[{s->roleType(), s->starNum()}] += 1;
    }
    // Walks the 50 combinations of hero and star. A combination without a record is created with
    // count 0 by the lookup and fails. The extra brackets around the lookup are needed because the
    // macro would split its argument at the comma inside the braces.
    for (int kind = 1; kind <= kRoleTypeCount; ++kind)
        for (int star = 1; star <= 5; ++star)
            EXPECT_EQ((count[{kind, star}]), 1)
                << "RoleStarTemplate: hero " << kind << " star " << star
                << " needs exactly one record (none leaves the hero without bonuses, two hide one)";
}

TEST_F(ContentConsistencyTest, ExperienceCurveIsCumulativeAndCoversSixtyLevels) {
    const int maxLevel = D().MaxLevel();
    // Levels 1 to 60 need a record. With all of them the cap is 61 and passes; without record 60
    // it is 60 and fails.
    EXPECT_GT(maxLevel, kMinLevelRecords) << "RoleLevelUpTemplate: levelling stops at level " << maxLevel;
    // Starting from 0 means that record 1 must ask for some experience.
    int previous = 0;
    for (const RoleLevelUpInfo* r : D().AllLevelUps()) {
        if (r->id() == 0) {
            // Only the experience bar reads record 0, as the start of level 1.
            EXPECT_EQ(r->needExp(), 0) << At("RoleLevelUpTemplate", 0, "needExp");
            EXPECT_EQ(r->level(), 1) << At("RoleLevelUpTemplate", 0, "level");
            continue;
        }
        EXPECT_GE(r->id(), 1) << "RoleLevelUpTemplate record " << r->id() << " is no level";
        // With records 1 to 30 and 32 the cap is 31, so record 32 can never be used and fails
        // here.
        EXPECT_LT(r->id(), maxLevel) << "RoleLevelUpTemplate record " << r->id() << " lies beyond a gap";
        // Record n leads from level n to level n + 1, so record 5 must name level 6.
        EXPECT_EQ(r->level(), r->id() + 1) << At("RoleLevelUpTemplate", r->id(), "level");
        EXPECT_GT(r->needExp(), previous) << At("RoleLevelUpTemplate", r->id(), "needExp")
                                          << " must exceed the level before (it is cumulative)";
        previous = r->needExp();
    }
}

TEST_F(ContentConsistencyTest, EveryWeaponKindHasAUsableRecord) {
    // The thirteen hero weapons and the monsters' own, which get the same checks.
    std::vector<int> kinds;
    for (int k = kHeroWeaponFirst; k <= kHeroWeaponLast; ++k) kinds.push_back(k);
    kinds.push_back(kMonsterPoint);
    for (int kind : kinds) {
        const TBulletInfo* b = D().bullets.GetTBulletInfo(kind);
        ASSERT_NE(b, nullptr) << "BulletTemplate has no record for weapon kind " << kind;
        ExpectText(b->name(), At("BulletTemplate", kind, "name"));
        EXPECT_TRUE(b->hurtType() == 1 || b->hurtType() == 2) << At("BulletTemplate", kind, "hurtType");
        EXPECT_TRUE(b->buffType() == 0 || b->buffType() == 1) << At("BulletTemplate", kind, "buffType");
        // Zero is allowed for a hero weapon at this point; the monsters' weapon must be above zero
        // and is checked after the loop.
        EXPECT_GE(b->spawnCd(), 0.f) << At("BulletTemplate", kind, "spawnCd");
        EXPECT_GE(b->trackCount(), 1) << At("BulletTemplate", kind, "trackCount");
        EXPECT_GT(b->damage(), 0.f) << At("BulletTemplate", kind, "damage");
        EXPECT_GT(b->scale(), 0) << At("BulletTemplate", kind, "scale");
        EXPECT_GE(b->spawnOnceTime(), 0.f) << At("BulletTemplate", kind, "spawnOnceTime");
        if (b->hurtType() == 2) {
            EXPECT_GT(b->hurtCd(), 0.f) << At("BulletTemplate", kind, "hurtCd")
                                        << ": an interval weapon would hurt on every physics step";
        }
    }
    // Monsters fire on a repeating timer of this interval.
    EXPECT_GT(D().bullets.GetTBulletInfo(kMonsterPoint)->spawnCd(), 0.f)
        << At("BulletTemplate", kMonsterPoint, "spawnCd");
    // The eddy is launched before its weapon is registered and has no way back to its pool.
    EXPECT_LE(D().bullets.GetTBulletInfo(kFearEddy)->duration(), 0.f)
        << At("BulletTemplate", kFearEddy, "duration");
    // A chain launched with no monster about ends only by its lifetime.
    EXPECT_GT(D().bullets.GetTBulletInfo(kFlashChain)->duration(), 0.f)
        << At("BulletTemplate", kFlashChain, "duration");
    // A limit of zero would leave the chain without a single hit.
    EXPECT_GT(D().bullets.GetTBulletInfo(kFlashChain)->hurtCount(), 0)
        << At("BulletTemplate", kFlashChain, "hurtCount");
}

TEST_F(ContentConsistencyTest, AwardsCoverEveryTypeAndNameOnlyExistingWeaponsAndTexts) {
    // Gathered in the loop and compared afterwards, because whether a type or a weapon is covered
    // can be told only once the whole table has been read.
    std::set<int> generalTypes, ownTypes, obtainable;
    for (const AwardInfo* a : D().AllAwards()) {
        // The id decides which half an award belongs to. The type is then checked against that
        // half, so an award of type 14 with a small id fails.
        const bool own = a->id() >= kOwnAwardFirstId;
        ExpectText(a->desc(), At("AwardTemplate", a->id(), "desc"));
        const TStrInfo* desc = D().texts.GetTStrInfo(a->desc());
        // Both languages are joined so that one search covers them; a plain award must have a
        // brace in neither. A missing text was reported above and becomes an empty string here,
        // which avoids reading through null.
        const std::string format = desc ? desc->strchinese() + desc->strenglish() : "";
        if (own) {
            ownTypes.insert(a->type());
            EXPECT_TRUE(a->type() >= kAwardOwnFirst && a->type() <= kAwardOwnLast)
                << At("AwardTemplate", a->id(), "type") << ": own-weapon awards need a weapon effect";
            EXPECT_FALSE(a->allowedBullet().empty()) << At("AwardTemplate", a->id(), "allowedBullet");
            // More rates than weapons are accepted, fewer are not, since a weapon would then be
            // without its rate.
            EXPECT_GE(a->bulletRate().size(), a->allowedBullet().size())
                << At("AwardTemplate", a->id(), "bulletRate") << ": one rate per allowed weapon";
            for (int kind : a->allowedBullet())
                EXPECT_TRUE(IsHeroWeapon(kind) && D().bullets.GetTBulletInfo(kind))
                    << At("AwardTemplate", a->id(), "allowedBullet") << " names weapon " << kind;
            for (int rate : a->bulletRate()) EXPECT_GT(rate, 0) << At("AwardTemplate", a->id(), "bulletRate");
            EXPECT_NE(format.find("{1}"), std::string::npos)
                << At("AwardTemplate", a->id(), "desc") << ": the card fills {0} (weapon) and {1} (amount)";
        } else {
            generalTypes.insert(a->type());
            EXPECT_TRUE(a->type() >= 0 && a->type() <= kAwardBulletObtain)
                << At("AwardTemplate", a->id(), "type");
            if (a->type() == kAwardBulletObtain) {
                // For this type the value column holds a weapon kind although it is a decimal
                // number. 6.0 survives the round trip through int; 6.5 becomes 6 and fails the
                // next check.
                const int kind = static_cast<int>(a->value());
                EXPECT_EQ(static_cast<float>(kind), a->value()) << At("AwardTemplate", a->id(), "value");
                EXPECT_TRUE(IsHeroWeapon(kind) && D().bullets.GetTBulletInfo(kind))
                    << At("AwardTemplate", a->id(), "value") << " names weapon " << kind
                    << " that the hero cannot fire";
                obtainable.insert(kind);
                EXPECT_NE(format.find("{0}"), std::string::npos)
                    << At("AwardTemplate", a->id(), "desc") << ": the card fills {0} with the weapon name";
            } else {
                EXPECT_EQ(format.find('{'), std::string::npos)
                    << At("AwardTemplate", a->id(), "desc") << ": plain awards show their text unformatted";
            }
        }
    }
    // One award per type is enough, so this loop and the next look for types that are missing
    // altogether.
    for (int t = 0; t <= kAwardBulletObtain; ++t)
        EXPECT_TRUE(generalTypes.count(t)) << "AwardTemplate: no general award of type " << t;
    for (int t = kAwardOwnFirst; t <= kAwardOwnLast; ++t)
        EXPECT_TRUE(ownTypes.count(t)) << "AwardTemplate: no own-weapon award of type " << t;
    // A hero's starting weapon must also be on offer as an award, whichever hero is played.
    for (const TRoleInfo* r : D().AllRoles())
        EXPECT_TRUE(obtainable.count(r->bulletType()))
            << "AwardTemplate: no weapon award for weapon " << r->bulletType()
            << ", the start weapon of hero " << r->id();
}

TEST_F(ContentConsistencyTest, AwardDrawNeverRunsShortAndNoWeaponStopsFiring) {
    // Every level-up draws three awards: three general ones must last to the level cap.
    const int levelUps = D().MaxLevel() - 1;
    // An award can be taken maxGetNum + 1 times. With a level cap of 61 there are 60 level-ups, so
    // an award lasts if its maxGetNum is at least 59. Weapon awards are left out of the count.
    int lasting = 0;
    float heroCd = 0, ownCd = 0;
    for (const AwardInfo* a : D().AllAwards()) {
        if (a->id() < kOwnAwardFirstId && a->type() != kAwardBulletObtain && a->maxGetNum() + 1 >= levelUps)
            ++lasting;
        // The worst case for the firing interval: the award is taken as often as it allows.
        const float times = static_cast<float>(a->maxGetNum() + 1);
        if (a->id() < kOwnAwardFirstId && a->type() == kAwardCd) heroCd += times * a->value();
        if (a->id() >= kOwnAwardFirstId && a->type() == kAwardOwnCd) {
            int rate = 0;
            // The largest rate of any allowed weapon stands for them all, which gives an upper
            // bound without going through the weapons one by one.
            for (int r : a->bulletRate()) rate = std::max(rate, r);
            // A value below 1 marks the rate as a percentage. Two takes at a best rate of 5 then
            // add 2 * 0.05 = 0.10; otherwise the rate is added whole.
            ownCd += times * (a->value() < 1 ? rate / 100.f : static_cast<float>(rate));
        }
    }
    EXPECT_GE(lasting, 3) << "AwardTemplate: fewer than three general awards last " << levelUps
                          << " level-ups";
    // A reduction sum of 1 makes the firing interval 0: the weapon stops.
    float starCd = 0;
    // The star rates are negative when they shorten the interval, so the sign is turned. Only the
    // largest counts, and because it starts at 0 a rate that lengthens the interval is ignored.
    for (const TRoleStarInfo* s : D().AllStars()) starCd = std::max(starCd, -s->cdRate());
    // The limit stays clear of 1 on purpose: even with every reduction taken, more than a fifth of
    // the interval is left.
    EXPECT_LT(starCd + heroCd + ownCd, 0.8f) << "stars (" << starCd << "), AT_CD awards (" << heroCd
                                             << ") and own cd awards (" << ownCd << ") can stop a weapon";
}

TEST_F(ContentConsistencyTest, EveryTextTheCodeNamesExistsInBothLanguages) {
    for (int id = 1; id <= 9; ++id) {
        ExpectText(id, "hero stat line " + std::to_string(id));
        // A missing text has been reported by the line above; the test goes on with the other ids
        // instead of reading through null.
        if (const TStrInfo* t = D().texts.GetTStrInfo(id)) {
            EXPECT_NE(t->strchinese().find("{0}"), std::string::npos)
                << At("OstraStringTemplate", id, "strchinese");
        }
    }
    ExpectText(kDrawWonText, "hero shop draw tip");
    if (const TStrInfo* t = D().texts.GetTStrInfo(kDrawWonText)) {
        EXPECT_NE(t->strchinese().find("{0}"), std::string::npos)
            << At("OstraStringTemplate", kDrawWonText, "strchinese") << ": {0} is the hero's name";
    }
    // Goes through the whole table, so texts that no check names by id are covered as well.
    for (const TStrInfo* t : D().AllTexts()) {
        EXPECT_FALSE(t->strchinese().empty()) << At("OstraStringTemplate", t->id(), "strchinese");
        EXPECT_FALSE(t->strenglish().empty()) << At("OstraStringTemplate", t->id(), "strenglish");
    }
}

TEST_F(ContentConsistencyTest, EveryStageHasItsBossAndAnUnbrokenRunOfCreationNodes) {
    // Collects the ids a stage can get to; further down, node records that are not in it are
    // reported.
    std::set<int> reachable;
    for (int stage = 0; stage < kStageCount; ++stage) {
        const LevelInfo* l = D().levels.GetLevelInfo(stage);
        ASSERT_NE(l, nullptr) << "OstraLevelTemplate has no record for stage id " << stage;
        EXPECT_GT(l->levelTime(), 0) << At("OstraLevelTemplate", stage, "levelTime");
        EXPECT_GE(l->bossId(), kFirstBossId) << At("OstraLevelTemplate", stage, "bossId") << " is no boss id";
        // The boss is looked up by the stage's own column, so the id must be in the boss range and
        // also have a record.
        EXPECT_NE(D().monsters.GetMonsterInfo(l->bossId()), nullptr)
            << At("OstraLevelTemplate", stage, "bossId") << " = " << l->bossId()
            << ": the stage cannot be won";
        // Stage 0 begins at 101 and stage 19 at 2001, the same numbering the level run uses.
        const int first = stage * 100 + 101;
        EXPECT_NE(D().nodes.GetMonsterCreateNodeInfo(first), nullptr)
            << "MonsterCreateNodeTemplate: stage id " << stage << " has no node " << first;
        // Runs to the first missing id. It may continue into the next stage's nodes, which does no
        // harm: those count as reachable anyway and the set keeps an id once.
        for (int id = first; D().nodes.GetMonsterCreateNodeInfo(id); ++id) reachable.insert(id);
    }
    for (const LevelInfo* l : D().AllLevels())
        EXPECT_TRUE(l->id() >= 0 && l->id() < kStageCount)
            << "OstraLevelTemplate record " << l->id() << " is no stage";
    for (const MonsterCreateNodeInfo* n : D().AllNodes()) {
        // If 107 is missing, record 108 fails here although its own columns are in order.
        EXPECT_TRUE(reachable.count(n->id())) << "MonsterCreateNodeTemplate record " << n->id()
                                              << " follows a gap or no stage: it is never used";
        // Strictly less: a node that ends when it starts would have no time to create anything.
        EXPECT_LT(n->startTime(), n->endTime()) << At("MonsterCreateNodeTemplate", n->id(), "endTime");
        EXPECT_GE(n->minSpeed(), 0.f) << At("MonsterCreateNodeTemplate", n->id(), "minSpeed");
        EXPECT_GE(n->maxSpeed(), 0.f) << At("MonsterCreateNodeTemplate", n->id(), "maxSpeed");
        const MonsterInfo* m = D().monsters.GetMonsterInfo(n->monsterId());
        EXPECT_NE(m, nullptr) << At("MonsterCreateNodeTemplate", n->id(), "monsterId") << " = "
                              << n->monsterId();
        EXPECT_LT(n->monsterId(), kFirstBossId)
            << At("MonsterCreateNodeTemplate", n->id(), "monsterId") << ": nodes pool ordinary monsters only";
    }
}

TEST_F(ContentConsistencyTest, MonstersNameExistingDropsSplitsAndTemplates) {
    for (int id : kEndlessMonsters) {
        EXPECT_NE(D().monsters.GetMonsterInfo(id), nullptr) << "MonsterTemplate lacks endless monster " << id;
        // Tests the list in this file, not a table: a boss id does not belong among the ordinary
        // endless monsters.
        EXPECT_LT(id, kFirstBossId);
    }
    for (int id : kEndlessBosses)
        EXPECT_NE(D().monsters.GetMonsterInfo(id), nullptr) << "MonsterTemplate lacks endless boss " << id;

    for (const MonsterInfo* m : D().AllMonsters()) {
        const bool boss = m->id() >= kFirstBossId;
        EXPECT_GT(m->hp(), 0) << At("MonsterTemplate", m->id(), "hp");
        EXPECT_GE(m->speed(), 0.f) << At("MonsterTemplate", m->id(), "speed");
        EXPECT_GE(m->attack(), 0) << At("MonsterTemplate", m->id(), "attack");
        // Ordinary templates are found under Prefab/Monsters/, bosses by their full path.
        const bool fullPath = m->prefabPath().rfind("Prefab/", 0) == 0;
        EXPECT_FALSE(m->prefabPath().empty()) << At("MonsterTemplate", m->id(), "prefabPath");
        // Wrong in both directions: a boss without the full path fails, and so does an ordinary
        // monster that has one.
        EXPECT_EQ(fullPath, boss) << At("MonsterTemplate", m->id(), "prefabPath") << " = " << m->prefabPath()
                                  << (boss ? ": a boss needs its full path"
                                           : ": relative to Prefab/Monsters/");
        // Spare chances are accepted; a drop without a chance is not.
        EXPECT_GE(m->fallProbablity().size(), m->fallItem().size())
            << At("MonsterTemplate", m->id(), "fallProbablity") << ": one chance per drop";
        for (int drop : m->fallItem())
            EXPECT_NE(D().drops.GetFallItemInfo(drop), nullptr)
                << At("MonsterTemplate", m->id(), "fallItem") << " names drop " << drop;
        for (float p : m->fallProbablity())
            EXPECT_TRUE(p >= 0.f && p <= 1.f) << At("MonsterTemplate", m->id(), "fallProbablity");
        // Zero means the monster does not shoot. For other values the record of the monsters'
        // weapon, 1000, is looked up and not the value itself.
        if (m->bulletType() != 0) {
            EXPECT_NE(D().bullets.GetTBulletInfo(kMonsterPoint), nullptr)
                << At("MonsterTemplate", m->id(), "bulletType");
        }
        // What follows concerns only monsters that split, so the rest of the loop body is left out
        // for the others.
        if (m->splitNum() <= 0) continue;
        const MonsterInfo* child = D().monsters.GetMonsterInfo(m->splitMonsterId());
        EXPECT_NE(child, nullptr) << At("MonsterTemplate", m->id(), "splitMonsterId") << " = "
                                  << m->splitMonsterId();
        EXPECT_LT(m->splitMonsterId(), kFirstBossId) << At("MonsterTemplate", m->id(), "splitMonsterId")
                                                     << ": split monsters are pooled, bosses are not";
        // Splitting must end, or one kill floods the battle.
        std::set<int> seen = {m->id()};
        // Follows the chain from child to child. If 1 splits into 2 and 2 into 3, the 3 is new,
        // and the walk ends there if 3 does not split. If 2 splits back into 1, the insert finds 1
        // already there and the loop is reported. A missing child ends the walk.
        for (const MonsterInfo* c = child; c && c->splitNum() > 0;
             c = D().monsters.GetMonsterInfo(c->splitMonsterId())) {
            const bool fresh = seen.insert(c->splitMonsterId()).second;
            EXPECT_TRUE(fresh) << At("MonsterTemplate", m->id(), "splitMonsterId")
                               << ": the split chain loops";
            // Without this a looping chain in the data would keep the test itself running for
            // ever.
            if (!fresh) break;
        }
    }
}

TEST_F(ContentConsistencyTest, DropsGiveExperienceInThreeSizesAndMoney) {
    // A set, so equal values count once: gems worth 1, 1 and 5 are two sizes.
    std::set<int> expValues;
    bool money = false;
    for (const FallItemInfo* d : D().AllDrops()) {
        // Searching backwards from position 0 can match only at the very start, so this asks
        // whether the path begins with the prefix.
        EXPECT_EQ(d->prefabPath().rfind("Prefab/", 0), 0u)
            << At("FallItemTemplate", d->id(), "prefabPath") << " = " << d->prefabPath()
            << " is loaded without prefix";
        EXPECT_GT(d->value(), 0) << At("FallItemTemplate", d->id(), "value");
        // Type 1 is experience; any other type counts as money here.
        if (d->type() == 1)
            expValues.insert(d->value());
        else
            money = true;
    }
    EXPECT_GE(expValues.size(), 3u) << "FallItemTemplate: experience gems need three sizes";
    EXPECT_TRUE(money) << "FallItemTemplate: no money drop";
}

}  // namespace
