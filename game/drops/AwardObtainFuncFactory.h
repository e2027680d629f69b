#pragma once
// What each award type does when it is taken (AwardType): the hero-wide rates through RoleData,
// a new weapon through the hero's upkeep, and a carried weapon's own rates through its
// BulletObject. Amounts that are whole numbers (hit points, projectiles) truncate toward zero.

namespace ostra {

class AwardInfo;
class IBulletObject;

class AwardObtainFuncFactory {
public:
    /// Applies `awardInfo` with `value` (to `bullet` for the own-weapon types 14 to 19). False
    /// only when the award could not be given at all and must not count as taken: the weapon
    /// award (type 13) without a hero object. An own-weapon type without a weapon changes
    /// nothing but counts (logged as a warning); unknown types change nothing.
    static bool AwardObtain(const AwardInfo& awardInfo, float value, IBulletObject* bullet);
};

}  // namespace ostra
