#pragma once
// A task completed by hand: from a callback or from a worker thread. Make it on the main
// thread; copies share one result, so a worker may hold a copy. The first Set wins, later ones
// answer false.
//
// On the main thread a Set completes the task at once (IsCompleted turns true) and the
// awaiting coroutine resumes in the Coroutines phase (this frame's when that is still to come,
// else the next one). From another thread the whole completion is posted to the main-thread
// queue and happens in the next drain.

#include "engine/async/MainThreadQueue.h"
#include "engine/async/Task.h"

#include <atomic>
#include <exception>
#include <memory>
#include <utility>

namespace engine {

namespace detail {
/// The queue of the current engine's scheduler, or null without an engine.
std::shared_ptr<MainThreadQueue> CurrentMainThreadQueue();
/// Records the outcome (already stored in `state`) and schedules the awaiter's resumption.
void CompleteState(const std::shared_ptr<TaskStateBase>& state, TaskStateBase::Status status,
                   const std::shared_ptr<MainThreadQueue>& queue);
}  // namespace detail

template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : shared_(std::make_shared<Shared>()) {
        shared_->state = std::make_shared<detail::TaskState<T>>();
        shared_->queue = detail::CurrentMainThreadQueue();
    }

    /// A handle to the task; may be taken several times (each is one more handle).
    Task<T> task() const { return Task<T>(shared_->state); }

    /// Completes with a value. False when already completed (or claimed by another Set).
    template <class U = T>
    requires(!std::is_void_v<T>) bool TrySetResult(U&& value) const {
        if (!Claim()) return false;
        return Deliver([value = T(std::forward<U>(value))](detail::TaskState<T>& s) mutable {
            s.value.emplace(std::move(value));
            return detail::TaskStateBase::Status::Succeeded;
        });
    }
    bool TrySetResult() const requires std::is_void_v<T> {
        if (!Claim()) return false;
        return Deliver([](detail::TaskState<T>&) { return detail::TaskStateBase::Status::Succeeded; });
    }
    /// Completes with a failure that the awaiter receives as an exception.
    bool TrySetException(std::exception_ptr error) const {
        if (!Claim()) return false;
        return Deliver([error](detail::TaskState<T>& s) {
            s.exception = error;
            return detail::TaskStateBase::Status::Faulted;
        });
    }
    /// Completes as cancelled: the awaiting chain stops without resuming.
    bool TrySetCanceled() const {
        if (!Claim()) return false;
        return Deliver([](detail::TaskState<T>&) { return detail::TaskStateBase::Status::Canceled; });
    }

private:
    struct Shared {
        std::shared_ptr<detail::TaskState<T>> state;
        std::shared_ptr<MainThreadQueue> queue;
        std::atomic<bool> claimed{false};
    };

    bool Claim() const { return !shared_->claimed.exchange(true); }

    template <class F>
    bool Deliver(F&& fill) const {
        std::shared_ptr<MainThreadQueue> queue = shared_->queue;
        if (!queue || queue->IsMainThread()) {
            CompleteHere(*shared_, fill);
            return true;
        }
        // The state is only ever touched on the main thread; the worker just hands it over.
        return queue->Post(
            [shared = shared_, fill = std::forward<F>(fill)]() mutable { CompleteHere(*shared, fill); });
    }

    template <class F>
    static void CompleteHere(Shared& s, F& fill) {
        if (s.state->done()) return;  // cancelled meanwhile
        auto status = fill(*s.state);
        detail::CompleteState(s.state, status, s.queue);
    }

    std::shared_ptr<Shared> shared_;
};

}  // namespace engine
