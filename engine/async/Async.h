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

#include "engine/async/Task.h"

#include <coroutine>
#include <functional>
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
/// that throws fails the wait with that exception.
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);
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
