// Cost of one battle frame with a crowd: the shipped game scene, a stage battle, N monsters of
// mixed kinds (plain, splitting and shooting kinds, three tiers) walking at a hero that circles,
// touching it, frozen and hurt by 20 nearest-5 queries per frame (one hit each, every tenth a
// freeze), dying with their fade and coming back on the spawn ring to keep the crowd at N. One
// iteration is one whole engine frame (physics with the contacts, the battle frame: creation,
// every monster's frame, the index rebuild, relocation) plus the 20 queries and their hits.
//
// Beside it the nearest-monster index alone (build plus 20 nearest-5 queries) for the grid the
// game uses and for a plain scan of the same nodes, so their ratio comes out of one run.
//
// Counters: ms_median per frame; allocs/frame general-heap allocations during the measured
// frames (the object heap serves engine objects). Run with OSTRA_ASSETS=<repo>/assets;
// OSTRA_ENGINE_WORKERTHREADS=0 runs the engine's shared steps on one thread.

#include "game/core/GameManager.h"
#include "game/core/IRoleManager.h"
#include "game/core/IScreenStack.h"
#include "game/core/LevelManager.h"
#include "game/data/BuffType.h"
#include "game/monsters/MonsterBase.h"
#include "game/monsters/MonsterManager.h"
#include "game/monsters/MonstersGrid.h"
#include "game/persist/DataMng.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"

#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"
#include "support/CrowdStandIns.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace ostra;

namespace {

constexpr float kFrame = 1.0f / 60;

class BenchHero : public IRoleManager {
    OSTRA_COMPONENT(BenchHero, IRoleManager)
public:
    engine::GameObject* LoadRole(RoleType) override { return hero.Get(); }
    void DestroyRole() override {}
    engine::GameObject* RoleObject() const override { return hero.Get(); }
    engine::GameObject* RoleCameraObject() const override { return nullptr; }
    engine::Ref<engine::GameObject> hero;
};

class CrowdBattle {
public:
    explicit CrowdBattle(int n) : n_(n) {
        engine::Application::SetPersistentDataPath("/tmp/ostra-bench-monsters");
        engine::Config::LoadFolder(engine::FileSystem::Combine(engine::Application::assetsPath(), "Config"));
        DataMng::ResetInstance();
        engine::Random::InitState(7);
        ok_ = engine::SceneManager::LoadScene("Game");
        game_ = GameManager::Instance();
        if (!ok_ || !game_) return;
        engine_.RunFrame(kFrame);
        engine::GameObject* holder = engine::GameObject::Create("BenchHero");
        role_ = holder->AddComponent<BenchHero>();
        holder->AddComponent<ostra_bench::BenchScreens>();
        engine::GameObject* root = engine::GameObject::Create("Hero", game_->GetWorldRoot()->transform());
        root->SetTag("Player");
        engine::GameObject* body = engine::GameObject::Create("HeroBody", root->transform());
        body->SetLayer(8);
        body->AddComponent<engine::CircleCollider2D>()->radius = 0.5f;
        role_->hero = root;
        game_->roleManager = role_;
        game_->EnterGame(0);
        DataMng::Instance()->RoleData.hp = 1 << 30;
        manager_ = MonsterManager::Instance();
        found_.reserve(8);
        for (int i = 0; i < 900; ++i) Step();  // fill the crowd, pools, effect visuals and buffers
    }
    bool ok() const { return ok_ && manager_; }
    engine::Engine& engine() { return engine_; }

    void Step() {
        // The hero circles; the stage clock stays before the boss.
        angle_ += 0.6f * kFrame;
        role_->hero->transform()->SetPosition({5 * std::cos(angle_), 5 * std::sin(angle_), 0});
        LevelManager::Instance()->LevelRunTime = 30;
        for (int k = manager_->LivingCount(); k < n_; ++k)
            manager_->CreateMonsterInPos(
                ostra_bench::kCrowdKinds[next_++ % std::size(ostra_bench::kCrowdKinds)],
                MonsterManager::CalculationRadian(game_->GetPlayerPos(), MonsterManager::CreateBounds));
        engine_.RunFrame(kFrame);
        const engine::Vector3 h = game_->GetPlayerPos();
        ostra_bench::WeaponVolleys(*manager_, h, found_, hits_);
    }

private:
    engine::Engine engine_;
    int n_;
    bool ok_ = false;
    GameManager* game_ = nullptr;
    BenchHero* role_ = nullptr;
    MonsterManager* manager_ = nullptr;
    std::vector<MonsterNode> found_;
    float angle_ = 0;
    int next_ = 0;
    int hits_ = 0;
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_BattleFrame(benchmark::State& state) {
    CrowdBattle battle(static_cast<int>(state.range(0)));
    if (!battle.ok()) {
        state.SkipWithError("game scene missing: run with OSTRA_ASSETS=<repo>/assets");
        return;
    }
    std::vector<double> ms;
    const long allocs0 = ostra_bench::AllocationCount();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        battle.Step();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["ms_median"] = Median(ms);
    state.counters["allocs/frame"] = static_cast<double>(ostra_bench::AllocationCount() - allocs0) /
                                     static_cast<double>(std::max<size_t>(1, ms.size()));
}

// The index alone: the living monsters of a frame (a crowd on and inside the spawn ring),
// rebuilt, then 20 nearest-5 queries around the hero.
std::vector<MonsterNode> Crowd(int n) {
    engine::RandomSource rnd(3);
    std::vector<MonsterNode> nodes(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float a = rnd.Range(0.0f, 6.2831853f), r = std::sqrt(rnd.value()) * 15;
        nodes[static_cast<size_t>(i)] = {
            {r * std::cos(a), r * std::sin(a)},
            reinterpret_cast<engine::GameObject*>(static_cast<uintptr_t>(i + 1) * 16)};
    }
    return nodes;
}

template <bool Scan>
void BM_NearestIndex(benchmark::State& state) {
    const std::vector<MonsterNode> nodes = Crowd(static_cast<int>(state.range(0)));
    MonstersGrid grid;
    std::vector<MonsterNode> out;
    out.reserve(8);
    for (auto _ : state) {
        grid.Build(nodes.data(), static_cast<int>(nodes.size()));
        for (int q = 0; q < 20; ++q) {
            const engine::Vector2 p{3 * std::cos(q * 0.314f), 3 * std::sin(q * 0.314f)};
            if constexpr (Scan)
                grid.NearestByScan(p, 5, out);
            else
                grid.Nearest(p, 5, out);
            benchmark::DoNotOptimize(out.data());
        }
    }
}

}  // namespace

BENCHMARK(BM_BattleFrame)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_NearestIndex<false>)
    ->Name("BM_NearestIndex/grid")
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearestIndex<true>)
    ->Name("BM_NearestIndex/scan")
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
