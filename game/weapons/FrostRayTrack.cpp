/*
 * Places a ray once at launch and from then on moves only its hit box. Awake keeps the template's
 * box, StartMove puts it back before each flight, and Move rewrites it from existTime once
 * BoxDelay has passed.
 */
#include "game/weapons/FrostRayTrack.h"

#include "game/weapons/BulletHelper.h"
#include "game/weapons/BulletObject.h"

#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ParticleSystem.h"

namespace ostra {

void FrostRayTrack::Reflect(engine::FieldTable<FrostRayTrack>& t) {
    t.Field("rayParticle", &FrostRayTrack::rayParticle)
        .Field("boxCollider2D", &FrostRayTrack::boxCollider2D)
        .Field("runningLength", &FrostRayTrack::runningLength);
}

void FrostRayTrack::Awake() {
    if (engine::BoxCollider2D* box = boxCollider2D.Get()) {
        boxHome_ = box->offset;
        boxHomeSize_ = box->size;
    }
}

void FrostRayTrack::UpdateSpeed() {
    if (bulletData) moveSpeed = bulletData->FSpeed();
}

void FrostRayTrack::StartMove() {
    BulletTrack::StartMove();
    forward = BulletHelper::Forward();
    const engine::Vector3 centre = BulletHelper::CenterPosition();
    Place({centre.x + 0.5f * forward.x, centre.y + 0.5f * forward.y, centre.z});
    transform()->SetLocalEulerAngles({0, 0, BulletHelper::ForwardAngle()});
    scale = bulletData ? bulletData->FScale() : 1.0f;
    if (engine::BoxCollider2D* box = boxCollider2D.Get()) {
        box->offset = boxHome_;
        box->size = boxHomeSize_;
    }
    if (engine::ParticleSystem* ray = rayParticle.Get()) {
        ray->startSize = scale;
        // Drops particles still alive from the pooled ray's previous launch.
        ray->Clear();
        ray->Play();
    }
}

void FrostRayTrack::Move() {
    if (!(existTime > BoxDelay)) return;
    if (engine::BoxCollider2D* box = boxCollider2D.Get()) {
        // Worked out from existTime rather than added up per frame, so frame length does not
        // matter: at 0.5 s the box is centred 0.25 * 40 + 5 = 15 units along the ray.
        box->offset = {(existTime - BoxDelay) * BoxSpeed + BoxStart, 0};
        box->size = {runningLength, boxHomeSize_.y};
    }
}

}  // namespace ostra
