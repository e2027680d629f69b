/*
 * Tests the hero roster: stars, money, random draws and starting weapons, together with what
 * reaches the save file. Each test fills a small hero table where it needs one, changes the roster
 * held by DataMng, and compares memory with a second roster loaded from disk. Draws depend on both
 * sides: the table says which heroes exist, and the roster says how many stars each has. Seeds are
 * fixed before draws, and the expected results hold for whichever hero comes up.
 */
#include "PersistFixture.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/data/RoleTemplate.h"
#include "game/data/TemplateManager.h"

#include <limits>
#include <map>
#include <memory>

using engine::LogCapture;
using engine::LogLevel;
using ostra::DataMng;
using ostra::RoleSlotData;

namespace {

// Hero id -> starting weapon kind; the other columns do not matter to the roster.
std::string HeroTableText(const std::map<int, int>& weaponOf) {
    std::string text = R"({"records": [)";
    bool first = true;
    for (const auto& [id, weapon] : weaponOf) {
        // The comma goes before each record but the first, so an empty map still gives valid JSON.
        if (!first) text += ",";
        first = false;
        text += R"({"id": )" + std::to_string(id) +
                R"(, "name": "H", "desc": "", "icon": "", "scale": 1, "baseHp": 100, )" +
                R"("baseDef": 0, "baseSpeed": 100, "recover": 0, "pickRadius": 0.5, "bulletType": )" +
                std::to_string(weapon) + "}";
    }
    return text + "]}";
}

// Adds a running engine and an empty table manager to the storage fixture. The base is set up
// first and torn down last, so the engine and its objects are gone before DataMng is reset and the
// folder removed.
class RosterTest : public PersistTest {
protected:
    void SetUp() override {
        PersistTest::SetUp();
        engine = std::make_unique<engine::Engine>();
        tables = engine::GameObject::Create("Tables")->AddComponent<ostra::TemplateManager>();
        ASSERT_EQ(ostra::TemplateManager::Instance(), tables);
    }
    void TearDown() override {
        engine.reset();
        PersistTest::TearDown();
    }
    /// Replaces the hero table by one holding exactly these heroes.
    void UseHeroes(const std::map<int, int>& weaponOf) {
        // The table is built from JSON text, so the tests go through the same parsing as a table
        // file. The manager takes ownership of it.
        auto table = std::make_unique<ostra::RoleTemplate>();
        ASSERT_TRUE(table->LoadText(HeroTableText(weaponOf), "RoleTemplate.json"));
        tables->temps.Add(std::move(table));
    }
    RoleSlotData& Roster() { return DataMng::Instance()->RoleSlotData; }
    /// The roster as a fresh process would read it from its file.
    RoleSlotData Reloaded() {
        RoleSlotData r;
        // A new roster already owns hero 1. Clearing that first means that heroes found afterwards
        // came from the file.
        r.PlayerOwn.clear();
        ostra::StorageHelp::Load(r);
        return r;
    }

    // The member shares its name with the namespace; engine::Engine still works because lookup
    // before :: skips variables. Resetting it destroys the objects, so tables must not be used
    // afterwards.
    std::unique_ptr<engine::Engine> engine;
    ostra::TemplateManager* tables = nullptr;
};

}  // namespace

TEST_F(RosterTest, FreshRosterOwnsHeroOneAtOneStar) {
    UseHeroes({{1, 4}, {2, 5}});
    auto& rs = Roster();
    EXPECT_EQ(rs.GetRoleStar(1), 1);
    // A hero not owned has zero stars, and so has an id that no table knows, such as -7.
    EXPECT_EQ(rs.GetRoleStar(2), 0);
    EXPECT_EQ(rs.GetRoleStar(-7), 0);
    EXPECT_EQ(rs.MoneyNum(), 1000);
    EXPECT_TRUE(rs.CanRoll(1));
    EXPECT_TRUE(rs.CanRoll(2));
    // The pool holds heroes that can still gain a star, owned or not, so hero 2 is in it with
    // none.
    ASSERT_EQ(rs.GetSlotPool().size(), 2u);
    EXPECT_EQ(rs.GetSlotPool()[0]->id(), 1);
}

// The amount is multiplied by 1 + pickRate and the fraction dropped: 10 at 0.25 is 12.5 and adds
// 12, while -10 gives -12 and not -13. A rate of -1 makes the factor zero, so 50 adds nothing.
TEST_F(RosterTest, AddMoneyScalesByPickRateTruncatesTowardZeroAndSaves) {
    struct Case {
        float pickRate;
        int add;
        int32_t delta;
    } cases[] = {
        {0.0f, 10, 10}, {0.25f, 10, 12}, {0.25f, -10, -12}, {0.5f, 3, 4},
        {0.5f, -3, -4}, {0.0f, 0, 0},    {-1.0f, 50, 0},    {0.1f, 7, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pickRate << " x " << c.add);
        DataMng::Instance()->RoleData.pickRate = c.pickRate;
        // Money carries over from case to case, so only the difference is checked.
        const int32_t before = Roster().MoneyNum();
        Roster().AddMoney(c.add);
        EXPECT_EQ(Roster().MoneyNum() - before, c.delta);
        EXPECT_EQ(Reloaded().moneyNum, Roster().moneyNum);
    }
}

TEST_F(RosterTest, AddMoneyStaysWithin32BitsInsteadOfWrapping) {
    auto& rs = Roster();
    // Five below the top, so adding 10 would overflow by five.
    rs.moneyNum = std::numeric_limits<int32_t>::max() - 5;
    rs.AddMoney(10);
    EXPECT_EQ(rs.MoneyNum(), std::numeric_limits<int32_t>::max());
    // With a factor of about 1e12, even -1 becomes an amount far below the 32-bit range.
    DataMng::Instance()->RoleData.pickRate = 1e12f;
    rs.moneyNum = 0;
    rs.AddMoney(-1);
    EXPECT_EQ(rs.MoneyNum(), std::numeric_limits<int32_t>::min());
    // Already at the lower end, a further loss must leave the value there.
    rs.AddMoney(-1);
    EXPECT_EQ(rs.MoneyNum(), std::numeric_limits<int32_t>::min());
}

