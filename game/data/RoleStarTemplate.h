#pragma once
// Bonus rates of each hero kind per star count. Readers match records by (roleType, starNum)
// while walking the whole table; the id only orders the records.

#include "game/data/DataRecord.h"
#include "game/data/RecordTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ostra {

class TRoleStarInfo;

// Lookups RoleStarTemplate::GetTRoleStarInfo(id) and GetTRoleStarInfoItems(list).
OSTRA_DATA_TABLE(RoleStarTemplate, TRoleStarInfo);

/// Bonus rates of one hero kind at one star count.
class TRoleStarInfo {
    // The columns in table order: type, property, private field.
#define OSTRA_TROLESTARINFO_COLUMNS(COLUMN) \
    COLUMN(int32_t, id, _Id)                \
    COLUMN(int32_t, roleType, _RoleType)    \
    COLUMN(int32_t, starNum, _StarNum)      \
    COLUMN(float, hpRate, _HpRate)          \
    COLUMN(float, attackRate, _AttackRate)  \
    COLUMN(float, cdRate, _CdRate)          \
    COLUMN(float, speedRate, _SpeedRate)    \
    COLUMN(float, recoverRate, _RecoverRate)
    OSTRA_DATA_RECORD(TRoleStarInfo, RoleStarTemplate, OSTRA_TROLESTARINFO_COLUMNS)
#undef OSTRA_TROLESTARINFO_COLUMNS
};

}  // namespace ostra
