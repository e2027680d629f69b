/*
 * Keeps the delays in a vector arranged as a heap whose front is the entry due first. Schedule
 * adds entries, a frame hook calls RunDue, and RunDue hands the due ones to their targets'
 * OnQueuedTimer. The generation is only passed along; the queue does not compare it.
 */
#include "game/weapons/BulletTimerQueue.h"

#include "game/weapons/BulletController.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace ostra {

BulletTimerQueue& BulletTimerQueue::Instance() {
    return engine::Engine::Current().Service<BulletTimerQueue>();
}

BulletTimerQueue::BulletTimerQueue(engine::Engine& engine) : engine_(engine) {
    heap_.reserve(256);
    hook_ = engine_.AddHook(engine::FramePhase::Coroutines,
                            [this] { RunDue(engine::Time::realtimeSinceStartupAsDouble()); });
}

// The hook's callback holds this, so it has to go before the queue does.
BulletTimerQueue::~BulletTimerQueue() { engine_.RemoveHook(hook_); }

void BulletTimerQueue::Schedule(float delay, BulletController* target, uint32_t generation, int32_t event) {
    if (!target) return;
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    heap_.push_back(Entry{now + static_cast<double>(delay), next_++, target, generation, event});
    std::push_heap(heap_.begin(), heap_.end(), Later);
}

void BulletTimerQueue::RunDue(double now) {
    // Only what was due when the pass began: a callback that schedules again waits its turn.
    const uint64_t limit = next_;
    while (!heap_.empty() && heap_.front().due <= now && heap_.front().order < limit) {
        std::pop_heap(heap_.begin(), heap_.end(), Later);
        // Taken out before the call, since the callback may call Schedule and make heap_
        // reallocate.
        Entry e = heap_.back();
        heap_.pop_back();
        if (BulletController* target = e.target.Get()) target->OnQueuedTimer(e.generation, e.event);
    }
}

}  // namespace ostra
