#pragma once
// The hero kinds: one record per hero kind, keyed by its RoleType value.

#include "game/data/DataRecord.h"
#include "game/data/RecordTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ostra {

class TRoleInfo;

// Lookups RoleTemplate::GetTRoleInfo(id) and GetTRoleInfoItems(list).
OSTRA_DATA_TABLE(RoleTemplate, TRoleInfo);

/// One hero kind and its base values; `id` is the RoleType value.
class TRoleInfo {
    // The columns in table order: type, property, private field.
#define OSTRA_TROLEINFO_COLUMNS(COLUMN)    \
    COLUMN(int32_t, id, _Id)               \
    COLUMN(std::string, name, _Name)       \
    COLUMN(std::string, desc, _Desc)       \
    COLUMN(std::string, icon, _Icon)       \
    COLUMN(int32_t, scale, _Scale)         \
    COLUMN(int32_t, baseHp, _BaseHp)       \
    COLUMN(int32_t, baseDef, _BaseDef)     \
    COLUMN(int32_t, baseSpeed, _BaseSpeed) \
    COLUMN(int32_t, recover, _Recover)     \
    COLUMN(float, pickRadius, _PickRadius) \
    COLUMN(int32_t, bulletType, _BulletType)
    OSTRA_DATA_RECORD(TRoleInfo, RoleTemplate, OSTRA_TROLEINFO_COLUMNS)
#undef OSTRA_TROLEINFO_COLUMNS
};

}  // namespace ostra
