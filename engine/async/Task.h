#pragma once
// Awaitable tasks: C++20 coroutines that start at once (they run inside the call up to their
// first real wait) and are only ever resumed on the main thread, by the frame loop's task
// scheduler (see TaskScheduler.h for when) or by the task they awaited finishing.
//
//     engine::Task<int> CountDown(int n) {
//         co_await engine::Async::BindTo(gameObject());  // stop quietly if the object dies
//         while (n > 0) { co_await engine::Async::Delay(1); --n; }
//         co_return 42;
//     }
//
// A Task is a handle to a result: dropping it does not stop the coroutine (fire and forget),
// awaiting it yields the result or rethrows the failure. A failure nobody looked at is logged
// as an error when the last handle goes. A task that is cancelled (explicitly, because an
// object it is bound to died, or because the engine shut down) is destroyed without running
// further; whoever awaited it is cancelled with it, so a chain of awaits stops as one.
// Tasks are not thread-safe; workers hand results over through TaskCompletionSource.

#include "engine/core/Ref.h"

#include <cassert>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class TaskScheduler;
template <class T = void>
class Task;

namespace detail {

struct PromiseBase;

/// What a task's coroutine (or completion source) and its handles share.
struct TaskStateBase {
    enum class Status : uint8_t { Pending, Succeeded, Faulted, Canceled };
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    /// Logs a failure that no handle ever looked at.
    virtual ~TaskStateBase();

    bool done() const { return status != Status::Pending; }
    /// Marks the failure as seen and rethrows it, if there is one.
    void RethrowIfFaulted();

    Status status = Status::Pending;
    bool observed = false;
    std::exception_ptr exception;
    PromiseBase* awaiter = nullptr;   // the coroutine suspended on this task, if any
    PromiseBase* producer = nullptr;  // the coroutine computing it, while it exists
};

template <class T>
struct TaskState final : TaskStateBase {
    std::optional<T> value;
};
template <>
struct TaskState<void> final : TaskStateBase {};

/// The part of every task coroutine's promise that the scheduler and the awaitables use.
struct PromiseBase {
    PromiseBase();
    PromiseBase(const PromiseBase&) = delete;
    PromiseBase& operator=(const PromiseBase&) = delete;
    /// Detaches from whatever it waits on and cancels what it was awaiting.
    ~PromiseBase();

    std::suspend_never initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { state->exception = std::current_exception(); }

    std::coroutine_handle<> handle;
    std::shared_ptr<TaskStateBase> state;
    std::shared_ptr<TaskStateBase> awaiting;  // the task this coroutine is suspended on
    std::vector<Ref<Object>> guards;          // objects whose death stops this coroutine
    std::exception_ptr resumeError;           // handed to the coroutine by the wait it resumes from
    TaskScheduler* scheduler = nullptr;       // tracks every live coroutine for shutdown
    PromiseBase* prevLive = nullptr;
    PromiseBase* nextLive = nullptr;
    uint64_t waitId = 0;  // the scheduler's wait entry while suspended on one
    bool suspended = false;
    bool cancelRequested = false;
};

/// Finishes a coroutine: records its outcome, destroys its frame and names who runs next.
std::coroutine_handle<> FinishCoroutine(PromiseBase& p) noexcept;
/// Stops the chain of awaits that `p` belongs to: the outermost awaiter is destroyed, and with
/// it everything it (transitively) awaits. Nothing of the chain runs again.
void CancelChain(PromiseBase* p) noexcept;
/// True when the chain of `p` must not run again (a bound object died, a cancel was asked).
bool ChainStopped(const PromiseBase* p) noexcept;
/// Runs `p` on from its wait, or cancels its chain when it must stop.
void Resume(PromiseBase* p) noexcept;
/// Suspends `p` on `state`; false (with p.resumeError set) when it must not suspend.
bool AwaitState(PromiseBase& p, const std::shared_ptr<TaskStateBase>& state) noexcept;
/// Rethrows (and clears) an error that the wait handed to `p`.
void TakeResumeError(PromiseBase* p);
/// Cancels the task behind `state`: at once when nothing of its chain is running, otherwise
/// when the chain next waits.
void CancelState(const std::shared_ptr<TaskStateBase>& state) noexcept;

template <class P>
std::coroutine_handle<> PromiseBase::FinalAwaiter::await_suspend(std::coroutine_handle<P> h) noexcept {
    return FinishCoroutine(h.promise());
}

template <class T>
struct Promise final : PromiseBase {
    Promise() {
        state = std::make_shared<TaskState<T>>();
        state->producer = this;
        handle = std::coroutine_handle<Promise>::from_promise(*this);
    }
    Task<T> get_return_object();
    template <class U>
    requires std::is_convertible_v<U&&, T>
    void return_value(U&& v) { static_cast<TaskState<T>&>(*state).value.emplace(std::forward<U>(v)); }
};

template <>
struct Promise<void> final : PromiseBase {
    Promise() {
        state = std::make_shared<TaskState<void>>();
        state->producer = this;
        handle = std::coroutine_handle<Promise>::from_promise(*this);
    }
    Task<void> get_return_object();
    void return_void() {}
};

template <class P>
PromiseBase& PromiseOf(std::coroutine_handle<P> h) {
    static_assert(std::is_base_of_v<PromiseBase, P>,
                  "engine awaitables are awaited from engine::Task coroutines");
    return h.promise();
}

template <class T, bool Move>
struct TaskAwaiter {
    std::shared_ptr<TaskState<T>> state;
    PromiseBase* self = nullptr;

