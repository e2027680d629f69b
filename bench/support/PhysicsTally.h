#pragma once
// The trigger step's own figures over the measured frames, as benchmark counters: where its
// time went (ms a frame: sync, pairs, merge, reports) and how many pairs it tested and found.
// Include in one file of a benchmark program.

#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

namespace ostra_bench {

class PhysicsTally {
public:
    /// After each measured frame.
    void Add() {
        const engine::PhysicsWorld* world = engine::PhysicsWorld::Current();
        if (!world) return;
        const engine::PhysicsStepProfile& p = world->lastStepProfile();
        sync_ += p.sync;
        pairs_ += p.pairs;
        merge_ += p.merge;
        reports_ += p.reports;
        candidates_ += p.candidates;
        touching_ += p.touching;
        ++frames_;
    }
    void Report(benchmark::State& state) const {
        if (frames_ == 0) return;
        const double n = static_cast<double>(frames_);
        state.counters["phys_sync_ms"] = sync_ / n;
        state.counters["phys_pairs_ms"] = pairs_ / n;
        state.counters["phys_merge_ms"] = merge_ / n;
        state.counters["phys_reports_ms"] = reports_ / n;
        state.counters["candidates"] = candidates_ / n;
        state.counters["touching"] = touching_ / n;
    }

private:
    double sync_ = 0, pairs_ = 0, merge_ = 0, reports_ = 0, candidates_ = 0, touching_ = 0;
    long frames_ = 0;
};

}  // namespace ostra_bench
