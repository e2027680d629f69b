#include "game/weapons/BulletController.h"

#include "game/core/GameManager.h"
#include "game/core/ObjectPooler.h"
#include "game/framework/OrvTimer.h"
#include "game/monsters/MonsterBase.h"
#include "game/weapons/BulletColliderController.h"
#include "game/weapons/BulletHelper.h"
#include "game/weapons/BulletInfo.h"
#include "game/weapons/BulletObject.h"
#include "game/weapons/BulletSpawner.h"
#include "game/weapons/BulletTimerQueue.h"
#include "game/weapons/BulletTrack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

namespace ostra {
namespace {

void StayThunk(engine::Component* target, engine::Collider2D* other) {
    static_cast<BulletController*>(target)->OnBulletStay(other);
}
void IgnoreContact(engine::Component*, engine::Collider2D*) {}

/// Truncates toward zero like a cast, without the undefined cases (NaN, out of range).
int DamageOf(float value) {
    if (!(value > -2147483648.0f)) return value != value ? 0 : INT32_MIN;
    if (!(value < 2147483647.0f)) return INT32_MAX;
    return static_cast<int>(value);
}

// Below this many entries a walk of the list is quicker than hashing.
constexpr size_t kIndexFrom = 16;
uint32_t AddressHash(const void* p) {
    const auto v = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p) >> 4);
    return static_cast<uint32_t>((v * 0x9E3779B97F4A7C15ull) >> 32);
}
// Slots of the address table for `entries`: at most half full.
size_t IndexSize(size_t entries) {
    size_t size = 64;
    while (size < 2 * entries) size <<= 1;
    return size;
}

bool GamePaused() {
    GameManager* game = GameManager::Instance();
    return game ? game->IsGamePause() : engine::Time::timeScale() == 0;
}

}  // namespace

void BulletController::Reflect(engine::FieldTable<BulletController>& t) {
    t.Field("bulletType", &BulletController::bulletType)
        .Field("colliderEnable", &BulletController::colliderEnable)
        .Field("colliderController", &BulletController::colliderController);
}

void BulletController::Awake() {
    track = GetComponent<BulletTrack>();
    Connect();
}

void BulletController::Connect() {
    if (connected_ || !colliderEnable) return;
    BulletColliderController* relay = colliderController.Get();
    if (!relay) relay = gameObject()->GetComponentInChildren<BulletColliderController>(true);
    if (!relay) return;
    colliderController = relay;
    collider_ = relay->GetComponent<engine::Collider2D>();
    relay->onTriggerStay = ColliderDelegate{this, &StayThunk};
    relay->onTriggerEnter = ColliderDelegate{this, &IgnoreContact};
    relay->onTriggerExit = ColliderDelegate{this, &IgnoreContact};
    connected_ = true;
}

void BulletController::OnEnable() { JoinBattleStep(BattleStep::Projectiles); }

void BulletController::OnDisable() {
    LeaveBattleStep();
    // Put back (or taken out of play some other way): whatever this launch scheduled is void.
    ++launch_;
    stopScheduled_ = false;
}

void BulletController::InitData(BulletType kind) {
    kind_ = kind;
    dataEpoch_ = BulletObject::Retired();
    bulletData = BulletHelper::GetBullet(kind);
    bulletInfo = BulletHelper::GetBulletInfo(kind);
    state = BulletUnitState::Idle;
    duration = 0;
    clock_ = 0;
    nextSweep_ = 0;
    sweepCd_ = -1;
    cdSince_ = 0;
    ++launch_;
    stopScheduled_ = false;
    hurtMonsters.clear();
    indexed_ = 0;
    SetColliding(true);
    MakeRoom(bulletData);
    if (!track) track = GetComponent<BulletTrack>();
    if (BulletTrack* t = track.Get()) {
        t->InitData(kind);
        t->StartMove();
    }
}

