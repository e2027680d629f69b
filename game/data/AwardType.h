#pragma once
// The effect of a level-up award (an award record's type). Types 14 to 19 improve one weapon
// the hero carries; the others act on the hero.

#include <cstdint>
#include <string>

namespace ostra {

enum class AwardType : int32_t {
    AT_HP = 0,
    AT_HPMax = 1,
    AT_Attack = 2,
    AT_Speed = 3,
    AT_CD = 4,
    AT_Recover = 5,
    AT_PickRate = 6,
    AT_ExpRate = 7,
    AT_AppealRange = 8,
    AT_BulletRange = 9,
    AT_BulletTrackCount = 10,
    AT_BulletDuration = 11,
    AT_BulletSpeed = 12,
    AT_BulletObtain = 13,
    AT_OwnBulletCD = 14,
    AT_OwnBulletRange = 15,
    AT_OwnBulletTrackCount = 16,
    AT_OwnBulletDuration = 17,
    AT_OwnBulletSpeed = 18,
    AT_OwnBulletAttack = 19,
    AT_MaxNum = 20,  // no effect; marks the end of the list
};

std::string ToString(AwardType type);

}  // namespace ostra
