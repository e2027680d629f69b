/*
 * Keeps one projectile's launch state and drives its motion. InitData has to come before
 * StartMove, which reads the parent, allows movement and applies size and speed from bulletData.
 * From then on TrackUpdate adds up the time and calls the kind's Move, which can shift the
 * projectile through MoveBy or Place.
 */
#include "game/weapons/BulletTrack.h"

#include "game/weapons/BulletHelper.h"
#include "game/weapons/BulletObject.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace ostra {

void BulletTrack::InitData(BulletType kind) {
    kind_ = kind;
    dataEpoch_ = BulletObject::Retired();
    bulletData = BulletHelper::GetBullet(kind);
    existTime = 0;
}

void BulletTrack::RefreshData() {
    // An unchanged Retired value means the pointer taken earlier still holds, so the usual frame
    // skips the lookup.
    if (dataEpoch_ == BulletObject::Retired()) return;
    dataEpoch_ = BulletObject::Retired();
    bulletData = BulletHelper::GetBullet(kind_);
}

void BulletTrack::ReadParent() {
    engine::Transform* parent = transform()->parent();
    if (!parent) {
        flatParent_ = true;
        parentOrigin_ = {};
        return;
    }
    const engine::Quaternion q = parent->rotation();
    const engine::Vector3 s = parent->lossyScale();
    flatParent_ = q.x == 0 && q.y == 0 && q.z == 0 && s.x == 1 && s.y == 1 && s.z == 1;
    parentOrigin_ = parent->position();
}

void BulletTrack::MoveBy(engine::Vector3 delta) {
    engine::Transform* t = transform();
    // The parent's position is compared on every call, so a moved parent sends this down the
    // world-space path. Its rotation and scale are taken as they were at StartMove.
    if (flatParent_ && t->parent() && t->parent()->position() == parentOrigin_) {
        const engine::Vector3 p = t->localPosition();
        t->SetLocalPosition({p.x + delta.x, p.y + delta.y, p.z + delta.z});
    } else {
        const engine::Vector3 p = t->position();
        t->SetPosition({p.x + delta.x, p.y + delta.y, p.z + delta.z});
    }
}

void BulletTrack::Place(engine::Vector3 p) {
    engine::Transform* t = transform();
    if (flatParent_ && t->parent() && t->parent()->position() == parentOrigin_)
        t->SetLocalPosition({p.x - parentOrigin_.x, p.y - parentOrigin_.y, p.z - parentOrigin_.z});
    else
        t->SetPosition(p);
}

void BulletTrack::StartMove() {
    ReadParent();
    canMove = true;
    UpdateScale();
    UpdateSpeed();
}

void BulletTrack::StopMove() {
    canMove = false;
    existTime = 0;
}

void BulletTrack::Move() {}

void BulletTrack::UpdateShow(bool) {}

void BulletTrack::UpdateScale() {
    if (!bulletData) return;
    const float s = bulletData->FScale();
    transform()->SetLocalScale({s, s, s});
}

void BulletTrack::UpdateSpeed() {
    if (bulletData) speed = bulletData->FSpeed();
}

void BulletTrack::UpdateDuration() {}

void BulletTrack::OnBulletTimer(int32_t) {}

void BulletTrack::TrackUpdate(float dt) {
    if (engine::Time::timeScale() == 0) return;
    existTime += dt;
    RefreshData();
    if (canMove && bulletData) Move();
}

}  // namespace ostra
