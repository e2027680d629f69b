#pragma once
// Callbacks waiting for results that a worker thread of the platform layer produces. They are
// kept on the main thread by id; a result posted from the worker reaches its callback through
// the task scheduler's main-thread queue, in the Coroutines phase of a later frame. A result for
// a cancelled id, or one arriving after the owner is gone, is dropped; a callback that throws is
// logged and goes no further.

#include "engine/async/MainThreadQueue.h"
#include "engine/async/TaskScheduler.h"
#include "engine/core/Log.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

namespace engine {

template <class Result>
class MainThreadCallbacks {
public:
    using Callback = std::function<void(const Result&)>;

    /// `owner` names the service in log lines ("Http").
    explicit MainThreadCallbacks(std::string owner) : state_(std::make_shared<State>()) {
        state_->owner = std::move(owner);
        if (TaskScheduler* scheduler = TaskScheduler::Current()) queue_ = scheduler->mainThreadQueue();
    }

    /// Keeps `fn` under a new id (> 0). Main thread.
    int Add(Callback fn) {
        int id = nextId_++;
        state_->callbacks.emplace(id, std::move(fn));
        return id;
    }
    /// Forgets the callback of `id`; false when it was not waiting. Main thread.
    bool Remove(int id) { return state_->callbacks.erase(id) > 0; }
    /// Callbacks still waiting. Main thread.
    int size() const { return static_cast<int>(state_->callbacks.size()); }

    /// Hands `result` to the callback of `id` on the main thread. Any thread.
    void Post(int id, Result result) const {
        if (!queue_) return;
        std::weak_ptr<State> weak = state_;
        queue_->Post([weak, id, result = std::move(result)] {
            if (auto state = weak.lock()) state->Deliver(id, result);
        });
    }

private:
    struct State {
        std::string owner;
        std::unordered_map<int, Callback> callbacks;

        void Deliver(int id, const Result& result) {
            auto it = callbacks.find(id);
            if (it == callbacks.end()) return;  // cancelled
            Callback fn = std::move(it->second);
            callbacks.erase(it);
            if (!fn) return;
            try {
                fn(result);
            } catch (const std::exception& e) {
                Log::Error(owner + ": a completion failed: " + e.what());
            } catch (...) {
                Log::Error(owner + ": a completion failed");
            }
        }
    };

    std::shared_ptr<State> state_;
    std::shared_ptr<MainThreadQueue> queue_;
    int nextId_ = 1;
};

}  // namespace engine
