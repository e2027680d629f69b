/*
 * Runs the hero's weapons and slow healing. Start builds a firing holder for the weapons recorded
 * in RoleData, and BattleUpdate then ticks the holders and gathers time for regeneration. Pause
 * and resume reach the holders through events registered in Awake and dropped in OnDestroy, while
 * enabling and disabling joins and leaves the battle step.
 */
#include "game/hero/RoleLogic.h"

#include "game/base/OstraDebug.h"
#include "game/core/GameManager.h"
#include "game/framework/OrvEventManager.h"
#include "game/framework/OrvEventName.h"
#include "game/hero/IBulletFactory.h"
#include "game/hero/IBulletInfo.h"
#include "game/persist/DataMng.h"

#include "engine/core/Time.h"

#include <fmt/format.h>

namespace ostra {

RoleLogic::RoleLogic() = default;

RoleLogic::~RoleLogic() = default;

void RoleLogic::Awake() {
    OrvEventManager* bus = OrvEventManager::Instance();
    bus->RegisterEventMessage(OrvEventName::OnOstraGamePause, OrvEventHandle(this, &RoleLogic::OnGamePause));
    bus->RegisterEventMessage(OrvEventName::OnOstraGameResume,
                              OrvEventHandle(this, &RoleLogic::OnGameResume));
}

void RoleLogic::Start() { InitBulletsInfo(); }

void RoleLogic::OnEnable() { JoinBattleStep(BattleStep::HeroUpkeep); }

void RoleLogic::OnDisable() { LeaveBattleStep(); }

void RoleLogic::OnDestroy() {
    OrvEventManager* bus = OrvEventManager::Instance();
    bus->UnRegisterEventMessage(OrvEventName::OnOstraGamePause,
                                OrvEventHandle(this, &RoleLogic::OnGamePause));
    bus->UnRegisterEventMessage(OrvEventName::OnOstraGameResume,
                                OrvEventHandle(this, &RoleLogic::OnGameResume));
}

void RoleLogic::InitBulletsInfo() {
    // The old holders must go first: AddBullet returns early for a kind it finds here, so a reload
    // would otherwise keep them.
    bulletsInfo.clear();
    const RoleData& data = DataMng::Instance()->RoleData;
    // Kinds first: AddBullet may not add to the carried weapons while they are walked, but it
    // only unlocks kinds already carried here.
    for (size_t i = 0; i < data.bullets.size(); ++i) AddBullet(data.bullets[i].first);
}

void RoleLogic::AddBullet(BulletType kind) {
    if (GetBulletInfo(kind)) return;
    if (!DataMng::Instance()->RoleData.UnlockBullet(kind)) return;  // refused, and logged
    IBulletFactory* factory = IBulletFactory::Current();
    std::unique_ptr<IBulletInfo> info = factory ? factory->CreateBulletInfo(kind) : nullptr;
    if (!info) {
        OstraDebug::Error(fmt::format("RoleLogic.AddBullet: no firing holder for weapon kind {}",
                                      static_cast<int32_t>(kind)));
        return;
    }
    bulletsInfo.emplace_back(kind, std::move(info));
}

IBulletInfo* RoleLogic::GetBulletInfo(BulletType kind) const {
    for (const auto& [k, info] : bulletsInfo)
        if (k == kind) return info.get();
    return nullptr;
}

void RoleLogic::BattleUpdate() {
    // Returning here also skips VitalityRecover, so paused time does not count toward healing.
    // Without a GameManager the hero counts as not paused.
    if (GameManager* game = GameManager::Instance(); game && game->IsGamePause()) return;
    // By index: a volley may hand out a weapon (an award during the step) and grow the list.
    for (size_t i = 0; i < bulletsInfo.size(); ++i)
        if (IBulletInfo* info = bulletsInfo[i].second.get(); info->HasSpawner()) info->Tick();
    VitalityRecover();
}

void RoleLogic::VitalityRecover() {
    lastRecoverTime += engine::Time::deltaTime();
    // At most one tick per frame. Subtracting 1 instead of zeroing keeps the remainder: 0.98 +
    // 0.05 = 1.03 heals once and carries 0.03 over.
    if (lastRecoverTime > 1) {
        RoleData& data = DataMng::Instance()->RoleData;
        // A hero below 1 hit point is not healed, though the gathered second is still used up.
        if (data.hp >= 1) {
            data.hp += static_cast<int32_t>(data.recoverRate);
            const int cap = data.GetCurMaxHp();
            // Also pulls hit points down when the maximum has dropped below them.
            if (data.hp > cap) data.hp = cap;
        }
        lastRecoverTime -= 1;
    }
}

void RoleLogic::OnGamePause(BaseEventParams*) {
    for (const auto& [kind, info] : bulletsInfo)
        if (info->HasSpawner()) info->Pause();
}

void RoleLogic::OnGameResume(BaseEventParams*) {
    for (const auto& [kind, info] : bulletsInfo)
        if (info->HasSpawner()) info->Resume();
}

}  // namespace ostra
