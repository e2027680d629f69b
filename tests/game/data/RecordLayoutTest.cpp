// Each record class reads its columns by name and dumps them in table order with its own
// class name. One record per class, with the dump written out by hand from the layouts.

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

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace ostra {
namespace {

// Loads one record into a fresh table of type T and dumps the record with that id.
template <class T, class Lookup>
std::function<std::string(const std::string&, int)> Dumper(Lookup lookup) {
    // The member pointer is captured by value because the lambda outlives the Dumper call.
    // Wrapping it in std::function hides T, so dumpers for different table classes fit in one
    // array. Each call builds its own table, so no case sees another's records.
    return [lookup](const std::string& record, int id) -> std::string {
        T table;
        // The single record is wrapped into a one-element records array. A failed load is answered
        // with a marker text, which then shows up as a mismatch against the expected dump; a fatal
        // assertion cannot be used in a lambda that returns a string.
        if (!table.LoadText(R"({"records": [)" + record + "]}", "layout.json")) return "<load failed>";
        // The record is read while the local table is still alive, and only the finished string
        // leaves the lambda.
        auto* r = (table.*lookup)(id);
        // A null result also becomes a marker, so a wrong id can be told apart from a record that
        // did not load.
        return r ? r->ToString() : "<not found>";
    };
}

// One row of the layout test: a record as JSON and the exact dump it must give.
struct LayoutCase {
    // Only a label for the failure message; the table class is fixed by the dump member. It can
    // therefore carry a remark, as in the second AwardTemplate row.
    const char* table;
    std::function<std::string(const std::string&, int)> dump;
    // Must equal the "id" inside record, otherwise the lookup misses and the dump is "<not
    // found>".
    int id;
    std::string record;
    // Starts with the record class name, which can differ from the table name: AwardTemplate rows
    // begin with [AwardInfo]. The column order is that of the dump, so a new column has to be
    // added both here and in record.
    std::string expected;
};

TEST(RecordLayout, EachClassReadsAndDumpsItsColumns) {
    // The rows also cover edge values: id 0 is an ordinary key in the level table, cdRate keeps
    // its sign at -0.05, and the {0} in a text comes through untouched. In the monster row
    // fallItem has one element and fallProbablity two, and each array is dumped at its own length.
    // Adjacent string literals are joined by the compiler, so where an expected dump is split has
    // no effect.
    const LayoutCase cases[] = {
        {"RoleTemplate", Dumper<RoleTemplate>(&RoleTemplate::GetTRoleInfo), 1,
         R"({"id": 1, "name": "战士", "desc": "d", "icon": "i", "scale": 2, "baseHp": 100, "baseDef": 3,
             "baseSpeed": 90, "recover": 1, "pickRadius": 0.5, "bulletType": 4})",
         "[TRoleInfo]{id:1, name:战士, desc:d, icon:i, scale:2, baseHp:100, baseDef:3, baseSpeed:90, "
         "recover:1, "
         "pickRadius:0.5, bulletType:4}"},
        {"RoleStarTemplate", Dumper<RoleStarTemplate>(&RoleStarTemplate::GetTRoleStarInfo), 105,
         R"({"id": 105, "roleType": 1, "starNum": 5, "hpRate": 0.25, "attackRate": 0.1, "cdRate": -0.05,
             "speedRate": 0, "recoverRate": 2})",
         "[TRoleStarInfo]{id:105, roleType:1, starNum:5, hpRate:0.25, attackRate:0.1, cdRate:-0.05, "
         "speedRate:0, "
         "recoverRate:2}"},
        {"RoleLevelUpTemplate", Dumper<RoleLevelUpTemplate>(&RoleLevelUpTemplate::GetRoleLevelUpInfo), 1,
         R"({"id": 1, "needExp": 10, "hp": 1, "attack": 2, "def": 3, "level": 2, "cd": 0.5, "speed": 1.5,
             "bulletSpeed": 2.25, "recover": 4})",
         "[RoleLevelUpInfo]{id:1, needExp:10, hp:1, attack:2, def:3, level:2, cd:0.5, speed:1.5, "
         "bulletSpeed:2.25, "
         "recover:4}"},
        {"BulletTemplate", Dumper<BulletTemplate>(&BulletTemplate::GetTBulletInfo), 5,
         R"({"id": 5, "tips": "t", "name": 2005, "desc": "d", "icon": "Fireball", "spawnCd": 1.5, "speed": 6,
             "duration": 0, "scale": 1, "trackCount": 2, "spawnOnceTime": 0.2, "hurtType": 2, "hurtCd": 0.25,
             "hurtCount": 0, "damage": 12.5, "buffType": 1, "buffValue": 0.75})",
         "[TBulletInfo]{id:5, tips:t, name:2005, desc:d, icon:Fireball, spawnCd:1.5, speed:6, duration:0, "
         "scale:1, "
         "trackCount:2, spawnOnceTime:0.2, hurtType:2, hurtCd:0.25, hurtCount:0, damage:12.5, buffType:1, "
         "buffValue:0.75}"},
        {"AwardTemplate", Dumper<AwardTemplate>(&AwardTemplate::GetAwardInfo), 1001,
         R"({"id": 1001, "type": 14, "value": 0.5, "image": "img", "maxGetNum": 3, "tips": "", "desc": 3001,
             "allowedBullet": [5, 9, 12], "bulletRate": [10, 20, 30]})",
         "[AwardInfo]{id:1001, type:14, value:0.5, image:img, maxGetNum:3, tips:, desc:3001, "
         "allowedBullet:[5, 9, 12], "
         "bulletRate:[10, 20, 30]}"},
        {"AwardTemplate (empty arrays)", Dumper<AwardTemplate>(&AwardTemplate::GetAwardInfo), 1,
         R"({"id": 1, "type": 0, "value": 20, "image": "", "maxGetNum": 0, "tips": "", "desc": 3000,
             "allowedBullet": [], "bulletRate": []})",
         "[AwardInfo]{id:1, type:0, value:20, image:, maxGetNum:0, tips:, desc:3000, allowedBullet:[], "
         "bulletRate:[]}"},
        {"OstraLevelTemplate", Dumper<OstraLevelTemplate>(&OstraLevelTemplate::GetLevelInfo), 0,
         R"({"id": 0, "mapPath": "Map/Grass", "levelTime": 300, "bossId": 1000})",
         "[LevelInfo]{id:0, mapPath:Map/Grass, levelTime:300, bossId:1000}"},
        {"MonsterCreateNodeTemplate",
         Dumper<MonsterCreateNodeTemplate>(&MonsterCreateNodeTemplate::GetMonsterCreateNodeInfo), 101,
         R"({"id": 101, "startTime": 0, "endTime": 60, "minSpeed": 0.5, "maxSpeed": 2, "monsterId": 1})",
         "[MonsterCreateNodeInfo]{id:101, startTime:0, endTime:60, minSpeed:0.5, maxSpeed:2, monsterId:1}"},
        {"MonsterTemplate", Dumper<MonsterTemplate>(&MonsterTemplate::GetMonsterInfo), 7,
         R"({"id": 7, "name": "n", "desc": "d", "type": 1, "hp": 30, "speed": 1.75, "attack": 5,
             "prefabPath": "Split", "fallItem": [1], "fallProbablity": [0.25, 1], "splitNum": 2,
             "splitMonsterId": 6, "bulletType": 0})",
         "[MonsterInfo]{id:7, name:n, desc:d, type:1, hp:30, speed:1.75, attack:5, prefabPath:Split, "
         "fallItem:[1], "
         "fallProbablity:[0.25, 1], splitNum:2, splitMonsterId:6, bulletType:0}"},
        {"FallItemTemplate", Dumper<FallItemTemplate>(&FallItemTemplate::GetFallItemInfo), 3,
         R"({"id": 3, "prefabPath": "Prefab/Drop/Coin", "type": 2, "value": 5, "nearGet": 1})",
         "[FallItemInfo]{id:3, prefabPath:Prefab/Drop/Coin, type:2, value:5, nearGet:1}"},
        {"OstraStringTemplate", Dumper<OstraStringTemplate>(&OstraStringTemplate::GetTStrInfo), 1001,
         R"({"id": 1001, "strchinese": "获得{0}", "strenglish": "Got {0}"})",
         "[TStrInfo]{id:1001, strchinese:获得{0}, strenglish:Got {0}}"},
    };
    // A mismatch does not end the loop, so one run reports each differing row under its label.
    for (const LayoutCase& c : cases) EXPECT_EQ(c.dump(c.record, c.id), c.expected) << c.table;
}

