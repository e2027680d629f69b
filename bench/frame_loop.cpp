// Frame-loop overhead with many objects, and the cost of copying and destroying templates.

#include "engine/core/Engine.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/resources/Prefab.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

class Spinner : public Component {
    OSTRA_COMPONENT(Spinner, Component)
public:
    float angle = 0;
    void Update() override { angle += 90.0f * Time::deltaTime(); }
};

class Inert : public Component {
    OSTRA_COMPONENT(Inert, Component)
public:
    float value = 0;
    Ref<GameObject> target;
    // The key names given here are the ones kFiveObjectTemplate uses, so renaming one means
    // changing the template text too.
    static void Reflect(FieldTable<Inert>& t) {
        t.Field("value", &Inert::value).Field("target", &Inert::target);
    }
};

void BM_FrameLoop(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) GameObject::Create("o")->AddComponent<Spinner>();
    // Runs outside the timed loop, so one-time start-up work stays out of the measured frames.
    engine.RunFrame(1.0f / 60);  // Start everything
    for (auto _ : state) engine.RunFrame(1.0f / 60);
    // Counts one item per object per frame: 50 iterations with 10,000 objects report 500,000
    // items.
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["objects"] = n;
}
BENCHMARK(BM_FrameLoop)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Monster, Body, Shadow, BuffRoot and HpBar make the five objects, three of them with an Inert.
// The first target is a path below the root, so renaming Body or Shadow means changing that path
// as well.
const char* kFiveObjectTemplate = R"({
    "name": "Monster", "tag": "monster",
    "components": [{"type": "Inert", "value": 3, "target": "Body/Shadow"}],
    "children": [
        {"name": "Body", "components": [{"type": "Inert", "target": ""}],
         "children": [{"name": "Shadow"}, {"name": "BuffRoot"}]},
        {"name": "HpBar", "components": [{"type": "Inert"}]}
    ]})";

void BM_InstantiateDestroy(benchmark::State& state) {
    Engine engine;
    auto tmpl = Prefab::ParseTemplate(kFiveObjectTemplate, "bench");
    const int batch = 100;
    for (auto _ : state) {
        // All 100 copies, 500 objects in total, wait for the frame below, whose cost is therefore
        // part of the timing.
        for (int i = 0; i < batch; ++i) Destroy(Instantiate(tmpl.get()));
        engine.RunFrame(1.0f / 60);  // deferred destruction happens here
    }
    state.SetItemsProcessed(state.iterations() * batch);
    state.SetLabel("items = one 5-object copy made and destroyed");
}
BENCHMARK(BM_InstantiateDestroy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
