/*
 * Works out the ball's place from the hero's centre afresh in each Move instead of adding steps,
 * so only time builds up; the radius and the angle follow from it.
 */
#include "game/weapons/DevilFireTrack.h"

#include "game/monsters/OstraHelper.h"
#include "game/weapons/BulletHelper.h"
#include "game/weapons/BulletObject.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace ostra {

void DevilFireTrack::Reflect(engine::FieldTable<DevilFireTrack>& t) {
    t.Field("alpha", &DevilFireTrack::alpha).Field("beta", &DevilFireTrack::beta);
}

void DevilFireTrack::StartMove() {
    // The base goes first because it reads the parent that Place relies on.
    BulletTrack::StartMove();
    // A pooled ball put back without its stop (a pool reset) starts its spiral afresh too.
    time = 0;
    r = 0;
    Place(BulletHelper::CenterPosition());
}

void DevilFireTrack::StopMove() {
    BulletTrack::StopMove();
    time = 0;
    r = 0;
}

void DevilFireTrack::Move() {
    time += engine::Time::deltaTime() * (bulletData ? bulletData->FSpeed() : 0.0f);
    // With alpha and beta 1 and a speed of 2, half a second gives time 1 and r 2, one radian on
    // from the start angle.
    r = alpha + time * beta;
    const float phi = OstraHelper::GetAngleByVector(dir) * 0.017453292f;
    const engine::Vector3 centre = BulletHelper::CenterPosition();
    Place({centre.x + r * std::cos(phi + time), centre.y + r * std::sin(phi + time), centre.z});
}

}  // namespace ostra
