/*
 * Starts the ball at the hero's centre and moves it in a straight line along dir, which is not set
 * here but comes in through SetDir.
 */
#include "game/weapons/FireballTrack.h"

#include "game/weapons/BulletHelper.h"
#include "game/weapons/BulletObject.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace ostra {

void FireballTrack::Reflect(engine::FieldTable<FireballTrack>& t) {
    t.Field("particle", &FireballTrack::particle);
}

void FireballTrack::StartMove() {
    BulletTrack::StartMove();
    forward = BulletHelper::Forward();
    transform()->SetPosition(BulletHelper::CenterPosition());
    transform()->SetLocalEulerAngles({0, 0, BulletHelper::ForwardAngle()});
    if (engine::ParticleSystem* fx = particle.Get()) fx->Play();
}

void FireballTrack::Move() {
    const float dt = engine::Time::deltaTime();
    // A dir of length 1, a speed of 10 and a frame of 0.02 s give a step of 0.2 units.
    MoveBy({dir.x * moveSpeed * dt, dir.y * moveSpeed * dt, 0});
}

// Called from the base's StartMove, so Move works with the speed taken at launch.
void FireballTrack::UpdateSpeed() { moveSpeed = bulletData ? bulletData->FSpeed() : 0.0f; }

}  // namespace ostra