TEST_F(RosterTest, AddRoleUnlocksOrAddsAStarWithoutCapAndSaves) {
    auto& rs = Roster();
    // No hero table is loaded in this test: AddRole works on the id alone.
    rs.AddRole(4);
    EXPECT_EQ(rs.GetRoleStar(4), 1);
    EXPECT_EQ(Reloaded().GetRoleStar(4), 1);
    // The five-star limit governs CanRoll, not AddRole, which goes on to six.
    rs.PlayerOwn[1] = RoleSlotData::ROLE_MAX_STAR;
    EXPECT_FALSE(rs.CanRoll(1));
    rs.AddRole(1);
    EXPECT_EQ(rs.GetRoleStar(1), 6);
    EXPECT_EQ(Reloaded().GetRoleStar(1), 6);

    rs.SetSelectRole(9);  // not owned: the shop decides what may be selected
    EXPECT_EQ(rs.selectRoleId, 9);
    EXPECT_EQ(Reloaded().selectRoleId, 9);
}

TEST_F(RosterTest, DrawsGiveOnlyHeroesBelowFiveStarsUntilThePoolIsEmpty) {
    UseHeroes({{1, 4}, {2, 5}, {3, 6}});
    auto& rs = Roster();
    // With heroes 1 and 2 full, hero 3 is the only candidate, so the five draws must take it from
    // one star to five whatever the random numbers are.
    rs.PlayerOwn[1] = 5;
    rs.PlayerOwn[2] = 5;
    engine::Random::InitState(11);
    for (int star = 1; star <= 5; ++star) {
        const ostra::TRoleInfo* got = rs.RandomGetRole();
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->id(), 3);
        EXPECT_EQ(rs.GetRoleStar(3), star);
    }
    EXPECT_EQ(Reloaded().GetRoleStar(3), 5);
    LogCapture log;
    // The file's text is kept to show that a draw from an empty pool leaves the save as it was.
    const std::string before = ReadRecordFile("RoleSlotData");
    EXPECT_EQ(rs.RandomGetRole(), nullptr);
    EXPECT_TRUE(rs.GetSlotPool().empty());
    EXPECT_EQ(ReadRecordFile("RoleSlotData"), before);
    EXPECT_EQ(rs.GetRoleStar(1), 5);
    EXPECT_EQ(rs.GetRoleStar(2), 5);
}

TEST_F(RosterTest, DrawsReachEveryHeroUntilAllHaveFiveStars) {
    UseHeroes({{1, 4}, {2, 5}, {3, 6}, {4, 7}});
    auto& rs = Roster();
    engine::Random::InitState(5);
    std::map<int, int> drawn;
    int draws = 0;
    while (const ostra::TRoleInfo* got = rs.RandomGetRole()) {
        // Stops the loop if the pool never runs dry; 19 draws are expected.
        ASSERT_LT(++draws, 100);
        ++drawn[got->id()];
        EXPECT_LE(rs.GetRoleStar(got->id()), RoleSlotData::ROLE_MAX_STAR);
    }
    // Hero 1 starts at one star, so it has four draws left; the others five each.
    EXPECT_EQ(draws, 4 + 5 * 3);
    // The seed affects only the order of the draws. The totals are fixed by the stars each hero
    // still lacks.
    EXPECT_EQ(drawn, (std::map<int, int>{{1, 4}, {2, 5}, {3, 5}, {4, 5}}));
    for (int id = 1; id <= 4; ++id) EXPECT_EQ(rs.GetRoleStar(id), 5);
}

TEST_F(RosterTest, OwnBulletFollowsOwnedHeroesAndSkipsUnknownOnes) {
    UseHeroes({{1, 4}, {2, 5}});
    auto& rs = Roster();
    EXPECT_TRUE(rs.OwnBullet(4));
    EXPECT_FALSE(rs.OwnBullet(5));  // only hero 2 starts with it, and it is not owned
    rs.PlayerOwn[2] = 0;            // a zero-star entry does not count as owned
    EXPECT_FALSE(rs.OwnBullet(5));
    rs.PlayerOwn[77] = 3;  // owned but without a hero record
    // Hero 77 has no record to name a weapon, and this must not be taken for weapon kind 0.
    EXPECT_FALSE(rs.OwnBullet(0));
    // Hero 2 now has no entry at all, so the draw has to create one. Hero 77 cannot be drawn, as
    // the pool is built from the table.
    rs.PlayerOwn.erase(2);
    rs.PlayerOwn[1] = 5;
    engine::Random::InitState(3);
    const ostra::TRoleInfo* got = rs.RandomGetRole();  // hero 2 is the only one left
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->id(), 2);
    EXPECT_TRUE(rs.OwnBullet(5));
}

TEST_F(RosterTest, WithoutTablesThePoolIsEmptyAndNothingIsOwned) {
    // Destroying the engine takes the table manager with it, so the roster must cope with a null
    // instance.
    engine.reset();
    ASSERT_EQ(ostra::TemplateManager::Instance(), nullptr);
    auto& rs = Roster();
    EXPECT_TRUE(rs.GetSlotPool().empty());
    EXPECT_EQ(rs.RandomGetRole(), nullptr);
    EXPECT_FALSE(rs.OwnBullet(4));
    // Stars are read from the roster itself and need no tables.
    EXPECT_EQ(rs.GetRoleStar(1), 1);
}
