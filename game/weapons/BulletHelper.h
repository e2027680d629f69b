#pragma once
// Look-ups the weapon side shares: a kind's weapon record, the hero's stat record and firing
// holder of a kind, and the hero's controller whose centre, position and facing aim and place
// the projectiles.

#include "game/data/BulletType.h"

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace ostra {

class BulletInfo;
class BulletObject;
class RoleController;
class TBulletInfo;

class BulletHelper {
public:
    /// The weapon record of the kind; null when the table has none.
    static const TBulletInfo* GetBulletTemp(BulletType kind);
    /// The hero's stat record of the kind (RoleData.GetBullet); null when not carried.
    static BulletObject* GetBullet(BulletType kind);
    /// The firing holder of the kind on the current hero object; null without hero or weapon.
    static BulletInfo* GetBulletInfo(BulletType kind);
    /// The current hero object, or null.
    static engine::GameObject* GetRoleObject();
    /// The current hero object's controller, or null.
    static RoleController* GetRoleController();

    /// The hero's centre point (its centre transform, else the hero object); the origin without
    /// a hero.
    static engine::Vector3 CenterPosition();
    /// The hero object's position; the origin without a hero.
    static engine::Vector3 RolePosition();
    /// The hero's facing (a unit vector); (-1, 0) without a hero, the controller's start facing.
    static engine::Vector2 Forward();
    /// The hero's facing angle in degrees; 180 without a hero.
    static float ForwardAngle();
};

}  // namespace ostra