void BulletController::MakeRoom(const BulletObject* data) {
    // Room for as many monsters as the weapon may count (its spawner makes it for the copies its
    // pool holds, or else a copy's first launch does); a weapon without a limit gets room for a
    // thick crowd. Launches then count without allocating.
    const size_t room = data && data->hurtCount > 0 ? static_cast<size_t>(data->hurtCount) : 256;
    if (hurtMonsters.capacity() < room) hurtMonsters.reserve(room);
    // The address table that room may need, made now too (a list past 16 makes one).
    if (room >= kIndexFrom && index_.capacity() < IndexSize(room)) index_.reserve(IndexSize(room));
}

void BulletController::RefreshData() {
    if (dataEpoch_ == BulletObject::Retired()) return;
    dataEpoch_ = BulletObject::Retired();
    bulletData = BulletHelper::GetBullet(kind_);
    if (!bulletData) state = BulletUnitState::Disabled;
}

void BulletController::BattleUpdate() {
    const float dt = engine::Time::deltaTime();
    RefreshData();
    if (BulletTrack* t = track.Get()) {
        t->TrackUpdate(dt);
        if (!isActiveAndEnabled()) return;  // the track ended the projectile
    }
    if (GamePaused()) return;
    duration += dt;
    if (bulletData) {
        const float lifetime = bulletData->FDuration();
        if (lifetime > 0 && duration >= lifetime) state = BulletUnitState::Disabled;
    }
    if (state == BulletUnitState::Disabled && !stopScheduled_) StopBullet();

    clock_ += dt;
    const bool unlimited = (!bulletData || bulletData->hurtCount <= 0) && !BulletReference::enabled;
    if (!unlimited) return;
    // Without a limit an entry only answers "hurt this life, and when". An interval entry is
    // forgotten once its cooldown has passed, whatever became of its monster (a look-up checks
    // the object and its life anyway, so a monster gone or come back in the meantime is hurt as
    // a new one, and an entry past its cooldown answers as a forgotten one): the list is read
    // only when its oldest entry may have passed its cooldown, not every frame by a shot lying
    // in a crowd. A once entry is forgotten when its monster is gone or comes back.
    const bool interval = bulletData && bulletData->hurtType == BulletHurtType::Interval;
    const float cd = bulletData ? bulletData->hurtCd : 0.0f;
    // A cooldown changed in flight (an award) counts from the next frame.
    if (interval && clock_ < nextSweep_ && cd == sweepCd_) return;
    if (cd != sweepCd_) cdSince_ = clock_;
    sweepCd_ = cd;
    double oldest = clock_;
    for (size_t i = 0; i < hurtMonsters.size();) {
        HurtEntry& e = hurtMonsters[i];
        bool forget = false;
        if (interval) {
            forget = SecondsSince(e) >= cd;
        } else {
            const MonsterBase* m = e.monster.Get();
            forget = !m || m->SpawnGeneration() != e.life;
        }
        if (forget) {
            e = hurtMonsters.back();
            hurtMonsters.pop_back();
            indexed_ = 0;  // the moved entry's slot is stale
            continue;
        }
        oldest = std::min(oldest, e.hurtAt);
        ++i;
    }
    // Hurt times only move on, and new entries start now: none can pass its cooldown before the
    // oldest does. A hair early, so the float rule above decides at the frame it comes true.
    nextSweep_ = hurtMonsters.empty() ? 0 : oldest + cd - 1e-3;
}

void BulletController::SetColliding(bool on) {
    engine::Collider2D* c = collider_.Get();
    if (c && c->enabled() != on) c->SetEnabled(on);
}

void BulletController::StopBullet() {
    stopScheduled_ = true;
    if (BulletReference::enabled) {
        engine::Ref<BulletController> self = this;
        const uint32_t launch = launch_;
        OrvTimer::RegisterOnceTime(StopDelay, [self, launch] {
            if (BulletController* c = self.Get()) c->OnQueuedTimer(launch, BulletTimerQueue::StopEvent);
        });
        return;
    }
    BulletTimerQueue::Instance().Schedule(StopDelay, this, launch_, BulletTimerQueue::StopEvent);
    SetColliding(false);
}

void BulletController::RefreshState() {
    if (state == BulletUnitState::Disabled && !stopScheduled_) StopBullet();
}

