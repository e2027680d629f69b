/*
 * Winds a shot outward from the hero: Move advances an angle by the weapon's speed and steps along
 * it by a growing radius.
 */
#include "game/weapons/SpiralTrack.h"

#include "game/weapons/BulletHelper.h"
#include "game/weapons/BulletObject.h"
#include "game/weapons/PointTrack.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace ostra {

void SpiralTrack::Reflect(engine::FieldTable<SpiralTrack>& t) {
    t.Field("alpha", &SpiralTrack::alpha).Field("beta", &SpiralTrack::beta);
}

void SpiralTrack::StartMove() {
    BulletTrack::StartMove();
    transform()->SetPosition(BulletHelper::CenterPosition());
    dir = PointTrack::RandomDir();
}

void SpiralTrack::StopMove() {
    BulletTrack::StopMove();
    // StartMove does not reset the angle, so without this a pooled shot would begin its next
    // launch on an outer turn.
    time = 0;
    r = 0;
}

void SpiralTrack::Move() {
    const float dt = engine::Time::deltaTime();
    time += dt * (bulletData ? bulletData->speed : 0.0f);
    r = alpha + time * beta;
    const float step = dt * ReferenceFps;  // 1 at 60 frames a second
    // With alpha = beta = 1 and time = 2, r is 3, a step of 0.01 units at 60 frames a second.
    MoveBy({r * std::cos(time) / 300.0f * step, r * std::sin(time) / 300.0f * step, 0});
}

}  // namespace ostra
