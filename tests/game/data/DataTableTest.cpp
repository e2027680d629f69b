// The table mechanism shared by all ten tables: lookup, the all-records walk, version stamps and
// the getter object, shown on small tables read from text.

#include "game/data/MonsterTemplate.h"
#include "game/data/OstraStringTemplate.h"
#include "game/data/RoleTemplate.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostra {
namespace {

// Builds the JSON text of a string table with one record per id, in the order given and without
// sorting or checking, so a caller can also produce an out-of-order table. For {7} the text is
// {"records": [{"id": 7, "strchinese": "中7", "strenglish": "en7"}]}; an empty list gives an empty
// records array.
std::string Texts(const std::vector<int>& ids) {
    std::string json = R"({"records": [)";
    for (size_t i = 0; i < ids.size(); ++i) {
        std::string id = std::to_string(ids[i]);
        // The comma goes before each record but the first, because JSON allows none after the
        // last.
        if (i) json += ",";
        json += R"({"id": )" + id + R"(, "strchinese": "中)" + id + R"(", "strenglish": "en)" + id + R"("})";
    }
    return json + "]}";
}

class TextTable : public ::testing::Test {
protected:
    // Must keep returning void, since ASSERT_TRUE leaves the function with a plain return. That
    // return ends only this helper, so after a failed load the calling test is marked failed but
    // runs on.
    void Load(const std::vector<int>& ids) {
        ASSERT_TRUE(table.LoadText(Texts(ids), "Data/OstraStringTemplate.json"));
    }
    OstraStringTemplate table;
};

TEST_F(TextTable, LookupFindsStoredIdsOnly) {
    Load({1, 2, 5, 9, 40});
    for (int id : {1, 2, 5, 9, 40}) {
        const TStrInfo* r = table.GetTStrInfo(id);
        // Has to be fatal, because the next lines dereference r.
        ASSERT_NE(r, nullptr) << id;
        EXPECT_EQ(r->id(), id);
        EXPECT_EQ(r->strenglish(), "en" + std::to_string(id));
    }
    // Below the smallest, above the largest, and in every gap.
    for (int id : {-1, 0, 3, 4, 6, 39, 41, 1000}) EXPECT_EQ(table.GetTStrInfo(id), nullptr) << id;
}

TEST_F(TextTable, SingleRecordAndEmptyTable) {
    Load({7});
    EXPECT_NE(table.GetTStrInfo(7), nullptr);
    // 6 and 8 are the direct neighbours of the only record, so a search that settles for the
    // nearest id would show up here.
    EXPECT_EQ(table.GetTStrInfo(6), nullptr);
    EXPECT_EQ(table.GetTStrInfo(8), nullptr);

    OstraStringTemplate empty;
    // A table without records is a successful load, not an error; lookups then give null and the
    // walk adds nothing.
    ASSERT_TRUE(empty.LoadText(R"({"records": []})", "empty.json"));
    EXPECT_EQ(empty.GetTStrInfo(0), nullptr);
    EXPECT_EQ(empty.GetTStrInfo(1), nullptr);
    std::vector<const TStrInfo*> list;
    EXPECT_EQ(empty.GetTStrInfoItems(list), 0);
    EXPECT_TRUE(list.empty());
}

TEST_F(TextTable, AllRecordsAppendWithoutClearing) {
    Load({1, 2, 5});
    std::vector<const TStrInfo*> list;
    EXPECT_EQ(table.GetTStrInfoItems(list), 3);
    // The result counts what this call appended, not the size of the list: it is 3 again although
    // the list now holds 6.
    EXPECT_EQ(table.GetTStrInfoItems(list), 3);
    ASSERT_EQ(list.size(), 6u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list[i], list[i + 3]);  // the same shared record, not a copy
        EXPECT_EQ(list[i], table.GetTStrInfo(list[i]->id()));
    }
    EXPECT_EQ(list[0]->id(), 1);
    EXPECT_EQ(list[1]->id(), 2);
    EXPECT_EQ(list[2]->id(), 5);
}

// Loading leaves the table at version 1 and each Reset adds one. A record takes over the table's
// version only when a lookup or the walk hands it out.
TEST_F(TextTable, ResetRestampsOnlyWhatIsHandedOutAgain) {
    Load({1, 2, 5});
    EXPECT_EQ(table.mVersion, 1);
    const TStrInfo* one = table.GetTStrInfo(1);
    // The pointer is kept so that the old stamp can be read later; another GetTStrInfo(2) would
    // itself restamp the record.
    const TStrInfo* two = table.GetTStrInfo(2);
    EXPECT_EQ(one->mVersion, 1);
    EXPECT_EQ(two->mVersion, 1);
    EXPECT_EQ(table.GetTStrInfo(5)->mVersion, 1);

    table.Reset();
    table.Reset();
    EXPECT_EQ(table.mVersion, 3);
    // Two resets took the table from 1 to 3, and one lookup brings the record straight to 3
    // without passing through 2.
    EXPECT_EQ(table.GetTStrInfo(1)->mVersion, 3);
    EXPECT_EQ(two->mVersion, 1);  // not looked up since

    // This time the walk does the restamping, and it also brings record 2 from 1 to 4.
    table.Reset();
    std::vector<const TStrInfo*> list;
    table.GetTStrInfoItems(list);
    for (const TStrInfo* r : list) EXPECT_EQ(r->mVersion, 4);
}

