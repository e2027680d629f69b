#pragma once
// The experience curve: the record with id N describes leaving hero level N. The highest level
// has no record, which is what stops levelling.

#include "game/data/DataRecord.h"
#include "game/data/RecordTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ostra {

class RoleLevelUpInfo;

// Lookups RoleLevelUpTemplate::GetRoleLevelUpInfo(id) and GetRoleLevelUpInfoItems(list).
OSTRA_DATA_TABLE(RoleLevelUpTemplate, RoleLevelUpInfo);

/// Leaving hero level `id`: the cumulative experience needed and the level reached.
class RoleLevelUpInfo {
    // The columns in table order: type, property, private field.
#define OSTRA_ROLELEVELUPINFO_COLUMNS(COLUMN) \
    COLUMN(int32_t, id, _Id)                  \
    COLUMN(int32_t, needExp, _NeedExp)        \
    COLUMN(int32_t, hp, _Hp)                  \
    COLUMN(int32_t, attack, _Attack)          \
    COLUMN(int32_t, def, _Def)                \
    COLUMN(int32_t, level, _Level)            \
    COLUMN(float, cd, _Cd)                    \
    COLUMN(float, speed, _Speed)              \
    COLUMN(float, bulletSpeed, _BulletSpeed)  \
    COLUMN(int32_t, recover, _Recover)
    OSTRA_DATA_RECORD(RoleLevelUpInfo, RoleLevelUpTemplate, OSTRA_ROLELEVELUPINFO_COLUMNS)
#undef OSTRA_ROLELEVELUPINFO_COLUMNS
};

}  // namespace ostra