void BulletController::ScheduleTimer(float delay, int32_t event) {
    BulletTimerQueue::Instance().Schedule(delay, this, launch_, event);
}

void BulletController::OnQueuedTimer(uint32_t generation, int32_t event) {
    if (generation != launch_) return;
    if (event == BulletTimerQueue::StopEvent) {
        FinishStop();
    } else if (BulletTrack* t = track.Get()) {
        t->OnBulletTimer(event);
    }
}

void BulletController::FinishStop() {
    engine::Ref<BulletController> self = this;
    if (BulletTrack* t = track.Get()) t->StopMove();
    if (!self) return;
    hurtMonsters.clear();
    indexed_ = 0;
    // The holder is looked up again: the one of the launch may have gone with its hero.
    BulletInfo* holder = BulletHelper::GetBulletInfo(kind_);
    if (holder && holder->spawner) {
        holder->spawner->Recycle(gameObject());
    } else if (ObjectPooler* pooler = ObjectPooler::Instance()) {
        pooler->Despawn(gameObject());
    } else {
        gameObject()->SetActive(false);
    }
}

BulletController::HurtEntry* BulletController::Find(const MonsterBase* monster) {
    if (hurtMonsters.size() < kIndexFrom) {
        for (HurtEntry& e : hurtMonsters)
            if (e.key == monster && e.monster.RefersTo(monster)) return &e;
        return nullptr;
    }
    if (indexed_ != hurtMonsters.size()) RebuildIndex();
    // Several entries may share an address (an object destroyed and another made where it was):
    // the probe goes on past those whose object is gone.
    const size_t mask = index_.size() - 1;
    for (size_t h = AddressHash(monster) & mask; index_[h] != 0; h = (h + 1) & mask) {
        HurtEntry& e = hurtMonsters[index_[h] - 1];
        if (e.key == monster && e.monster.RefersTo(monster)) return &e;
    }
    return nullptr;
}

void BulletController::Note(const MonsterBase* key, const engine::Ref<MonsterBase>& monster, uint32_t life) {
    const bool current = indexed_ == hurtMonsters.size() && hurtMonsters.size() >= kIndexFrom;
    hurtMonsters.push_back(HurtEntry{key, monster, life, clock_});
    if (!current) return;
    if (2 * hurtMonsters.size() > index_.size())
        RebuildIndex();
    else
        IndexEntry(static_cast<uint32_t>(hurtMonsters.size() - 1));
}

void BulletController::RebuildIndex() {
    index_.assign(IndexSize(hurtMonsters.size()), 0);
    indexed_ = 0;
    for (uint32_t i = 0; i < hurtMonsters.size(); ++i) IndexEntry(i);
}

void BulletController::IndexEntry(uint32_t at) {
    const size_t mask = index_.size() - 1;
    size_t h = AddressHash(hurtMonsters[at].key) & mask;
    while (index_[h] != 0) h = (h + 1) & mask;
    index_[h] = at + 1;
    ++indexed_;
}

namespace {
// A contact's memo for an interval shot: the launch (its low 8 bits) and the entry's hurt time
// rounded down to 1/256 s (24 bits, 18 hours). Rounded down, the time since it is never less
// than the entry's own, so a skip it allows is one the full rule would make too.
constexpr double kMemoTicks = 256;
uint32_t MemoOf(uint32_t launch, double hurtAt) {
    const double ticks = std::clamp(std::floor(hurtAt * kMemoTicks), 0.0, double{(1u << 24) - 1});
    return ((launch & 0xFFu) << 24) | static_cast<uint32_t>(ticks);
}
}  // namespace

