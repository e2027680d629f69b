#pragma once
// Stage 2 of the trigger step: this step's touching pairs. For each pair of layers in use that
// test each other, one side asks a grid of the other (or, when it is a handful, walks it), and
// candidates whose bounds meet get the exact test. The keys of the touching pairs end in the
// search parts' outputs, grouped by the ranges that the merge (PairMerge.h) compares.

#include "engine/physics/TriggerRecords.h"

namespace engine {
class WorkerPool;
}

namespace engine::trigger {

/// Finds the touching pairs into `w.outputs` (the first `w.usedOutputs`), having chosen the
/// merge's ranges; the searches are shared among `pool`'s threads in a big world.
void FindPairs(TriggerRecords& w, WorkerPool& pool);

/// Box2D's exact test of two slots' shapes (on the calling thread only: it counts globally).
bool TouchExactly(const TriggerRecords& w, uint32_t a, uint32_t b);

}  // namespace engine::trigger
