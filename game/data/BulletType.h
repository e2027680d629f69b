#pragma once
// The weapon kinds. The value is also the id of the kind's record in BulletTemplate, and the
// name is part of the projectile's template path ("Prefab/Bullet/Fireball").

#include <cstdint>
#include <string>

namespace ostra {

enum class BulletType : int32_t {
    Point = 1,
    ForwardPoint = 2,
    Spiral = 3,
    SwordSlash = 4,
    Fireball = 5,
    FrostRay = 6,
    Poison = 7,
    ShellBlast = 8,
    Arrow = 9,
    BlackShadow = 10,
    FearEddy = 11,
    FlashChain = 12,
    DevilFire = 13,
    MonsterPoint = 1000,  // the monsters' projectile, not a hero weapon
};

/// The kind's name ("Fireball"); the decimal value for a value that names no kind.
std::string ToString(BulletType type);

}  // namespace ostra