void BulletController::OnBulletStay(engine::Collider2D* other) {
    // A used-up projectile hurts nothing and what it would still note changes no answer: its
    // 0.2 s tail in a crowd costs no look-ups.
    if (!other || state != BulletUnitState::Idle) return;
    // A ray or an aura lying in a crowd is told of each touching monster every step, and for most
    // steps the monster is within its cooldown. The contact's memo keeps the hurt time of that
    // monster's entry, so that such a report ends here without finding the monster or its entry.
    // The entry's time only moves on (a hurt, or a new life, which is a new contact too), so the
    // memo's is never later. Without a limit the entry is also forgotten once its cooldown has
    // passed: by the cooldown of the sweep that saw it, so the memo answers only while every
    // sweep since it used the cooldown in force now. Then the memo skips only what the full rule
    // would skip. The reference way keeps none.
    uint32_t* memo = BulletReference::enabled ? nullptr : engine::Physics2D::ContactMemo();
    RefreshData();
    if (!bulletData || state != BulletUnitState::Idle) return;
    const BulletObject& data = *bulletData;
    const bool interval = data.hurtType == BulletHurtType::Interval;
    if (memo && interval && *memo != 0 && (*memo >> 24) == (launch_ & 0xFFu)) {
        const double at = static_cast<double>(*memo & 0xFFFFFFu) / kMemoTicks;
        const bool sweepsAgree = data.hurtCount > 0 || (data.hurtCd == sweepCd_ && at >= cdSince_);
        if (sweepsAgree && static_cast<float>(clock_ - at) < data.hurtCd) return;
    }
    engine::GameObject* go = other->gameObject();
    if (!go || !go->CompareTag("monster")) return;
    // A "monster" collider without a monster is not a target.
    MonsterBase* monster = go->GetComponent<MonsterBase>();
    if (!monster) return;
    engine::Ref<BulletController> self = this;
    OnColliderSuccess(monster);
    // The hurt may have ended this projectile; the memo itself stays where it was (the step's
    // pair list does not move during its reports).
    if (!memo || !self || !interval) return;
    *memo = lastHurtAt_ >= 0 ? MemoOf(launch_, lastHurtAt_) : 0;
}

void BulletController::OnColliderSuccess(MonsterBase* monster) {
    lastHurtAt_ = -1;
    RefreshData();
    if (!monster || !bulletData) return;
    const BulletObject& data = *bulletData;
    engine::Ref<BulletController> self = this;
    // The hurt time a contact's memo may keep (OnBulletStay), set once the hurt's game code has
    // run: a call on this projectile from inside it would leave its own monster's time.
    auto keep = [&](double at) {
        if (self) lastHurtAt_ = at;
    };
    HurtEntry* e = Find(monster);
    if (e && e->life != monster->SpawnGeneration()) {
        // The object came back from its pool as a new monster: it takes its old place.
        e->life = monster->SpawnGeneration();
        e->hurtAt = clock_;
        const double at = clock_;
        HurtMonster(monster);
        keep(at);
        return;
    }
    if (e) {
        if (data.hurtType == BulletHurtType::Interval) {
            double at = e->hurtAt;
            if (SecondsSince(*e) >= data.hurtCd) {
                e->hurtAt = clock_;
                at = clock_;
                HurtMonster(monster);
            }
            keep(at);
        } else {
            state = BulletUnitState::Disabled;
        }
        return;
    }
    if (data.hurtCount > 0 && static_cast<int32_t>(hurtMonsters.size()) >= data.hurtCount) return;
    // The hurt may end the monster (or more): what is noted is the Ref taken before it.
    engine::Ref<MonsterBase> ref = monster;
    const uint32_t life = monster->SpawnGeneration();
    HurtMonster(monster);
    if (!self) return;
    Note(monster, ref, life);
    lastHurtAt_ = clock_;
    if (data.hurtType == BulletHurtType::Once && data.hurtCount > 0 &&
        static_cast<int32_t>(hurtMonsters.size()) >= data.hurtCount)
        state = BulletUnitState::Disabled;
}

void BulletController::HurtMonster(MonsterBase* monster) {
    RefreshData();
    if (state != BulletUnitState::Idle || !monster || !bulletData) return;
    engine::Ref<MonsterBase> ref = monster;
    const BuffType buff = bulletData->buffType;
    const float buffValue = bulletData->FBuffValue();
    monster->GetHurt(DamageOf(bulletData->FDamage()));
    monster = ref.Get();
    if (buff != BuffType::None && monster && !monster->bDeath) monster->AddBuff(buff, buffValue);
}

}  // namespace ostra
