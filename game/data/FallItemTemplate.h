#pragma once
// The kinds of drops monsters leave: experience gems and money.

#include "game/data/DataRecord.h"
#include "game/data/RecordTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ostra {

class FallItemInfo;

// Lookups FallItemTemplate::GetFallItemInfo(id) and GetFallItemInfoItems(list).
OSTRA_DATA_TABLE(FallItemTemplate, FallItemInfo);

/// One kind of drop: type 1 is experience, anything else money.
class FallItemInfo {
    // The columns in table order: type, property, private field.
#define OSTRA_FALLITEMINFO_COLUMNS(COLUMN)       \
    COLUMN(int32_t, id, _Id)                     \
    COLUMN(std::string, prefabPath, _PrefabPath) \
    COLUMN(int32_t, type, _Type)                 \
    COLUMN(int32_t, value, _Value)               \
    COLUMN(int32_t, nearGet, _NearGet)
    OSTRA_DATA_RECORD(FallItemInfo, FallItemTemplate, OSTRA_FALLITEMINFO_COLUMNS)
#undef OSTRA_FALLITEMINFO_COLUMNS
};

}  // namespace ostra
