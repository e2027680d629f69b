// Per-frame cost of tweens, animators and waiting tasks, and the churn of short-lived
// sequences (one per damage number) that a busy battle produces.

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/async/Async.h"
#include "engine/core/Engine.h"
#include "engine/core/Objects.h"
#include "engine/tween/Tween.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

// Simulated seconds handed to each RunFrame call, so tweens and animators advance by the same step
// however long a frame really takes.
constexpr float kFrame = 1.0f / 60;

// Each tween moves an object of its own and loops without end, so the number of live tweens stays
// at n for the whole run. The run with n = 0 times the bare engine frame, to be subtracted from
// the others.
void BM_TweensPerFrame(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        Tween::DOMove(GameObject::Create("t")->transform(), {1, 2, 0}, 1)->SetLoops(-1);
    // One frame before the timed loop keeps the tweens' first-frame work out of the figures.
    engine.RunFrame(kFrame);
    for (auto _ : state) engine.RunFrame(kFrame);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweensPerFrame)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 100 numbers shown per iteration, each a move plus a fade-like value tween and a callback;
// three frames later all have finished and their slots are free again.
void BM_SequenceChurn(benchmark::State& state) {
    // The 100 objects are made once and reused, so the timed part holds only the building and
    // running of sequences. The callbacks capture alpha and despawned by reference, so every
    // sequence has to finish before this function returns.
    Engine engine;
    std::vector<Transform*> numbers;
    for (int i = 0; i < 100; ++i) numbers.push_back(GameObject::Create("n")->transform());
    int despawned = 0;
    float alpha = 1;
    for (auto _ : state) {
        for (Transform* t : numbers)
            Tween::Sequence()
                ->Append(Tween::DOMove(t, {0, 2.2f, 0}, 0.04f))
                ->Join(Tween::To([&alpha] { return alpha; }, [&alpha](float a) { alpha = a; }, 0, 0.04f))
                ->AppendCallback([&despawned] { ++despawned; })
                ->SetUpdate(true);
        // Three frames advance 3/60 = 0.05 s, past the 0.04 s tweens. Two would reach only 0.033
        // s, and unfinished sequences would pile up from one iteration to the next.
        for (int f = 0; f < 3; ++f) engine.RunFrame(kFrame);
    }
    benchmark::DoNotOptimize(despawned);
    state.SetItemsProcessed(state.iterations() * 100);
    state.SetLabel("items = one sequence made, run and freed");
}
BENCHMARK(BM_SequenceChurn)->Unit(benchmark::kMicrosecond);

void BM_AnimatorsPerFrame(benchmark::State& state) {
    Engine engine;
    // Nothing sets "move", so the transition to Walk, which needs it true, is never taken during
    // the run.
    auto controller = AnimatorController::Parse(R"({"parameters": {"move": false}, "states": [
        {"name": "Idle", "loop": true, "length": 1, "scale": [[0, 1], [0.5, 1.1], [1, 1]]},
        {"name": "Walk", "loop": true, "length": 0.5}],
        "transitions": [{"from": "Idle", "to": "Walk", "when": {"move": true}}]})",
                                                "bench");
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        GameObject::Create("a")->AddComponent<Animator>()->runtimeAnimatorController = controller.get();
    engine.RunFrame(kFrame);
    for (auto _ : state) engine.RunFrame(kFrame);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AnimatorsPerFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Loops without end, adding one to the caller's counter after each wait, so `ticks` must stay
// valid for as long as the task can be resumed.
Task<> Ticker(int* ticks) {
    for (;;) {
        co_await Async::NextFrame();
        ++*ticks;
    }
}

void BM_WaitingTasksPerFrame(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    int ticks = 0;
    for (int i = 0; i < n; ++i) Ticker(&ticks);
    for (auto _ : state) engine.RunFrame(kFrame);
    benchmark::DoNotOptimize(ticks);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WaitingTasksPerFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
