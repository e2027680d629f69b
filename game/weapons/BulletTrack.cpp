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
    if (dataEpoch_ == BulletObject::Retired()) return;
    dataEpoch_ = BulletObject::Retired();
    bulletData = BulletHelper::GetBullet(kind_);
}

void BulletTrack::StartMove() {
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
