/*
 * Pins the eddy to the hero's position at launch and again in each Move.
 */
#include "game/weapons/FearEddyTrack.h"

#include "game/weapons/BulletHelper.h"
#include "game/weapons/BulletObject.h"

#include "engine/core/Transform.h"

namespace ostra {

// Fills moveSpeed and leaves the base's speed untouched; Place needs neither.
void FearEddyTrack::UpdateSpeed() {
    if (bulletData) moveSpeed = bulletData->FSpeed();
}

void FearEddyTrack::StartMove() {
    BulletTrack::StartMove();
    forward = BulletHelper::Forward();
    Place(BulletHelper::RolePosition());
}

void FearEddyTrack::Move() {
    Place(BulletHelper::RolePosition());
    UpdateScale();
}

}  // namespace ostra
