#pragma once
// What the battle benchmarks put in place of the game scene's hero loader and screen stack, and
// how they count the projectiles in flight. Include in one file of a benchmark program.

#include "game/core/IRoleManager.h"
#include "game/core/IScreenStack.h"
#include "game/core/ObjectPool.h"
#include "game/core/ObjectPooler.h"
#include "game/hero/RoleLogic.h"
#include "game/weapons/BulletInfo.h"
#include "game/weapons/BulletSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <string>

namespace ostra_bench {

/// A hero loader that answers the benchmark's own hero object.
class BenchHero : public ostra::IRoleManager {
    OSTRA_COMPONENT(BenchHero, ostra::IRoleManager)
public:
    engine::GameObject* LoadRole(ostra::RoleType) override { return hero.Get(); }
    void DestroyRole() override {}
    engine::GameObject* RoleObject() const override { return hero.Get(); }
    engine::GameObject* RoleCameraObject() const override { return nullptr; }
    engine::Ref<engine::GameObject> hero;
};

/// The game has its screen stack; without one, every hit's look-up of the battle screen would
/// search the scene (IScreenStack::Instance() keeps only a found stack).
class BenchScreens : public ostra::IScreenStack {
    OSTRA_COMPONENT(BenchScreens, ostra::IScreenStack)
public:
    engine::Component* Open(const std::string&) override { return nullptr; }
    void Close(const std::string&) override {}
    engine::Component* GetUIByName(const std::string&) const override { return nullptr; }
};

/// The active copies in the pools of every weapon the hero carries.
inline int ProjectilesInFlight(const ostra::RoleLogic& hero) {
    int n = 0;
    ostra::ObjectPooler* pooler = ostra::ObjectPooler::Instance();
    for (const auto& [kind, info] : hero.bulletsInfo) {
        auto* holder = dynamic_cast<ostra::BulletInfo*>(info.get());
        if (!holder || !holder->spawner || !holder->spawner->projectileTemplate) continue;
        ostra::ObjectPool* pool =
            pooler->GetPoolForTemplate(holder->spawner->projectileTemplate->GetInstanceID());
        if (!pool) continue;
        for (auto& item : pool->Items) n += item.Object && item.Object->activeSelf();
    }
    return n;
}

}  // namespace ostra_bench
