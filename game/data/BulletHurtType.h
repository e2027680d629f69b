#pragma once
// How a projectile hurts what it touches (a weapon record's hurtType).

#include <cstdint>
#include <string>

namespace ostra {

enum class BulletHurtType : int32_t {
    Once = 1,      // each monster at most once per projectile
    Interval = 2,  // again every hurtCd seconds while touching
};

std::string ToString(BulletHurtType type);

}  // namespace ostra
