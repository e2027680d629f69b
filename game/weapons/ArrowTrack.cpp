/*
 * Flies an arrow along a fixed direction, reading the weapon's speed again at each move.
 */
#include "game/weapons/ArrowTrack.h"

#include "game/monsters/OstraHelper.h"
#include "game/weapons/BulletObject.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace ostra {

void ArrowTrack::SetPosition(engine::Vector3 position) { Place(position); }

void ArrowTrack::SetDir(engine::Vector3 d) {
    dir = engine::Vector3{d.x, d.y, 0};
    transform()->SetLocalEulerAngles({0, 0, OstraHelper::GetAngleByVector({d.x, d.y})});
}

void ArrowTrack::StartMove() { BulletTrack::StartMove(); }

void ArrowTrack::Move() {
    const float speedNow = bulletData ? bulletData->FSpeed() : 0.0f;
    // At speed 2 and a 0.02 s frame the step is 0.2 units; without weapon data it is 0.
    const float step = speedNow * engine::Time::deltaTime() * 5;
    MoveBy({dir.x * step, dir.y * step, 0});
}

}  // namespace ostra