// Checks the typed accessors directly, where the dump test sees only text: there an integer 2 and
// a float 2 look the same.
TEST(RecordLayout, ColumnsReadBackThroughTheirProperties) {
    BulletTemplate bullets;
    ASSERT_TRUE(
        bullets.LoadText(R"({"records": [{"id": 12, "tips": "t", "name": 2012, "desc": "d", "icon": "i",
        "spawnCd": 2, "speed": 0, "duration": 0, "scale": 1, "trackCount": 1, "spawnOnceTime": 0,
        "hurtType": 1, "hurtCd": 0, "hurtCount": 4, "damage": 8, "buffType": 0, "buffValue": 0}]})",
                         "Data/BulletTemplate.json"));
    const TBulletInfo* b = bullets.GetTBulletInfo(12);
    ASSERT_NE(b, nullptr);
    // In this table name is a number, while the role and monster tables hold text under the same
    // column name.
    EXPECT_EQ(b->name(), 2012);
    EXPECT_EQ(b->hurtCount(), 4);
    EXPECT_FLOAT_EQ(b->spawnCd(), 2.0f);  // an integer is accepted for a float column
    // A zero written as an integer is likewise read as a float.
    EXPECT_FLOAT_EQ(b->duration(), 0.0f);

    AwardTemplate awards;
    ASSERT_TRUE(
        awards.LoadText(R"({"records": [{"id": 1000, "type": 19, "value": 0.5, "image": "", "maxGetNum": 5,
        "tips": "", "desc": 7, "allowedBullet": [1, 2], "bulletRate": [-3, 4]}]})",
                        "Data/AwardTemplate.json"));
    const AwardInfo* a = awards.GetAwardInfo(1000);
    ASSERT_NE(a, nullptr);
    // Vector equality covers length, order and values at once. The extra parentheses are needed
    // because the preprocessor does not treat braces as grouping and would split the macro
    // argument at the comma in {1, 2}.
    EXPECT_EQ(a->allowedBullet(), (std::vector<int32_t>{1, 2}));
    // The elements are signed, so -3 must come back as -3.
    EXPECT_EQ(a->bulletRate(), (std::vector<int32_t>{-3, 4}));
    // 0.5 is exact in binary, so no rounding is involved in this comparison.
    EXPECT_FLOAT_EQ(a->value(), 0.5f);
}

}  // namespace
}  // namespace ostra
