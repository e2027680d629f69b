#pragma once
// Stage 1 of the trigger step: every slot brought up to its collider and transform (pose, shape,
// layer). In a big world the slots are shared among the worker threads, which only read the
// colliders, transforms and objects (transforms through Transform::PeekWorld, which computes
// nothing into their caches) and write their own slots' records; what they may not do (a stale
// transform cache, a change of layer) comes back to the calling thread.

#include "engine/physics/TriggerRecords.h"

namespace engine {
class WorkerPool;
}

namespace engine::trigger {

/// Brings every slot up to date; `pool` (may be null) shares the work in a big world.
void SyncPoses(TriggerRecords& w, WorkerPool* pool);

/// Reads the collider's pose (and its shape, if `reshape` or the scale changed) into slot `idx`.
/// With `peekOnly` (on a worker thread) nothing is computed into the transform's caches; false
/// when that is not enough, and nothing was changed.
bool RefreshSlot(TriggerRecords& w, uint32_t idx, bool reshape, bool peekOnly = false);

/// Puts the slot into its layer's tree and member list, or takes it out.
void Enlist(TriggerRecords& w, uint32_t idx);
void Delist(TriggerRecords& w, uint32_t idx);

}  // namespace engine::trigger
