#pragma once
// A projectile's rules: launch, lifetime, the hit rules on the monsters it touches and the way
// back to the pool. It is the projectile's one member of the battle frame (Projectiles step) and
// steps its track there too.
//
// The stop: a used-up projectile keeps moving but hurts nothing for 0.2 s of real time, then
// stops and goes back to the pool. The delay goes through one ordered queue for every projectile
// (BulletTimerQueue) with the launch generation it was scheduled in: a projectile destroyed,
// put back or launched again in between is not touched. At stop time the firing holder is looked
// up again from the hero, so a holder that went with its hero is never reached; without one the
// projectile goes straight back to the pool.
//
// The hit bookkeeping holds one entry per monster counted, with the life it was counted in
// (MonsterBase::SpawnGeneration): a monster taken again from its pool is a new monster, hurt
// as one, and takes its old entry's place in the count.
// Entries that can no longer change an answer are dropped as the frame passes (an Interval
// projectile without a monster limit forgets a monster once its hurtCd has passed, as touching
// it again then hurts it at once either way; a projectile without a limit forgets monsters that
// died), so it does not grow with every monster ever touched.
//
// A used-up projectile takes its trigger area out of the world until its next launch: its tail
// hurts nothing, and a shot lying in a crowd would otherwise have its pairs found and reported
// every step until the stop. (The reference way keeps it in, as the first design did.)

#include "game/core/BattleUpdater.h"
#include "game/data/BulletType.h"
#include "game/weapons/BulletDefines.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class Collider2D;
}

namespace ostra {

class BulletColliderController;
class BulletInfo;
class BulletObject;
class BulletTrack;
class MonsterBase;

class BulletController : public engine::Component, public BattleUpdater {
    OSTRA_COMPONENT(BulletController, engine::Component)
public:
    /// Seconds of real time between being used up and going back to the pool.
    static constexpr float StopDelay = 0.2f;

    /// One counted monster: which life of it, and when it was last hurt.
    struct HurtEntry {
        /// The monster's address, only compared (a look-up reads no other memory); `monster`
        /// says whether it is still that object.
        const MonsterBase* key = nullptr;
        engine::Ref<MonsterBase> monster;
        uint32_t life = 0;
        /// The projectile's clock (seconds of play since launch) at the last hurt.
        double hurtAt = 0;
    };

    BulletType bulletType = BulletType::Point;
    BulletUnitState state = BulletUnitState::Idle;
    bool colliderEnable = true;
    engine::Ref<BulletColliderController> colliderController;
    engine::Ref<BulletTrack> track;
    BulletObject* bulletData = nullptr;
    /// The holder at launch; only compared, never followed (it may go with its hero).
    const BulletInfo* bulletInfo = nullptr;
    std::vector<HurtEntry> hurtMonsters;
    float hurtCd = 0;
    /// Seconds since launch, for the lifetime rule.
    float duration = 0;

    virtual void InitData(BulletType kind);
    /// Makes the room a launch with `data` counts its monsters in (allocates only the first time).
    void MakeRoom(const BulletObject* data);
    virtual void Move() {}
    virtual void OnColliderSuccess(MonsterBase* monster);

    bool CheckHurt() const { return state == BulletUnitState::Idle; }
    void RefreshState();
    void SetDisabled() { state = BulletUnitState::Disabled; }
    /// Schedules the 0.2 s stop of this launch (once per launch).
    void StopBullet();
    /// Hurts the monster and puts the weapon's effect on it (only while Idle).
    void HurtMonster(MonsterBase* monster);

    /// Asks for the track's OnBulletTimer(event) after `delay` seconds of real time, unless
    /// this launch ends first.
    void ScheduleTimer(float delay, int32_t event);
    /// Counts launches; a scheduled stop or timer of another launch does nothing.
    uint32_t LaunchGeneration() const { return launch_; }
    /// True once the stop of this launch is scheduled.
    bool StopScheduled() const { return stopScheduled_; }
    /// The scheduled stop is due: stop the track, put the object back, forget the monsters.
    void FinishStop();
    /// A queued timer of this launch is due.
    void OnQueuedTimer(uint32_t generation, int32_t event);
    /// Seconds of play since the entry's monster was last hurt.
    float SecondsSince(const HurtEntry& e) const { return static_cast<float>(clock_ - e.hurtAt); }

    /// The contact relay's stay report.
    void OnBulletStay(engine::Collider2D* other);

    static void Reflect(engine::FieldTable<BulletController>& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void BattleUpdate() override;

private:
    /// Looks bulletData up again when stat records were dropped since it was taken; a weapon
    /// no longer carried uses its projectile up.
    void RefreshData();
    /// The entry of `monster` (of whichever life), or null.
    HurtEntry* Find(const MonsterBase* monster);
    /// Counts the monster at `key` as hurt at this life.
    void Note(const MonsterBase* key, const engine::Ref<MonsterBase>& monster, uint32_t life);
    /// Puts every entry in the address index.
    void RebuildIndex();
    void IndexEntry(uint32_t at);
    void Connect();
    /// Puts the trigger area in or out of the physics world.
    void SetColliding(bool on);
    engine::Ref<engine::Collider2D> collider_;  // the relay's trigger area
    BulletType kind_ = BulletType::Point;       // the kind of the current launch
    uint32_t launch_ = 0;
    uint32_t dataEpoch_ = 0;
    bool stopScheduled_ = false;
    bool connected_ = false;
    /// A ray or an aura lying in a crowd counts hundreds of monsters and is told of each touching
    /// one every frame: past a few entries a look-up goes through this open-addressed table of
    /// entry numbers plus 1 (0 free), by address. It answers only while `indexed_` entries are
    /// all it holds. A removal or a clear sets `indexed_` to 0 (the count alone cannot tell: an
    /// entry dropped and another added leave it as it was, with the moved entry's slot stale and
    /// the look-up then missing a counted monster as the addresses happen to collide), and the
    /// table is made again at the next look-up.
    std::vector<uint32_t> index_;
    size_t indexed_ = 0;
    double clock_ = 0;  // seconds of play since launch, as the entries' hurt times count
    // The hurt time of the entry OnColliderSuccess left for its monster, or -1 (none kept).
    double lastHurtAt_ = -1;
    // Before it no entry of an interval shot without a limit is past its cooldown (`sweepCd_`).
    double nextSweep_ = 0;
    float sweepCd_ = -1;
    // Since when the sweeps have forgotten entries by `sweepCd_` (a contact's memo from before
    // then cannot tell whether its entry was forgotten by another cooldown).
    double cdSince_ = 0;
};

}  // namespace ostra
