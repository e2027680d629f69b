// Pool hand-out and put-back against copying and destroying the template, with 5,000 copies of
// one template in use and copies coming back in random order. Each iteration is one put-back and
// one hand-out (one Despawn plus one Spawn), or one destroy plus one copy for the baseline.
// "allocs/op" counts heap allocations per iteration: hand-out and put-back should make none.
// Run with --benchmark_repetitions (set below) and read the median lines.

#include "game/core/IPoolable.h"
#include "game/core/ObjectPooler.h"

#include "engine/core/Engine.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

using namespace engine;

// A monster-like component: it moves every frame and hears hand-out and put-back.
class PooledMover : public Component, public ostra::IPoolable {
    OSTRA_COMPONENT(PooledMover, Component)
public:
    float speed = 2;
    int lives = 0;
    void Update() override { transform()->Translate({speed * Time::deltaTime(), 0, 0}); }
    void Spawn() override { ++lives; }
    void Despawn() override { --lives; }
};

namespace {

constexpr int kInUse = 5000;
constexpr int kFrameEvery = 256;  // a frame now and then, as in play (compaction, deferred work)

std::unique_ptr<GameObject> MakeTemplate() {
    auto tmpl = GameObject::CreateDetached("Monster");
    tmpl->AddComponent<PooledMover>();
    GameObject::Create("Body", tmpl->transform());
    return tmpl;
}

Vector3 Place(RandomSource& rng) { return {rng.Range(-15.0f, 15.0f), rng.Range(-15.0f, 15.0f), 0}; }

void BM_PoolSpawnDespawn(benchmark::State& state) {
    Engine engine;
    auto* pooler = GameObject::Create("Pooler")->AddComponent<ostra::ObjectPooler>();
    auto tmpl = MakeTemplate();
    const int spare = static_cast<int>(state.range(0));
    pooler->CreateObjectPool(tmpl.get(), kInUse + spare);
    RandomSource rng(7);
    std::vector<GameObject*> inUse;
    inUse.reserve(kInUse);
    for (int i = 0; i < kInUse; ++i) inUse.push_back(pooler->Spawn(tmpl.get(), Place(rng)));
    engine.RunFrame(1.0f / 60);
    long long allocs = 0;
    long long count = 0;
    for (auto _ : state) {
        const int r = rng.Range(0, kInUse);
        long long before = ostra_bench::AllocationCount();
        pooler->Despawn(inUse[r]);
        inUse[r] = pooler->Spawn(tmpl.get(), Place(rng));
        allocs += ostra_bench::AllocationCount() - before;
        benchmark::DoNotOptimize(inUse[r]);
        if (++count % kFrameEvery == 0) {
            state.PauseTiming();
            engine.RunFrame(1.0f / 60);
            state.ResumeTiming();
        }
    }
    ostra::ObjectPool* pool = pooler->GetPoolForTemplate(tmpl->GetInstanceID());
    state.counters["allocs/op"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
    state.counters["copies"] = static_cast<double>(pool->Items.size());
    state.counters["expands"] = pool->Expands;
}
// Spare copies beyond the 5,000 in use: 1 (the pool at its high-water mark), 500 and 5,000.
BENCHMARK(BM_PoolSpawnDespawn)
    ->Arg(1)
    ->Arg(500)
    ->Arg(5000)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kNanosecond);

void BM_InstantiateDestroy(benchmark::State& state) {
    Engine engine;
    auto tmpl = MakeTemplate();
    GameObject* parent = GameObject::Create("Live");
    RandomSource rng(7);
    std::vector<GameObject*> inUse;
    inUse.reserve(kInUse);
    for (int i = 0; i < kInUse; ++i)
        inUse.push_back(Instantiate(tmpl.get(), Place(rng), Quaternion::identity(), parent->transform()));
    engine.RunFrame(1.0f / 60);
    long long allocs = 0;
    long long count = 0;
    for (auto _ : state) {
        const int r = rng.Range(0, kInUse);
        long long before = ostra_bench::AllocationCount();
        DestroyImmediate(inUse[r]);
        inUse[r] = Instantiate(tmpl.get(), Place(rng), Quaternion::identity(), parent->transform());
        allocs += ostra_bench::AllocationCount() - before;
        benchmark::DoNotOptimize(inUse[r]);
        if (++count % kFrameEvery == 0) {
            state.PauseTiming();
            engine.RunFrame(1.0f / 60);
            state.ResumeTiming();
        }
    }
    state.counters["allocs/op"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_InstantiateDestroy)->Repetitions(9)->ReportAggregatesOnly(true)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
