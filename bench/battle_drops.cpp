// Cost of the drops' per-frame work with many drops lying in the field: the shipped game scene,
// a stage battle, N resting experience gems (the three kinds) scattered one per square unit, and
// a hero walking a wide circle through them at 5 units per second, attracting and collecting
// what comes within its reach. Each frame a monster dies 1 to 2 units from the hero and leaves a
// gem there (60 a second, a heavy fight), which the hero attracts and collects, and the field is
// topped up to N with gems at random places (both outside the measured part). One iteration is
// one frame of the drops' step: the pickup pass and the flight pass. Sounds are muted: the audio
// service's cost is not the pickup's.
//
// Beside it the same step with the pickup pass as first written: for every drop kind a copy of
// its list and a distance test per drop, every frame (the flight pass is the same). Both run the
// same field from the same seed, so their ratio comes out of one run.
//
// Counters: ms_median per frame; allocs/frame general-heap allocations during the measured
// passes; collected/frame. Run with OSTRA_ASSETS=<repo>/assets.

#include "game/core/GameManager.h"
#include "game/core/IRoleManager.h"
#include "game/core/IScreenStack.h"
#include "game/core/LevelManager.h"
#include "game/data/FallItemTemplate.h"
#include "game/data/TemplateManager.h"
#include "game/drops/FallItem.h"
#include "game/drops/FallItemManager.h"
#include "game/framework/AudioMng.h"
#include "game/persist/DataMng.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"

#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"
#include "support/BattleStandIns.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace ostra;

namespace {

constexpr float kFrame = 1.0f / 60;

// The pickup pass as first written: a copy of each kind's list and a distance test per drop.
void WrittenPickUp(FallItemManager& m, const FallItemTemplate& table, engine::Vector3 h) {
    const RoleData& role = DataMng::Instance()->RoleData;
    for (auto& [id, list] : m._fallItems) {
        const FallItemInfo* info = const_cast<FallItemTemplate&>(table).GetFallItemInfo(id);
        if (!info) continue;
        const std::vector<engine::Ref<engine::GameObject>> copy = list;
        for (const engine::Ref<engine::GameObject>& ref : copy) {
            engine::GameObject* drop = ref.Get();
            if (!drop || !drop->activeSelf()) continue;
            const engine::Vector3 p = drop->transform()->position();
            const float d = engine::Vector2::Distance({p.x, p.y}, {h.x, h.y});
            if (d <= role.appealRadius && info->nearGet() == 0) {
                if (drop->GetComponent<FallItem>()->CanPlayAnimation()) m.Attract(drop);
            } else if (d <= role.pickRadius) {
                m.ObtainItem(id, drop);
            }
        }
    }
}

class DropField {
public:
    explicit DropField(int n) : n_(n), side_(std::sqrt(static_cast<float>(n))), rnd_(11) {
        engine::Application::SetPersistentDataPath("/tmp/ostra-bench-drops");
        engine::Config::LoadFolder(engine::FileSystem::Combine(engine::Application::assetsPath(), "Config"));
        DataMng::ResetInstance();
        engine::Random::InitState(7);
        ok_ = engine::SceneManager::LoadScene("Game");
        game_ = GameManager::Instance();
        if (!ok_ || !game_) return;
        engine_.RunFrame(kFrame);
        engine::GameObject* holder = engine::GameObject::Create("BenchHero");
        role_ = holder->AddComponent<ostra_bench::BenchHero>();
        holder->AddComponent<ostra_bench::BenchScreens>();
        role_->hero = engine::GameObject::Create("Hero", game_->GetWorldRoot()->transform());
        game_->roleManager = role_;
        game_->monsterManager = nullptr;  // the field alone: no crowd
        game_->EnterGame(0);
        manager_ = FallItemManager::Instance();
        table_ = TemplateManager::Instance()->GetTemp<FallItemTemplate>();
        RoleData& role = DataMng::Instance()->RoleData;
        role.level = 1000;  // no level-up record: gems add experience only
        role.pickRadius = 0.5f;
        role.appealRadius = 2.0f;
        if (!manager_ || !table_) return;
        if (AudioMng* audio = AudioMng::Instance()) audio->SetSoundMute(true);
        for (int i = 0; i < n_; ++i) Scatter();
        for (int i = 0; i < 120; ++i) Step(false);  // pools, lists and scratch at their sizes
    }
    bool ok() const { return ok_ && manager_ && table_; }

    /// One frame; answers the milliseconds of the drops' step.
    double Step(bool written) {
        // The hero walks a circle of a third of the field's side at 5 units per second.
        const float radius = side_ / 3;
        angle_ += 5 * kFrame / radius;
        role_->hero->transform()->SetPosition({radius * std::cos(angle_), radius * std::sin(angle_), 0});
        engine_.time().deltaTime = kFrame;
        const int before = manager_->InPlayCount();
        const long allocs = ostra_bench::AllocationCount();
        const auto t0 = std::chrono::steady_clock::now();
        if (written) {
            WrittenPickUp(*manager_, *table_, game_->GetPlayerPos());
            manager_->UpdateFallItemAnim();
        } else {
            manager_->BattleUpdate();
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        allocs_ += ostra_bench::AllocationCount() - allocs;
        collected_ += before - manager_->InPlayCount();
        Kill();
        while (manager_->InPlayCount() < n_) Scatter();
        return ms;
    }
    long allocs() const { return allocs_; }
    long collected() const { return collected_; }
    void ResetCounts() { allocs_ = collected_ = 0; }

private:
    void Scatter() {
        const float half = side_ / 2;
        manager_->SpawnFallItem(1 + next_++ % 3, {rnd_.Range(-half, half), rnd_.Range(-half, half), 0});
    }
    void Kill() {
        const engine::Vector3 h = game_->GetPlayerPos();
        const float a = rnd_.Range(0.0f, 6.2831853f), r = rnd_.Range(1.0f, 2.0f);
        manager_->SpawnFallItem(1 + next_++ % 3, {h.x + r * std::cos(a), h.y + r * std::sin(a), 0});
    }

    engine::Engine engine_;
    int n_;
    float side_;
    engine::RandomSource rnd_;
    bool ok_ = false;
    GameManager* game_ = nullptr;
    ostra_bench::BenchHero* role_ = nullptr;
    FallItemManager* manager_ = nullptr;
    FallItemTemplate* table_ = nullptr;
    float angle_ = 0;
    int next_ = 0;
    long allocs_ = 0, collected_ = 0;
};

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

template <bool Written>
void BM_DropsStep(benchmark::State& state) {
    DropField field(static_cast<int>(state.range(0)));
    if (!field.ok()) {
        state.SkipWithError("game scene missing: run with OSTRA_ASSETS=<repo>/assets");
        return;
    }
    field.ResetCounts();
    std::vector<double> ms;
    ms.reserve(1 << 16);
    for (auto _ : state) ms.push_back(field.Step(Written));
    const double frames = static_cast<double>(std::max<size_t>(1, ms.size()));
    state.counters["ms_median"] = Median(ms);
    state.counters["allocs/frame"] = static_cast<double>(field.allocs()) / frames;
    state.counters["collected/frame"] = static_cast<double>(field.collected()) / frames;
    state.counters["flying"] = FallItemManager::Instance()->FlyingCount();
    state.counters["frames"] = frames;
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgName("drops")->Arg(2000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(BM_DropsStep<false>)->Name("Grid")->Apply(Sizes);
BENCHMARK(BM_DropsStep<true>)->Name("WrittenScan")->Apply(Sizes);

BENCHMARK_MAIN();
