/*
 * Puts a cloud at a random spot by the hero at launch and sizes it from the weapon, or at 1
 * without weapon data.
 */
#include "game/weapons/PoisonTrack.h"

#include "game/weapons/BulletHelper.h"
#include "game/weapons/BulletObject.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

#include <cmath>
#include <numbers>

namespace ostra {

void PoisonTrack::UpdateSpeed() {
    if (bulletData) moveSpeed = bulletData->FSpeed();
}

void PoisonTrack::StartMove() {
    BulletTrack::StartMove();
    forward = BulletHelper::Forward();
    const float theta = engine::Random::Range(0.0f, 2 * std::numbers::pi_v<float>);
    // The whole-number Range leaves out 5, so each half-axis is 0 to 4: a = 4, c = 2, theta = 0
    // lands 4 units right.
    const float a = static_cast<float>(engine::Random::Range(0, 5));
    const float c = static_cast<float>(engine::Random::Range(0, 5));
    const engine::Vector3 centre = BulletHelper::CenterPosition();
    Place({centre.x + a * std::cos(theta), centre.y + c * std::sin(theta), centre.z});
    const float s = bulletData ? bulletData->FScale() : 1.0f;
    transform()->SetLocalScale({s, s, 1});
}

}  // namespace ostra
