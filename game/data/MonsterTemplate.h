#pragma once
// The monster kinds: ids below 1000 are ordinary monsters, 1000 and above bosses.

#include "game/data/DataRecord.h"
#include "game/data/RecordTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ostra {

class MonsterInfo;

// Lookups MonsterTemplate::GetMonsterInfo(id) and GetMonsterInfoItems(list).
OSTRA_DATA_TABLE(MonsterTemplate, MonsterInfo);

/// One monster kind; fallProbablity[i] is the chance of the drop fallItem[i].
class MonsterInfo {
    // The columns in table order: type, property, private field.
#define OSTRA_MONSTERINFO_COLUMNS(COLUMN)                       \
    COLUMN(int32_t, id, _Id)                                    \
    COLUMN(std::string, name, _Name)                            \
    COLUMN(std::string, desc, _Desc)                            \
    COLUMN(int32_t, type, _Type)                                \
    COLUMN(int32_t, hp, _Hp)                                    \
    COLUMN(float, speed, _Speed)                                \
    COLUMN(int32_t, attack, _Attack)                            \
    COLUMN(std::string, prefabPath, _PrefabPath)                \
    COLUMN(std::vector<int32_t>, fallItem, _FallItem)           \
    COLUMN(std::vector<float>, fallProbablity, _FallProbablity) \
    COLUMN(int32_t, splitNum, _SplitNum)                        \
    COLUMN(int32_t, splitMonsterId, _SplitMonsterId)            \
    COLUMN(int32_t, bulletType, _BulletType)
    OSTRA_DATA_RECORD(MonsterInfo, MonsterTemplate, OSTRA_MONSTERINFO_COLUMNS)
#undef OSTRA_MONSTERINFO_COLUMNS
};

}  // namespace ostra
