/*
 * Sets a blast down at a random spot by the hero when launched; nothing here moves it afterwards.
 */
#include "game/weapons/ShellBlastTrack.h"

#include "game/weapons/BulletHelper.h"
#include "game/weapons/BulletObject.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace ostra {

void ShellBlastTrack::StartMove() {
    BulletTrack::StartMove();
    forward = BulletHelper::Forward();
    const float theta = engine::Random::Range(0.0f, 6.2831853f);
    // Each half-axis is a whole number from 0 to 4, drawn separately: a = 3, c = 1 at a quarter
    // turn lands 1 unit above the centre.
    const int a = engine::Random::Range(0, 5);
    const int c = engine::Random::Range(0, 5);
    const engine::Vector3 centre = BulletHelper::CenterPosition();
    transform()->SetPosition({centre.x + a * std::cos(theta), centre.y + c * std::sin(theta), centre.z});
    const float s = bulletData ? bulletData->FScale() : 1.0f;
    transform()->SetLocalScale({s, s, 0});
}

void ShellBlastTrack::UpdateSpeed() { moveSpeed = bulletData ? bulletData->FSpeed() : 0.0f; }

}  // namespace ostra
