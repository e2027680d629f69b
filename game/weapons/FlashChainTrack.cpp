#include "game/weapons/FlashChainTrack.h"

#include "game/monsters/MonsterBase.h"
#include "game/weapons/BulletController.h"
#include "game/weapons/BulletHelper.h"
#include "game/weapons/BulletObject.h"
#include "game/weapons/UVFlashChain.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace ostra {
namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

bool FlashChainTrack::Target::SameLife() const {
    const MonsterBase* m = monster.Get();
    return m && m->SpawnGeneration() == life;
}

MonsterBase* FlashChainTrack::Target::Current() const {
    MonsterBase* m = monster.Get();
    return m && !m->bDeath && m->SpawnGeneration() == life ? m : nullptr;
}

void FlashChainTrack::Reflect(engine::FieldTable<FlashChainTrack>& t) {
    t.Field("flashRoot", &FlashChainTrack::flashRoot).Field("flashGo", &FlashChainTrack::flashGo);
}

void FlashChainTrack::Awake() {
    // A pooled copy wakes when its pool makes it, before the battle's steady frames: its links
    // for a chain of the weapon's length are made now (the pool hands its copies out in turn,
    // so a link made at a copy's first launch would come late in the battle).
    const BulletObject* data = BulletHelper::GetBullet(BulletType::FlashChain);
    const int length = data && data->hurtCount > 0 ? data->hurtCount : DefaultLinks;
    targetMonsters.reserve(static_cast<size_t>(length));
    flashChains.reserve(static_cast<size_t>(length));
    spare_.reserve(static_cast<size_t>(length));
    engine::Ref<FlashChainTrack> self = this;
    while (LinkObjects() < length) {
        UVFlashChain* link = MakeLink();
        if (!self || !link) return;
        spare_.emplace_back(link);
    }
}

void FlashChainTrack::AddTarget(MonsterBase* monster) {
    if (monster) targetMonsters.push_back(Target{monster, monster->SpawnGeneration()});
}

void FlashChainTrack::SetTargets(const std::vector<MonsterBase*>& monsters) {
    targetMonsters.clear();
    for (MonsterBase* m : monsters) AddTarget(m);
}

void FlashChainTrack::UpdateSpeed() {
    if (bulletData) moveSpeed = bulletData->FSpeed();
}

UVFlashChain* FlashChainTrack::TakeLink() {
    while (!spare_.empty()) {
        UVFlashChain* link = spare_.back().Get();
        spare_.pop_back();
        if (link) return link;
    }
    return MakeLink();
}

UVFlashChain* FlashChainTrack::MakeLink() {
    const engine::GameObject* original = flashGo.Get();
    if (!original) return nullptr;
    engine::GameObject* copy = engine::Instantiate(original, flashRoot.Get() ? flashRoot.Get() : transform());
    if (!copy) return nullptr;
    copy->SetActive(false);
    return copy->GetComponent<UVFlashChain>();
}

void FlashChainTrack::StartMove() {
    BulletTrack::StartMove();
    bulletController = GetComponent<BulletController>();
    ++sequence_;
    showIndex = 0;
    HideLinks();  // a chain put back by a pool reset never stopped
    if (targetMonsters.empty()) {
        // Nothing to strike: used up at once, back to the pool after the usual stop.
        if (BulletController* controller = bulletController.Get()) {
            controller->SetDisabled();
            controller->RefreshState();
        }
        return;
    }
    engine::Ref<FlashChainTrack> self = this;
    // The links a chain of the weapon's length needs are made at its first launch, so a longer
    // chain later takes kept ones instead of making its own in the middle of the battle.
    const int length =
        std::max(static_cast<int>(targetMonsters.size()), bulletData ? bulletData->hurtCount : 0);
    while (LinkObjects() < length) {
        UVFlashChain* link = MakeLink();
        if (!self) return;
        if (!link) break;
        spare_.emplace_back(link);
    }
    engine::Transform* hero = nullptr;
    if (engine::GameObject* role = BulletHelper::GetRoleObject()) hero = role->transform();
    for (size_t i = 0; i < targetMonsters.size(); ++i) {
        MonsterBase* to = targetMonsters[i].monster.Get();
        MonsterBase* from = i == 0 ? nullptr : targetMonsters[i - 1].monster.Get();
        engine::Transform* startAt = i == 0 ? hero : (from ? from->transform() : nullptr);
        engine::Transform* endAt = to ? to->transform() : nullptr;
        UVFlashChain* link = TakeLink();
        if (!self) return;               // a copy's wake-up took the chain with it
        flashChains.emplace_back(link);  // null without a link template: the strike still lands
        if (!link) continue;
        link->start = startAt;
        link->target = endAt;
        const engine::Vector3 a = startAt ? startAt->position() : engine::Vector3{};
        const engine::Vector3 b = endAt ? endAt->position() : engine::Vector3{};
        const float d = std::min(1.0f, engine::Vector3::Distance(a, b) / 10);
        link->displacement = Lerp(0.8f, 2, d);
        link->detail = Lerp(1, 0.2f, d);
        link->SetWidth(Lerp(0.5f, 1, d));
    }
    nextDue_ = engine::Time::realtimeSinceStartupAsDouble();
    ScheduleNext();
}

void FlashChainTrack::ScheduleNext() {
    BulletController* controller = bulletController.Get();
    if (!controller) return;
    nextDue_ += LinkInterval;
    const double delay = std::max(0.0, nextDue_ - engine::Time::realtimeSinceStartupAsDouble());
    controller->ScheduleTimer(static_cast<float>(delay), sequence_);
}

void FlashChainTrack::OnBulletTimer(int32_t event) {
    if (event != sequence_ || !canMove) return;
    ShowFlash();
}

void FlashChainTrack::ShowFlash() {
    engine::Ref<FlashChainTrack> self = this;
    BulletController* controller = bulletController.Get();
    if (!controller) return;
    const int links = static_cast<int>(targetMonsters.size());
    if (showIndex >= links) {
        controller->SetDisabled();
        controller->RefreshState();
        return;
    }
    const size_t i = static_cast<size_t>(showIndex);
    const int32_t strike = sequence_;
    if (MonsterBase* monster = targetMonsters[i].Current()) {
        controller->OnColliderSuccess(monster);
        // The hit may have run game code that stopped or relaunched this chain.
        if (!self || sequence_ != strike || !canMove) return;
    }
    // A link is shown while both its ends are the monsters chosen (the hero for the first); a
    // monster dying in the same life still holds its end as it fades.
    const bool startHolds = i == 0 || targetMonsters[i - 1].SameLife();
    if (i < flashChains.size() && startHolds && targetMonsters[i].SameLife()) {
        if (UVFlashChain* link = flashChains[i].Get()) {
            link->gameObject()->SetActive(true);
            if (!self || sequence_ != strike) return;
            if ((link = flashChains[i].Get())) link->Redraw();
        }
    }
    ++showIndex;
    ScheduleNext();
}

void FlashChainTrack::StopMove() {
    BulletTrack::StopMove();
    ++sequence_;  // a strike still queued for this launch is stale now
    targetMonsters.clear();
    HideLinks();
}

void FlashChainTrack::HideLinks() {
    for (engine::Ref<UVFlashChain>& ref : flashChains) {
        if (UVFlashChain* link = ref.Get()) {
            link->start = nullptr;
            link->target = nullptr;
            link->gameObject()->SetActive(false);
            spare_.push_back(link);
        }
    }
    flashChains.clear();
}

}  // namespace ostra
