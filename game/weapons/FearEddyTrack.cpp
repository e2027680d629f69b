#include "game/weapons/FearEddyTrack.h"

#include "game/weapons/BulletHelper.h"
#include "game/weapons/BulletObject.h"

#include "engine/core/Transform.h"

namespace ostra {

void FearEddyTrack::UpdateSpeed() {
    if (bulletData) moveSpeed = bulletData->FSpeed();
}

void FearEddyTrack::StartMove() {
    BulletTrack::StartMove();
    forward = BulletHelper::Forward();
    transform()->SetPosition(BulletHelper::RolePosition());
}

void FearEddyTrack::Move() {
    transform()->SetPosition(BulletHelper::RolePosition());
    UpdateScale();
}

}  // namespace ostra
