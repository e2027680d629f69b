#pragma once
// The stages. A stage id is also the base of its creation-node ids (id * 100 + 101, ...).

#include "game/data/DataRecord.h"
#include "game/data/RecordTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ostra {

class LevelInfo;

// Lookups OstraLevelTemplate::GetLevelInfo(id) and GetLevelInfoItems(list).
OSTRA_DATA_TABLE(OstraLevelTemplate, LevelInfo);

/// One stage: how long it runs before its boss comes, and which boss.
class LevelInfo {
    // The columns in table order: type, property, private field.
#define OSTRA_LEVELINFO_COLUMNS(COLUMN)    \
    COLUMN(int32_t, id, _Id)               \
    COLUMN(std::string, mapPath, _MapPath) \
    COLUMN(int32_t, levelTime, _LevelTime) \
    COLUMN(int32_t, bossId, _BossId)
    OSTRA_DATA_RECORD(LevelInfo, OstraLevelTemplate, OSTRA_LEVELINFO_COLUMNS)
#undef OSTRA_LEVELINFO_COLUMNS
};

}  // namespace ostra
