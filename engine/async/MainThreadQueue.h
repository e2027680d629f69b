#pragma once
// Work handed to the main thread from anywhere: worker threads (HTTP, UDP) post closures, the
// task scheduler drains them at the start of each frame's Coroutines phase. Posting is the
// only thread-safe part of the async layer.

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    MainThreadQueue();

    /// Queues `fn` for the next drain; safe from any thread. False (and `fn` dropped) once the
    /// queue is closed because its engine is shutting down.
    bool Post(std::function<void()> fn);
    /// True on the thread that made the queue (the engine's thread).
    bool IsMainThread() const { return std::this_thread::get_id() == mainThread_; }
    /// Runs what was queued before this call, in order; work posted meanwhile waits for the
    /// next drain. A closure that throws is logged and the rest still run. Main thread only.
    void Drain();
    /// Refuses further posts and drops what is queued.
    void Close();
    /// Closures waiting for the next drain.
    size_t pendingCount() const;
    /// True while Drain runs its closures (main thread only).
    bool draining() const { return draining_; }

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
    std::vector<std::function<void()>> running_;
    std::thread::id mainThread_;
    bool closed_ = false;
    bool draining_ = false;
};

}  // namespace engine
