#pragma once
// The engine service that resumes waiting tasks. Each frame, in the Coroutines phase:
//   1. the main-thread queue is drained (worker results, completion-source continuations);
//   2. tasks waiting for the next frame, for a delay (scaled or real time) that has run out,
//      or for a condition that now holds are resumed, in the order they started waiting.
// In the EndOfFrame phase, tasks waiting for the end of the frame are resumed.
//
// A wait started during a frame is never over within that same pass: "next frame" and delays
// (even of 0 s) resume on a later frame, a condition is checked at once and then once per
// frame from the next one on. Scaled delays follow Time.time, so they stand still at time
// scale 0; real-time delays follow the unscaled frame time. When the engine goes, every task
// still alive is destroyed without resuming.

#include "engine/async/MainThreadQueue.h"
#include "engine/async/Task.h"
#include "engine/core/Engine.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

namespace detail {
enum class WaitKind : uint8_t { NextFrame, EndOfFrame, ScaledDelay, RealDelay, Until };
}

class TaskScheduler final : public EngineService {
public:
    explicit TaskScheduler(Engine& engine);
    ~TaskScheduler() override;

    /// The current engine's scheduler (made on first use); null when there is no engine.
    static TaskScheduler* Current();
    /// The queue that worker threads post to; shared so that it outlives a late worker.
    const std::shared_ptr<MainThreadQueue>& mainThreadQueue() const { return queue_; }
    /// Task coroutines alive (running or suspended).
    int liveCount() const { return liveCount_; }
    /// Tasks suspended on a frame wait (next frame, end of frame, delay, condition).
    int waitingCount() const;

    // The awaitables' side (see Async.h).
    /// Suspends `p` until the wait is over; false (with p.resumeError set) when it cannot.
    bool Suspend(detail::PromiseBase& p, detail::WaitKind kind, double seconds,
                 std::function<bool()> condition);
    /// Drops the wait entry `id` (its coroutine is being destroyed).
    void Forget(uint64_t id);
    void Track(detail::PromiseBase* p);
    void Untrack(detail::PromiseBase* p);

private:
    struct Entry {
        detail::PromiseBase* promise;  // null once resumed or forgotten
        uint64_t id;
        detail::WaitKind kind;
        int frame;   // frame count when the wait began
        double due;  // delays: the clock value at which it is over
        std::function<bool()> condition;
    };
    void RunCoroutines();
    void RunEndOfFrame();
    bool Due(size_t index, int frame);

    Engine& engine_;
    std::shared_ptr<MainThreadQueue> queue_;
    std::vector<Entry> waits_;       // resumed in the Coroutines phase
    std::vector<Entry> endOfFrame_;  // resumed in the EndOfFrame phase
    detail::PromiseBase* live_ = nullptr;
    int liveCount_ = 0;
    uint64_t nextId_ = 1;
    int coroutineHook_ = 0;
    int endOfFrameHook_ = 0;
};

}  // namespace engine
