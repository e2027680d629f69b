#pragma once
// What the battle benchmarks put in place of the game scene's hero loader and screen stack, and
// how they count the projectiles in flight. Include in one file of a benchmark program.

#include "game/core/GameManager.h"
#include "game/core/IRoleManager.h"
#include "game/core/IScreenStack.h"
#include "game/core/ObjectPool.h"
#include "game/core/ObjectPooler.h"
#include "game/drops/FallItemManager.h"
#include "game/hero/RoleLogic.h"
#include "game/persist/DataMng.h"
#include "game/weapons/BulletInfo.h"
#include "game/weapons/BulletSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

/// Puts the field's drops beyond `count` away, drops of the most numerous kind taken at random, so
/// that the field holds the same number every frame and no kind piles up: the crowd's deaths drop
/// far more than a hero walking through picks up, and a field that grows without end (of any kind)
/// makes its pools grow with it (no steady state). Most drops taken are old ones far behind the
/// hero; the new ones where the kills are mostly stay, for the hero to collect (coins too).
/// `pick` is the caller's pseudo-random state (one per battle, so that every battle of a run is the
/// same).
inline void CapDrops(ostra::FallItemManager& drops, int count, uint32_t& pick) {
    while (drops.InPlayCount() > count) {
        std::pair<const int, std::vector<engine::Ref<engine::GameObject>>>* most = nullptr;
        for (auto& entry : drops._fallItems)
            if (!most || entry.second.size() > most->second.size()) most = &entry;
        if (!most || most->second.empty()) return;
        pick = pick * 1664525u + 1013904223u;
        const size_t before = most->second.size();
        drops.DespawnFallItem(most->first, most->second[(pick >> 8) % before].Get());
        if (most->second.size() == before) return;  // not one the manager put away
    }
}

/// Gives every pool `times`/`per` as many copies as it has (half as many again unless asked): the
/// crowd's mix of kinds drifts as the
/// kills take some kinds more than others (and the splits' young come and go), and the shots in
/// flight with it, so a pool grown to the most copies in use during the warm-up still grows now
/// and then later. A game sizes its pools for the battle's crowd at the start; this is that size.
/// Fresh copies are handed out first: a few hundred frames later each has been used once (a
/// shot's first launch makes room for its hit bookkeeping).
inline void TopUpPools(size_t times = 3, size_t per = 2) {
    ostra::ObjectPooler* pooler = ostra::ObjectPooler::Instance();
    if (!pooler) return;
    for (const auto& pool : pooler->Pools) {
        const size_t target = pool->Items.size() * times / per;
        while (pool->Items.size() < target && pooler->CreatePooledObject(*pool)) {}
    }
}

/// What a frame did that allocates by design: a write of the roster file for the coins collected
/// (at most once a second: its text, cipher and file) or a level-up (the award screen opening and
/// pausing the battle, and closing).
struct FrameEvents {
    int purseWrites = 0;
    int level = 0;
    bool paused = false;
    static FrameEvents Now() {
        FrameEvents e;
        if (ostra::GameManager* game = ostra::GameManager::Instance()) e.paused = game->IsGamePause();
        if (ostra::FallItemManager* drops = ostra::FallItemManager::Instance())
            e.purseWrites = drops->PurseSaves();
        if (ostra::DataMng* data = ostra::DataMng::Instance()) e.level = data->RoleData.level;
        return e;
    }
    bool operator==(const FrameEvents&) const = default;
};

/// Allocations of the measured frames, and apart those of the frames without a FrameEvents
/// change (the steady frames).
struct FrameAllocations {
    long all = 0, quiet = 0;
    int frames = 0, quietFrames = 0;
    /// Runs `step` (one frame) and counts what it allocated; `count` is the allocation counter.
    template <class Step, class Count>
    void Measure(Step&& step, Count&& count) {
        const FrameEvents before = FrameEvents::Now();
        const long a = count();
        step();
        const long made = count() - a;
        all += made;
        ++frames;
        if (FrameEvents::Now() == before) {
            quiet += made;
            ++quietFrames;
        }
    }
    double PerFrame() const { return frames ? static_cast<double>(all) / frames : 0.0; }
    double PerQuietFrame() const { return quietFrames ? static_cast<double>(quiet) / quietFrames : 0.0; }
};

/// With OSTRA_BENCH_POOLS set, writes every pool's copies and growths to stderr (to see which
/// pools still grow while a benchmark measures).
inline void PrintPools(const char* when) {
    ostra::ObjectPooler* pooler = ostra::ObjectPooler::Instance();
    if (!std::getenv("OSTRA_BENCH_POOLS") || !pooler) return;
    for (const auto& p : pooler->Pools)
        std::fprintf(stderr, "%s: pool %s copies %zu growths %d\n", when, p->PoolName.c_str(),
                     p->Items.size(), p->Expands);
}

}  // namespace ostra_bench
