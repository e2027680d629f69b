/*
 * Turns a shadow toward its monster once at launch, then stretches it by raising the x scale of
 * shadowTrans. SetTarget must come before StartMove, which reads the target for that single turn.
 */
#include "game/weapons/BlackShadowTrack.h"

#include "game/monsters/OstraHelper.h"
#include "game/weapons/BulletController.h"
#include "game/weapons/BulletHelper.h"
#include "game/weapons/BulletObject.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace ostra {

void BlackShadowTrack::Reflect(engine::FieldTable<BlackShadowTrack>& t) {
    t.Field("shadowTrans", &BlackShadowTrack::shadowTrans).Field("animator", &BlackShadowTrack::animator);
}

void BlackShadowTrack::SetTarget(engine::Transform* target) {
    monsterTrans = target;
    // Kept apart from the Ref so the id remains known after the monster is destroyed, when the
    // spawner needs it to release the claim.
    targetId_ = target ? target->gameObject()->GetInstanceID() : 0;
}

void BlackShadowTrack::UpdateSpeed() {
    if (bulletData) moveSpeed = bulletData->FSpeed();
}

void BlackShadowTrack::StartMove() {
    BulletTrack::StartMove();
    bulletController = GetComponent<BulletController>();
    forward = BulletHelper::Forward();
    // Placed first, since the direction below is measured from this position.
    Place(BulletHelper::RolePosition());
    if (engine::Transform* target = monsterTrans.Get()) {
        const engine::Vector3 d = target->position() - transform()->position();
        const engine::Vector2 dir = engine::Vector2{d.x, d.y}.normalized();
        transform()->SetLocalEulerAngles({0, 0, OstraHelper::GetAngleByVector(dir)});
    }
    // Undoes the stretch left by an earlier launch.
    if (engine::Transform* shadow = shadowTrans.Get()) shadow->SetLocalScale({1, 1, 1});
}

void BlackShadowTrack::Move() {
    const BulletController* controller = bulletController.Get();
    // Growth stops once the projectile is disabled or its monster is gone; the length reached
    // stays.
    if (!controller || controller->state == BulletUnitState::Disabled || !monsterTrans) return;
    engine::Transform* shadow = shadowTrans.Get();
    if (!shadow || !bulletData) return;
    const float frames = engine::Time::deltaTime() * ReferenceFps;
    engine::Vector3 s = shadow->localScale();
    // At speed 5 and a 1/30 s frame, frames is 2 and x grows by 0.02.
    s.x += bulletData->FSpeed() * GrowthPerFrame * frames;
    shadow->SetLocalScale(s);
}

}  // namespace ostra
