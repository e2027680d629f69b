#pragma once
// What one endless wave creates: a plain value, copied when read.

#include <cstdint>

namespace ostra {

class MonsterCreateInfo {
public:
    /// Monsters to create during the wave.
    int32_t createNum = 0;
    /// Monster template id of the wave.
    int32_t monsterId = 0;
    /// Added to each ordinary monster of the wave.
    int32_t upgradeHp = 0;
    int32_t upgradeAttack = 0;
    float upgradeSpeed = 0;
};

}  // namespace ostra