TEST_F(TextTable, GetterIsMadeOnceAndBoundToTheTable) {
    Load({1, 2});
    // Reads the field directly and before the first DataGetterObject call, since that call creates
    // the getter.
    EXPECT_EQ(table.mDataGetterObject, nullptr);
    OstraStringTemplate::DataGetter* getter = table.DataGetterObject();
    ASSERT_NE(getter, nullptr);
    EXPECT_EQ(table.DataGetterObject(), getter);
    table.GetTStrInfo(1);
    EXPECT_EQ(table.DataGetterObject(), getter);
    // Calls through the interface must reach the same table, so they return the same record
    // pointer, and null for an id that is not stored.
    OstraStringTemplate::IDataGetter* asInterface = getter;
    EXPECT_EQ(asInterface->GetTStrInfo(2), table.GetTStrInfo(2));
    EXPECT_EQ(asInterface->GetTStrInfo(3), nullptr);
}

TEST_F(TextTable, InitStampsAndAnswersTheRecord) {
    Load({1});
    // Lookups hand out const records, while Init writes the version stamp.
    auto* record = const_cast<TStrInfo*>(table.GetTStrInfo(1));
    // The stamp is the version passed in, 9, not the table's own, which is 1 after a load.
    EXPECT_EQ(record->Init(9, table.DataGetterObject()), record);
    EXPECT_EQ(record->mVersion, 9);
    EXPECT_EQ(record->Init(9, nullptr), record);
    EXPECT_EQ(record->mVersion, 9);
}

TEST_F(TextTable, FailedReloadKeepsTheRecords) {
    Load({1, 2});
    const TStrInfo* before = table.GetTStrInfo(2);
    engine::LogCapture log;
    // The same ids loaded in ascending order above; in the order 2, 1 the load is refused.
    EXPECT_FALSE(table.LoadText(Texts({2, 1}), "Data/OstraStringTemplate.json"));
    EXPECT_EQ(table.RecordCount(), 2);
    // Compares addresses, not contents: a pointer taken before the failed load still names the
    // record being served.
    EXPECT_EQ(table.GetTStrInfo(2), before);
}

TEST(RecordDump, EveryColumnKindInTableOrder) {
    RoleTemplate roles;
    ASSERT_TRUE(
        roles.LoadText(R"({"records": [{"id": 3, "name": "霜王", "desc": "Frost, king", "icon": "Role_3",
        "scale": 1, "baseHp": 120, "baseDef": 0, "baseSpeed": 100, "recover": -2, "pickRadius": 1.25,
        "bulletType": 6}]})",
                       "Data/RoleTemplate.json"));
    // Text is dumped raw, without quotes or escapes, so the comma inside "Frost, king" looks just
    // like a column separator.
    EXPECT_EQ(roles.GetTRoleInfo(3)->ToString(),
              "[TRoleInfo]{id:3, name:霜王, desc:Frost, king, icon:Role_3, scale:1, baseHp:120, baseDef:0, "
              "baseSpeed:100, recover:-2, pickRadius:1.25, bulletType:6}");

    MonsterTemplate monsters;
    ASSERT_TRUE(monsters.LoadText(R"({"records": [
        {"id": 1, "name": "Slime", "desc": "", "type": 0, "hp": 10, "speed": 2, "attack": 3,
         "prefabPath": "Slime", "fallItem": [1, 2], "fallProbablity": [0.5, 1], "splitNum": 0,
         "splitMonsterId": 0, "bulletType": 0},
        {"id": 2003, "name": "Boss", "desc": "big", "type": 3, "hp": 5000, "speed": 0.3, "attack": 40,
         "prefabPath": "Prefab/Monsters/Boss3", "fallItem": [], "fallProbablity": [], "splitNum": 0,
         "splitMonsterId": 0, "bulletType": 1000}]})",
                                  "Data/MonsterTemplate.json"));
    // An empty text leaves nothing after its colon, and array elements are joined with a comma and
    // a space.
    EXPECT_EQ(monsters.GetMonsterInfo(1)->ToString(),
              "[MonsterInfo]{id:1, name:Slime, desc:, type:0, hp:10, speed:2, attack:3, prefabPath:Slime, "
              "fallItem:[1, 2], fallProbablity:[0.5, 1], splitNum:0, splitMonsterId:0, bulletType:0}");
    // Empty arrays appear as [], and 0.3, which has no exact binary form, is still printed without
    // extra digits.
    EXPECT_EQ(
        monsters.GetMonsterInfo(2003)->ToString(),
        "[MonsterInfo]{id:2003, name:Boss, desc:big, type:3, hp:5000, speed:0.3, attack:40, "
        "prefabPath:Prefab/Monsters/Boss3, fallItem:[], fallProbablity:[], splitNum:0, splitMonsterId:0, "
        "bulletType:1000}");

    OstraStringTemplate texts;
    ASSERT_TRUE(texts.LoadText(Texts({1001}), "t.json"));
    EXPECT_EQ(texts.GetTStrInfo(1001)->ToString(),
              "[TStrInfo]{id:1001, strchinese:中1001, strenglish:en1001}");
}

}  // namespace
}  // namespace ostra
