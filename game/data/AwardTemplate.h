#pragma once
// The level-up awards: general awards below id 1000, own-weapon awards from 1000 up.

#include "game/data/DataRecord.h"
#include "game/data/RecordTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ostra {

class AwardInfo;

// Lookups AwardTemplate::GetAwardInfo(id) and GetAwardInfoItems(list).
OSTRA_DATA_TABLE(AwardTemplate, AwardInfo);

/// One level-up award; the two arrays pair weapon kinds with their amounts, index by index.
class AwardInfo {
    // The columns in table order: type, property, private field.
#define OSTRA_AWARDINFO_COLUMNS(COLUMN)                         \
    COLUMN(int32_t, id, _Id)                                    \
    COLUMN(int32_t, type, _Type)                                \
    COLUMN(float, value, _Value)                                \
    COLUMN(std::string, image, _Image)                          \
    COLUMN(int32_t, maxGetNum, _MaxGetNum)                      \
    COLUMN(std::string, tips, _Tips)                            \
    COLUMN(int32_t, desc, _Desc)                                \
    COLUMN(std::vector<int32_t>, allowedBullet, _AllowedBullet) \
    COLUMN(std::vector<int32_t>, bulletRate, _BulletRate)
    OSTRA_DATA_RECORD(AwardInfo, AwardTemplate, OSTRA_AWARDINFO_COLUMNS)
#undef OSTRA_AWARDINFO_COLUMNS
};

}  // namespace ostra
