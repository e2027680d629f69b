#pragma once
// Status effects a weapon may put on the monsters it hits (a weapon record's buffType). The
// name is part of the effect visual's template path ("Prefab/Buff/Frozen").

#include <cstdint>
#include <string>

namespace ostra {

enum class BuffType : int32_t {
    None = 0,
    Frozen = 1,
};

std::string ToString(BuffType type);

}  // namespace ostra
