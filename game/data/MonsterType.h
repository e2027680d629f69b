#pragma once
// Monster kinds as a monster record's type column names them. The battle takes a monster's
// behaviour from its template object, not from this value.

#include <cstdint>
#include <string>

namespace ostra {

enum class MonsterType : int32_t {
    NormalMonster = 0,
    SplitMonster = 1,
    TransferMonster = 2,
    Boss = 3,
    MonsterTypeNum = 4,  // count of kinds
};

std::string ToString(MonsterType type);

}  // namespace ostra
