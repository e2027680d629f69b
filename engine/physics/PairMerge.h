#pragma once
// Stage 3 of the trigger step: this step's touching pairs against the last step's, which gives
// the new, the lasting and the lost pairs without a lookup per pair. The key space is cut into
// ranges by the smaller slot, at quantiles of the last step's pairs; each range sorts its keys and
// merges them with its slice of the last step's list, written straight into its place in the new
// list, side by side on the worker threads in a big world.

#include "engine/physics/TriggerRecords.h"

namespace engine {
class WorkerPool;
}

namespace engine::trigger {

/// Cuts the key space into `count` ranges (before the search, which groups its keys by them).
void ChooseRanges(TriggerRecords& w, size_t count);
/// Puts one search part's keys into the order of the ranges (one counting pass).
void GroupByRange(const TriggerRecords& w, Output& out);
/// Makes `w.pairs` this step's list (new pairs not yet announced) and appends the lost pairs
/// that were announced to `w.exits`.
void MergeWithLastStep(TriggerRecords& w, WorkerPool& pool);

}  // namespace engine::trigger
