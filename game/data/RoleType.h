#pragma once
// The hero kinds; the value is also the id of the kind's hero record.

#include <cstdint>

namespace ostra {

enum class RoleType : int32_t {
    Warrior = 1,
    Mage = 2,
    FrostKing = 3,
    Alchemist = 4,
    Captain = 5,
    Archer = 6,
    BlackWizard = 7,
    FearLord = 8,
    Raymen = 9,
    DevilMask = 10,
};

}  // namespace ostra