    bool await_ready() const noexcept {
        return !state || state->status == TaskStateBase::Status::Succeeded ||
               state->status == TaskStateBase::Status::Faulted;
    }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) noexcept {
        self = &PromiseOf(h);
        return AwaitState(*self, state);
    }
    decltype(auto) await_resume() {
        if (self) {
            self->awaiting.reset();
            TakeResumeError(self);
        }
        if (!state) throw std::logic_error("awaited an empty task");
        state->RethrowIfFaulted();
        if constexpr (std::is_void_v<T>)
            return;
        else if constexpr (Move)
            return T(std::move(*state->value));
        else
            return T(*state->value);
    }
};

}  // namespace detail

/// A handle to a running or finished coroutine (or to a TaskCompletionSource's result).
/// Move-only; an empty handle (default-constructed) is not valid.
template <class T>
class Task {
public:
    using promise_type = detail::Promise<T>;
    using Status = detail::TaskStateBase::Status;

    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}
    Task(Task&&) noexcept = default;
    Task& operator=(Task&&) noexcept = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    /// True for a handle that refers to a task.
    bool valid() const { return state_ != nullptr; }
    /// Finished in any way: succeeded, failed or cancelled.
    bool IsCompleted() const { return state_ && state_->done(); }
    bool IsCompletedSuccessfully() const { return state_ && state_->status == Status::Succeeded; }
    bool IsFaulted() const { return state_ && state_->status == Status::Faulted; }
    bool IsCanceled() const { return state_ && state_->status == Status::Canceled; }
    /// The failure of a faulted task (marking it seen), else null.
    std::exception_ptr Exception() const {
        if (!state_) return nullptr;
        state_->observed = true;
        return state_->exception;
    }
    /// The result of a task that has completed successfully; rethrows the failure of a faulted
    /// one. Reading a pending or cancelled task's result is a programming error.
    decltype(auto) Result() const {
        assert(state_ && (state_->status == Status::Succeeded || state_->status == Status::Faulted));
        state_->RethrowIfFaulted();
        if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*state_->value);
    }
    /// Cancels the task and whoever awaits it: nothing of them runs again. A task whose code is
    /// running right now (it cancels itself) stops at its next wait. No effect once completed.
    void Cancel() const {
        if (state_ && !state_->done()) detail::CancelState(state_);
    }

    detail::TaskAwaiter<T, false> operator co_await() const& noexcept { return {state_}; }
    detail::TaskAwaiter<T, true> operator co_await() && noexcept { return {std::move(state_)}; }

private:
    std::shared_ptr<detail::TaskState<T>> state_;
};

namespace detail {
template <class T>
Task<T> Promise<T>::get_return_object() {
    return Task<T>(std::static_pointer_cast<TaskState<T>>(state));
}
inline Task<void> Promise<void>::get_return_object() {
    return Task<void>(std::static_pointer_cast<TaskState<void>>(state));
}
}  // namespace detail

}  // namespace engine
