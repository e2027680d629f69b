/*
 * Gathers closures posted from any thread under a mutex and runs them in batches on the thread
 * that drains. Posts land in one vector; a drain swaps it with a second and runs that one
 * unlocked, so running work can post more without deadlock.
 */
#include "engine/async/MainThreadQueue.h"

#include "engine/core/Log.h"

#include <exception>
#include <string>

namespace engine {

MainThreadQueue::MainThreadQueue() : mainThread_(std::this_thread::get_id()) {}

bool MainThreadQueue::Post(std::function<void()> fn) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!closed_) {
            queue_.push_back(std::move(fn));
            return true;
        }
    }
    return false;  // `fn` is destroyed here, outside the lock
}

void MainThreadQueue::Drain() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        running_.swap(queue_);
    }
    // Swapping keeps both buffers' capacity, so a steady flow of posts allocates nothing.
    draining_ = true;
    for (auto& fn : running_) {
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("Main-thread work failed: ") + e.what());
        } catch (...) {
            Log::Error("Main-thread work failed: unknown exception");
        }
    }
    running_.clear();
    draining_ = false;
}

void MainThreadQueue::Close() {
    // Outlives the lock below, so the dropped closures are destroyed with the mutex free; one
    // whose destructor posts gets false instead of deadlocking.
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        dropped.swap(queue_);
    }
}

size_t MainThreadQueue::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

}  // namespace engine
