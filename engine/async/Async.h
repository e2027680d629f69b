#pragma once
// What a Task coroutine can wait for. All of these resume on the main thread, from the frame
// loop (see TaskScheduler.h for the exact frame rules), and must be awaited inside an
// engine::Task coroutine.
//
//     co_await Async::NextFrame();               // the next frame's Coroutines phase
//     co_await Async::EndOfFrame();              // this frame's EndOfFrame phase
//     co_await Async::Delay(0.5f);               // 0.5 s of scaled game time (stops at scale 0)
//     co_await Async::DelayRealtime(0.5f);       // 0.5 s of real time
//     co_await Async::WaitUntil([&] { return done; });
//     co_await Async::BindTo(gameObject());      // stop quietly once this object is destroyed
//
// GCC 12 destroys a lambda temporary written inside a co_await operand twice (at the wrong
// address once), which frees whatever its by-value captures own twice. A condition that
// captures by reference only is safe in place; one that owns memory (a std::string, a vector, a
// shared_ptr) is named first and the name passed, which WaitUntil enforces:
//
//     auto loaded = [this, path] { return cache.Has(path); };
//     co_await Async::WaitUntil(loaded);

#include "engine/async/Task.h"

#include <coroutine>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

class Object;

namespace detail {

enum class WaitKind : uint8_t;
bool SuspendForWait(PromiseBase& p, WaitKind kind, double seconds, std::function<bool()> condition);
bool BindPromise(PromiseBase& p, const Object* obj) noexcept;

/// A frame wait: next frame, end of frame, a delay or a condition.
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> condition;
    PromiseBase* self = nullptr;

    bool await_ready() { return condition && condition(); }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) {
        self = &PromiseOf(h);
        return SuspendForWait(*self, kind, seconds, std::move(condition));
    }
    void await_resume() { TakeResumeError(self); }
};

/// A condition WaitUntil takes as it is: a named one, a std::function, or a temporary with
/// nothing to destroy (the compiler fault in the header comment makes any other temporary unsafe).
template <class F>
concept SafeUntilCondition =
    std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>> ||
    std::is_same_v<std::remove_cvref_t<F>, std::function<bool()>>;
template <class F>
concept UntilCondition = std::is_constructible_v<std::function<bool()>, F &&>;
WaitAwaiter MakeUntil(std::function<bool()> condition);

/// Ties the awaiting coroutine (and the chain awaiting it) to an object's life.
struct BindAwaiter {
    const Object* object;
    bool await_ready() const noexcept { return false; }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> h) noexcept {
        return BindPromise(PromiseOf(h), object);
    }
    void await_resume() const noexcept {}
};

}  // namespace detail

namespace Async {

/// Resumes in the next frame's Coroutines phase.
detail::WaitAwaiter NextFrame();
/// Resumes in the EndOfFrame phase of this frame (of the next one when awaited during it or
/// between frames).
detail::WaitAwaiter EndOfFrame();
/// Resumes once `seconds` of scaled game time have run; never inside the call, even for 0,
/// and not at all while the time scale stays 0.
detail::WaitAwaiter Delay(float seconds);
/// Resumes once `seconds` of real (unscaled) time have run; never inside the call.
detail::WaitAwaiter DelayRealtime(float seconds);
/// Checks `condition` at once, then once per frame; resumes at the first true. A condition
/// that throws fails the wait with that exception; a null one holds at once.
template <class F>
requires detail::UntilCondition<F> && detail::SafeUntilCondition<F> detail::WaitAwaiter WaitUntil(
    F&& condition) {
    return detail::MakeUntil(std::function<bool()>(std::forward<F>(condition)));
}
/// Refused: a temporary condition that owns memory (a lambda capturing a string by value, say)
/// is freed twice when written inside a co_await under GCC 12. Name it and pass the name.
template <class F>
requires detail::UntilCondition<F> &&(!detail::SafeUntilCondition<F>)detail::WaitAwaiter
    WaitUntil(F&&) = delete;
/// Binds the running task to `object`: once it is destroyed, the task (and whoever awaits it)
/// stops at its next resumption without running any more of its code. Binds add up; null is
/// ignored; an object already dead stops the task here.
inline detail::BindAwaiter BindTo(const Object* object) { return {object}; }

/// A task that has already succeeded with `value`.
template <class T>
Task<std::decay_t<T>> FromResult(T&& value) {
    auto state = std::make_shared<detail::TaskState<std::decay_t<T>>>();
    state->value.emplace(std::forward<T>(value));
    state->status = detail::TaskStateBase::Status::Succeeded;
    return Task<std::decay_t<T>>(std::move(state));
}
/// A task that has already succeeded.
Task<void> CompletedTask();

}  // namespace Async
}  // namespace engine
