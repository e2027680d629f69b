#pragma once
// The measured frames of a battle benchmark, the same in every one: each iteration one frame,
// timed, what it allocated (and apart, the steady frames: those without a purse write or a
// level-up), the trigger step's own figures, and the allocation trace and pool listing when
// asked for (AllocationCounter.h, PrintPools). Include in one file of a benchmark program.

#include "AllocationCounter.h"
#include "BattleStandIns.h"
#include "PhysicsTally.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace ostra_bench {

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

/// Runs `step` once per iteration and sets the counters ms_median, allocs/frame,
/// allocs/steady_frame, steady_frames and the trigger step's (PhysicsTally). A benchmark reads
/// its own figures before and after the call.
template <class Step>
void MeasureFrames(benchmark::State& state, Step&& step) {
    PhysicsTally physics;
    std::vector<double> ms;
    ms.reserve(4096);
    PrintPools("before");
    const long allocs0 = AllocationCount();
    TraceFrom();
    FrameAllocations counted;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        counted.Measure(step, AllocationCount);
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        physics.Add();
    }
    TraceEnd();
    PrintPools("after");
    physics.Report(state);
    state.counters["ms_median"] = Median(ms);
    state.counters["allocs/frame"] = static_cast<double>(AllocationCount() - allocs0) /
                                     static_cast<double>(std::max<size_t>(1, ms.size()));
    state.counters["allocs/steady_frame"] = counted.PerQuietFrame();
    state.counters["steady_frames"] = counted.quietFrames;
}

}  // namespace ostra_bench
