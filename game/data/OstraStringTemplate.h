#pragma once
// The display texts, each in Chinese and English, keyed by text id.

#include "game/data/DataRecord.h"
#include "game/data/RecordTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ostra {

class TStrInfo;

// Lookups OstraStringTemplate::GetTStrInfo(id) and GetTStrInfoItems(list).
OSTRA_DATA_TABLE(OstraStringTemplate, TStrInfo);

/// One display text in both languages.
class TStrInfo {
    // The columns in table order: type, property, private field.
#define OSTRA_TSTRINFO_COLUMNS(COLUMN)           \
    COLUMN(int32_t, id, _Id)                     \
    COLUMN(std::string, strchinese, _Strchinese) \
    COLUMN(std::string, strenglish, _Strenglish)
    OSTRA_DATA_RECORD(TStrInfo, OstraStringTemplate, OSTRA_TSTRINFO_COLUMNS)
#undef OSTRA_TSTRINFO_COLUMNS
};

}  // namespace ostra
