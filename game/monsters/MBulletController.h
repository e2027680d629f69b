#pragma once
// The monster projectile's lifetime and hit: it flies (Idle) until it touches the hero or its
// record's duration is up, is then spent (Disabled) and goes back to its pool 0.2 s of real time
// later, flying on meanwhile. It hurts the hero once, only while in flight.
//
// The return is a deadline on the projectile itself, checked in its own Update, not a timer
// with a closure: nothing is allocated per projectile, a copy destroyed by a pool reset takes
// its deadline with it, and a copy taken again starts with none.
//
// The contacts come straight from the projectile's own collider (the object carries both), so
// this folder needs no relay component of the weapons' folder; colliderEnable switches them off.

#include "engine/core/Component.h"

#include <cstdint>

namespace engine {
class Collider2D;
}

namespace ostra {

class MPointTrack;
class TBulletInfo;
enum class BulletType : int32_t;

class MBulletController : public engine::Component {
    OSTRA_COMPONENT(MBulletController, engine::Component)
public:
    /// The projectile's two states, with the values of the hero projectiles' states.
    enum class BulletUnitState : int32_t { Idle = 1, Disabled = 3 };
    /// Seconds of real time between being spent and going back to the pool.
    static constexpr float StopDelay = 0.2f;

    int32_t bulletType = 1000;  // set in the template; not read
    BulletUnitState state = BulletUnitState::Disabled;
    bool colliderEnable = true;
    MPointTrack* track = nullptr;
    /// The weapon record of the monster projectile; null until set up.
    const TBulletInfo* bulletData = nullptr;
    float hurtCd = 1;
    float lastHurtTime = 0;
    float duration = 0;

    /// Sets the projectile up from the record of `bulletType` and starts its track.
    void InitData(BulletType bulletType);
    /// A hit on the hero: the record's damage (toward zero), and the projectile is spent.
    virtual void OnColliderSuccess();
    /// True while the return to the pool is pending.
    bool StopPending() const { return stopAt_ >= 0; }

    static void Reflect(engine::FieldTable<MBulletController>& t);
    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerStay2D(engine::Collider2D* other) override;

private:
    float stopAt_ = -1;  // real time of the return to the pool; < 0: none
};

}  // namespace ostra
