#pragma once
// Game-wide configuration numbers that screens read.

#include <cstdint>

namespace ostra {

class OstraGameConfig {
public:
    /// How many stages the stage-selection screens list.
    static inline int32_t LevelCount = 20;
};

}  // namespace ostra
