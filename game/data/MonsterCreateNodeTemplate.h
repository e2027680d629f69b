#pragma once
// The monster streams of the stages: stage s owns the consecutive node ids s * 100 + 101 upward.

#include "game/data/DataRecord.h"
#include "game/data/RecordTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ostra {

class MonsterCreateNodeInfo;

// Lookups MonsterCreateNodeTemplate::GetMonsterCreateNodeInfo(id) and GetMonsterCreateNodeInfoItems(list).
OSTRA_DATA_TABLE(MonsterCreateNodeTemplate, MonsterCreateNodeInfo);

/// One stream of monsters: active strictly between startTime and endTime, its rate going
/// linearly from minSpeed to maxSpeed (monsters per second).
class MonsterCreateNodeInfo {
    // The columns in table order: type, property, private field.
#define OSTRA_MONSTERCREATENODEINFO_COLUMNS(COLUMN) \
    COLUMN(int32_t, id, _Id)                        \
    COLUMN(int32_t, startTime, _StartTime)          \
    COLUMN(int32_t, endTime, _EndTime)              \
    COLUMN(float, minSpeed, _MinSpeed)              \
    COLUMN(float, maxSpeed, _MaxSpeed)              \
    COLUMN(int32_t, monsterId, _MonsterId)
    OSTRA_DATA_RECORD(MonsterCreateNodeInfo, MonsterCreateNodeTemplate, OSTRA_MONSTERCREATENODEINFO_COLUMNS)
#undef OSTRA_MONSTERCREATENODEINFO_COLUMNS
};

}  // namespace ostra
