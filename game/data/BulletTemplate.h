#pragma once
// Base values of every weapon kind, keyed by BulletType value; also holds the monster
// projectile (id 1000).

#include "game/data/DataRecord.h"
#include "game/data/RecordTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ostra {

class TBulletInfo;

// Lookups BulletTemplate::GetTBulletInfo(id) and GetTBulletInfoItems(list).
OSTRA_DATA_TABLE(BulletTemplate, TBulletInfo);

/// Base values of one weapon kind, before any bonus.
class TBulletInfo {
    // The columns in table order: type, property, private field.
#define OSTRA_TBULLETINFO_COLUMNS(COLUMN)        \
    COLUMN(int32_t, id, _Id)                     \
    COLUMN(std::string, tips, _Tips)             \
    COLUMN(int32_t, name, _Name)                 \
    COLUMN(std::string, desc, _Desc)             \
    COLUMN(std::string, icon, _Icon)             \
    COLUMN(float, spawnCd, _SpawnCd)             \
    COLUMN(float, speed, _Speed)                 \
    COLUMN(float, duration, _Duration)           \
    COLUMN(int32_t, scale, _Scale)               \
    COLUMN(int32_t, trackCount, _TrackCount)     \
    COLUMN(float, spawnOnceTime, _SpawnOnceTime) \
    COLUMN(int32_t, hurtType, _HurtType)         \
    COLUMN(float, hurtCd, _HurtCd)               \
    COLUMN(int32_t, hurtCount, _HurtCount)       \
    COLUMN(float, damage, _Damage)               \
    COLUMN(int32_t, buffType, _BuffType)         \
    COLUMN(float, buffValue, _BuffValue)
    OSTRA_DATA_RECORD(TBulletInfo, BulletTemplate, OSTRA_TBULLETINFO_COLUMNS)
#undef OSTRA_TBULLETINFO_COLUMNS
};

}  // namespace ostra
