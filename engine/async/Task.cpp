/*
 * Carries task coroutines through awaiting, finishing and cancellation. The frames of an await
 * chain are linked through their shared states: state->awaiter leads outwards, awaiting->producer
 * inwards. Cancelling destroys the outermost frame, and each promise destructor then destroys the
 * frame it was awaiting. An executing frame must not be destroyed, so suspended is cleared before
 * a coroutine runs on.
 */
#include "engine/async/Task.h"

#include "engine/async/TaskScheduler.h"
#include "engine/core/Log.h"

#include <string>

namespace engine::detail {

namespace {
std::string Describe(const std::exception_ptr& e) {
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown exception";
    }
}

// The outermost coroutine of the await chain that `p` belongs to.
PromiseBase* RootOf(PromiseBase* p) {
    while (p->state->awaiter) p = p->state->awaiter;
    return p;
}

// True when no coroutine of the chain is executing, so the chain may be destroyed now.
bool ChainIdle(PromiseBase* p) {
    for (PromiseBase* q = RootOf(p); q;) {
        if (!q->suspended) return false;
        q = q->awaiting ? q->awaiting->producer : nullptr;
    }
    return true;
}
}  // namespace

TaskStateBase::~TaskStateBase() {
    if (status == Status::Faulted && !observed)
        Log::Error("Task failed and nobody awaited it: " + Describe(exception));
}

void TaskStateBase::RethrowIfFaulted() {
    if (status != Status::Faulted) return;
    observed = true;
    std::rethrow_exception(exception);
}

PromiseBase::PromiseBase() {
    scheduler = TaskScheduler::Current();
    if (scheduler) scheduler->Track(this);
}

PromiseBase::~PromiseBase() {
    // waitId is nonzero only while a wait entry is queued; forgetting the entry keeps the
    // scheduler from resuming a destroyed frame.
    if (waitId && scheduler) scheduler->Forget(waitId);
    if (awaiting && !awaiting->done()) {
        // Nobody is left to take the result: what this coroutine awaited goes with it.
        if (awaiting->awaiter == this) awaiting->awaiter = nullptr;
        // With the back link cut above, the child's destructor finds no awaiter and cannot cancel
        // its way back into this promise.
        if (PromiseBase* child = awaiting->producer) child->handle.destroy();
    }
    if (state) {
        state->producer = nullptr;
        if (!state->done()) {
            state->status = TaskStateBase::Status::Canceled;
            if (PromiseBase* up = state->awaiter) {
                state->awaiter = nullptr;
                CancelChain(up);
            }
        }
    }
    if (scheduler) scheduler->Untrack(this);
}

std::coroutine_handle<> FinishCoroutine(PromiseBase& p) noexcept {
    std::shared_ptr<TaskStateBase> st = p.state;  // outlives the frame
    // Set before the frame is destroyed; a status still pending would make the promise destructor
    // mark the task cancelled.
    st->status = st->exception ? TaskStateBase::Status::Faulted : TaskStateBase::Status::Succeeded;
    st->producer = nullptr;
    PromiseBase* next = st->awaiter;
    st->awaiter = nullptr;
    p.handle.destroy();
    if (!next) return std::noop_coroutine();
    if (ChainStopped(next)) {
        CancelChain(next);
        return std::noop_coroutine();
    }
    next->suspended = false;
    return next->handle;
}

void CancelChain(PromiseBase* p) noexcept { RootOf(p)->handle.destroy(); }

bool ChainStopped(const PromiseBase* p) noexcept {
    // Walks outwards only: if A awaits B and B awaits C, a dead guard of A also stops a resume of
    // C.
    for (const PromiseBase* q = p; q; q = q->state->awaiter) {
        if (q->cancelRequested) return true;
        for (const auto& g : q->guards)
            if (!g) return true;
    }
    return false;
}

void Resume(PromiseBase* p) noexcept {
    if (ChainStopped(p)) {
        CancelChain(p);
        return;
    }
    p->suspended = false;
    p->handle.resume();
}

bool AwaitState(PromiseBase& p, const std::shared_ptr<TaskStateBase>& state) noexcept {
    if (state->status == TaskStateBase::Status::Canceled) {
        // What we waited for will never come: this chain stops too.
        p.suspended = true;
        // The frame of p is gone after this; returning true hands control back to the resumer
        // without touching it.
        CancelChain(&p);
        return true;
    }
    if (state->awaiter || state == p.state) {
        p.resumeError = std::make_exception_ptr(std::logic_error(
            state->awaiter ? "a task is awaited by one coroutine at a time" : "a task cannot await itself"));
        // Not suspending leads straight into await_resume, which throws resumeError at the
        // co_await.
        return false;
    }
    state->awaiter = &p;
    p.awaiting = state;
    p.suspended = true;
    return true;
}

void TakeResumeError(PromiseBase* p) {
    if (!p || !p->resumeError) return;
    std::exception_ptr e = std::move(p->resumeError);
    // Cleared before the throw, so a coroutine that catches the error does not meet it again at
    // its next wait.
    p->resumeError = nullptr;
    std::rethrow_exception(e);
}

void CancelState(const std::shared_ptr<TaskStateBase>& state) noexcept {
    if (state->done()) return;
    if (PromiseBase* p = state->producer) {
        // A running chain, such as a task cancelling itself, is only flagged; ChainStopped finds
        // the flag before the next resume.
        if (ChainIdle(p))
            CancelChain(p);
        else
            p->cancelRequested = true;
        return;
    }
    // A completion-source task: it has no code of its own, only a possible awaiter.
    state->status = TaskStateBase::Status::Canceled;
    if (PromiseBase* a = state->awaiter) {
        state->awaiter = nullptr;
        CancelChain(a);
    }
}

}  // namespace engine::detail
