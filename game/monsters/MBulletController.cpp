/*
 * Takes a monster's bullet from launch to its return to the pool. InitData loads its data and
 * starts its track; touching the hero or running out of time sets the state to Disabled, after
 * which Update waits StopDelay, stops the track and despawns the object. A reused bullet needs
 * InitData again to clear the last flight's state and timers.
 */
#include "game/monsters/MBulletController.h"

#include "game/core/ObjectPooler.h"
#include "game/data/BulletTemplate.h"
#include "game/data/BulletType.h"
#include "game/monsters/MPointTrack.h"
#include "game/monsters/MonsterBase.h"
#include "game/monsters/MonsterManager.h"
#include "game/persist/DataMng.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace ostra {

void MBulletController::Reflect(engine::FieldTable<MBulletController>& t) {
    t.Field("bulletType", &MBulletController::bulletType)
        .Field("colliderEnable", &MBulletController::colliderEnable);
}

void MBulletController::Awake() { track = gameObject()->GetComponent<MPointTrack>(); }

void MBulletController::InitData(BulletType type) {
    bulletData = MonsterManager::GetMonsterBulletObject(type);
    state = BulletUnitState::Idle;
    // A missing or non-positive cooldown becomes 1 second; with 0 the first stay step would
    // already hit.
    hurtCd = bulletData && bulletData->hurtCd() > 0 ? bulletData->hurtCd() : 1.0f;
    duration = 0;
    // Taken again: no count toward a hit and no return pending from its last flight.
    lastHurtTime = 0;
    stopAt_ = -1;
    if (!track) track = gameObject()->GetComponent<MPointTrack>();
    if (track) {
        track->Initialize(bulletData ? bulletData->speed() : 0.0f);
        track->StartMove();
    }
}

void MBulletController::Update() {
    // A negative stopAt_ means no return is pending. The wait uses unscaled time, so it passes
    // even while game time stands still.
    if (stopAt_ >= 0) {
        if (engine::Time::unscaledTime() < stopAt_) return;
        stopAt_ = -1;
        if (track) track->StopMove();
        if (ObjectPooler* pooler = ObjectPooler::Instance())
            pooler->Despawn(gameObject());
        else
            gameObject()->SetActive(false);
        return;
    }
    if (!bulletData) return;  // never launched
    duration += engine::Time::deltaTime();
    if (bulletData->duration() > 0 && duration >= bulletData->duration()) state = BulletUnitState::Disabled;
    // Serves both endings, expiry and a hit, and runs once, since the next frame takes the branch
    // at the top.
    if (state == BulletUnitState::Disabled) stopAt_ = engine::Time::unscaledTime() + StopDelay;
}

void MBulletController::OnColliderSuccess() {
    if (DataMng* data = DataMng::Instance())
        data->RoleData.Gethur(static_cast<int>(bulletData ? bulletData->damage() : 0.0f));
    // Leaving Idle makes both triggers ignore further contact, so one flight hurts the hero at
    // most once.
    state = BulletUnitState::Disabled;
}

void MBulletController::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!colliderEnable || state != BulletUnitState::Idle || !MonsterBase::IsHero(other)) return;
    OnColliderSuccess();
}

void MBulletController::OnTriggerStay2D(engine::Collider2D* other) {
    if (!colliderEnable || state != BulletUnitState::Idle || !MonsterBase::IsHero(other)) return;
    // Matters when entering did not hit, for example because colliderEnable was still false then.
    lastHurtTime += engine::Time::fixedDeltaTime();
    // Counted in whole physics steps, as the monsters' own contact is: fifty steps of 0.02 s sum
    // to a hair under 1 in float.
    if (lastHurtTime >= hurtCd - 1e-4f) {
        OnColliderSuccess();
        lastHurtTime -= hurtCd;
    }
}

}  // namespace ostra
