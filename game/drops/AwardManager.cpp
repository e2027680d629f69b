/*
 * Keeps the count of awards taken and draws level-up offers from two pools. InitAwardInfo borrows
 * the records from the award table and seeds the counts; GetRandomAwardInfo rebuilds the pools
 * through UpdateAwardPool and draws from them. RoleObtainAward has AwardObtainFuncFactory apply
 * the choice and then raises the count, which the next rebuild reads. The lists hold pointers into
 * the table, so the table must outlive them.
 */
#include "game/drops/AwardManager.h"

#include "game/base/OstraDebug.h"
#include "game/data/AwardTemplate.h"
#include "game/data/AwardType.h"
#include "game/data/BulletType.h"
#include "game/data/TemplateManager.h"
#include "game/drops/AwardObtainFuncFactory.h"
#include "game/persist/DataMng.h"

#include "engine/core/Random.h"

#include <fmt/format.h>

#include <cmath>

namespace ostra {

AwardManager* AwardManager::Instance() { return instance_.Get(); }

void AwardManager::Awake() { instance_ = this; }

void AwardManager::Start() { InitAwardInfo(); }

void AwardManager::OnDestroy() {
    if (instance_.Get() == this) instance_ = nullptr;
}

void AwardManager::InitAwardInfo() {
    TemplateManager* tables = TemplateManager::Instance();
    _awardTempl = tables ? tables->GetTemp<AwardTemplate>() : nullptr;
    _awardInfos.clear();
    _awardPool.clear();
    _ownWeaponPool.clear();
    _awardState.clear();
    if (!_awardTempl) {
        OstraDebug::Error("AwardManager: the award table is missing; level-ups offer nothing");
        return;
    }
    _awardTempl->GetAwardInfoItems(_awardInfos);
    // Each id needs its zero entry, because UpdateAwardPool walks the counts and not the records:
    // an award without an entry would not be offered.
    for (const AwardInfo* info : _awardInfos)
        if (info) _awardState[info->id()] = 0;
    UpdateAwardPool();
}

bool AwardManager::HasUnlockBullet(int id) {
    return DataMng::Instance()->RoleData.GetBullet(static_cast<BulletType>(id)) != nullptr;
}

bool AwardManager::CanObtainAward(int Id) const {
    const AwardInfo* info = _awardTempl ? _awardTempl->GetAwardInfo(Id) : nullptr;
    if (!info) return false;
    if (info->type() != static_cast<int32_t>(AwardType::AT_BulletObtain)) return true;
    const float v = info->value();
    // Toward zero; a value no weapon kind can have names no weapon.
    if (!(std::fabs(v) < 1.0e6f)) return false;
    // The bound above keeps this cast within int, and NaN fails that comparison too. A value of
    // 7.9 names kind 7.
    const int kind = static_cast<int>(v);
    return DataMng::Instance()->RoleSlotData.OwnBullet(kind) && !HasUnlockBullet(kind);
}

void AwardManager::UpdateAwardPool() {
    _awardPool.clear();
    _ownWeaponPool.clear();
    if (!_awardTempl) return;
    // With maxGetNum 2, an award passes at counts 0, 1 and 2 and drops out at 3.
    for (const auto& [id, count] : _awardState) {
        const AwardInfo* info = _awardTempl->GetAwardInfo(id);
        // Available while taken at most maxGetNum times: maxGetNum + 1 takes in all.
        if (!info || count > info->maxGetNum()) continue;
        if (IsOwnBulletInfo(info->id())) {
            for (int32_t kind : info->allowedBullet()) {
                if (HasUnlockBullet(kind)) {
                    _ownWeaponPool.push_back(info);
                    // One carried weapon is enough. Going on would list the award once per
                    // matching weapon, raising its chance and letting it appear twice in an offer.
                    break;
                }
            }
        } else if (CanObtainAward(id)) {
            _awardPool.push_back(info);
        }
    }
}

std::vector<const AwardInfo*> AwardManager::GetRandomAwardInfo(int Count) {
    UpdateAwardPool();
    std::vector<const AwardInfo*> offer;
    if (Count <= 0) return offer;
    offer.reserve(static_cast<size_t>(Count));
    for (int slot = 0; slot < Count; ++slot) {
        const float r = engine::Random::value();
        // With both pools filled, 0.3 picks the own-weapon pool and 0.7 the general one; with no
        // own-weapon awards left, 0.3 picks the general pool as well.
        std::vector<const AwardInfo*>* pool =
            r < 0.5f && !_ownWeaponPool.empty() ? &_ownWeaponPool : &_awardPool;
        if (pool->empty()) pool = &_ownWeaponPool;  // the general pool ran dry
        if (pool->empty()) {
            OstraDebug::Warning(
                fmt::format("AwardManager: only {} of {} awards can be offered", offer.size(), Count));
            break;
        }
        const int pick = engine::Random::Range(0, static_cast<int>(pool->size()));
        offer.push_back((*pool)[static_cast<size_t>(pick)]);
        // Removing the pick keeps an offer free of repeats. The pools stay reduced until the next
        // UpdateAwardPool.
        pool->erase(pool->begin() + pick);
    }
    return offer;
}

void AwardManager::RoleObtainAward(int Id, float AwardValue, IBulletObject* bullet) {
    const AwardInfo* info = _awardTempl ? _awardTempl->GetAwardInfo(Id) : nullptr;
    if (!info) {
        OstraDebug::Error(fmt::format("AwardManager.RoleObtainAward: no award record of id {}", Id));
        return;
    }
    // A false answer means the award was not given, so it uses up none of its takes. The pools are
    // not refreshed here; the next draw does that.
    if (AwardObtainFuncFactory::AwardObtain(*info, AwardValue, bullet)) _awardState[Id] += 1;
}

int32_t AwardManager::GetAwardCount(int Id) const {
    auto it = _awardState.find(Id);
    return it == _awardState.end() ? 0 : it->second;
}

}  // namespace ostra
