#include "engine/async/TaskScheduler.h"

#include "engine/async/Async.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {
// Frame times are float sums; a delay that is due "now" must not miss by a rounding error.
constexpr double kDueSlack = 1e-6;
}  // namespace

TaskScheduler::TaskScheduler(Engine& engine) : engine_(engine), queue_(std::make_shared<MainThreadQueue>()) {
    coroutineHook_ = engine_.AddHook(
        FramePhase::Coroutines, [this] { RunCoroutines(); }, 0);
    endOfFrameHook_ = engine_.AddHook(
        FramePhase::EndOfFrame, [this] { RunEndOfFrame(); }, 0);
}

TaskScheduler::~TaskScheduler() {
    engine_.RemoveHook(coroutineHook_);
    engine_.RemoveHook(endOfFrameHook_);
    queue_->Close();
    // Every chain still alive is destroyed without resuming; each pass removes at least the
    // head of the list.
    while (live_) detail::CancelChain(live_);
}

TaskScheduler* TaskScheduler::Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? &e->Service<TaskScheduler>() : nullptr;
}

int TaskScheduler::waitingCount() const {
    auto alive = [](const Entry& e) { return e.promise != nullptr; };
    return static_cast<int>(std::count_if(waits_.begin(), waits_.end(), alive) +
                            std::count_if(endOfFrame_.begin(), endOfFrame_.end(), alive));
}

bool TaskScheduler::Suspend(detail::PromiseBase& p, detail::WaitKind kind, double seconds,
                            std::function<bool()> condition) {
    const TimeState& t = engine_.time();
    if (!(seconds > 0)) seconds = 0;  // negative and NaN delays wait the least a delay can
    Entry e{&p, nextId_++, kind, t.frameCount, 0, std::move(condition)};
    if (kind == detail::WaitKind::ScaledDelay) e.due = t.time + seconds;
    if (kind == detail::WaitKind::RealDelay) e.due = t.unscaledTime + seconds;
    p.waitId = e.id;
    p.suspended = true;
    (kind == detail::WaitKind::EndOfFrame ? endOfFrame_ : waits_).push_back(std::move(e));
    return true;
}

void TaskScheduler::Forget(uint64_t id) {
    for (auto* list : {&waits_, &endOfFrame_})
        for (Entry& e : *list)
            if (e.id == id && e.promise) {
                e.promise = nullptr;
                e.condition = nullptr;
                return;
            }
}

void TaskScheduler::Track(detail::PromiseBase* p) {
    p->nextLive = live_;
    if (live_) live_->prevLive = p;
    live_ = p;
    ++liveCount_;
}

void TaskScheduler::Untrack(detail::PromiseBase* p) {
    if (p->prevLive)
        p->prevLive->nextLive = p->nextLive;
    else if (live_ == p)
        live_ = p->nextLive;
    if (p->nextLive) p->nextLive->prevLive = p->prevLive;
    p->prevLive = p->nextLive = nullptr;
    --liveCount_;
}

bool TaskScheduler::Due(size_t index, int frame) {
    Entry& e = waits_[index];
    if (frame <= e.frame) return false;  // never within the frame pass it began in
    const TimeState& t = engine_.time();
    switch (e.kind) {
        case detail::WaitKind::NextFrame:
        case detail::WaitKind::EndOfFrame: return true;
        case detail::WaitKind::ScaledDelay: return t.time + kDueSlack >= e.due;
        case detail::WaitKind::RealDelay: return t.unscaledTime + kDueSlack >= e.due;
        case detail::WaitKind::Until: break;
    }
    // A condition may read the object the task is bound to: a stopped chain is not asked.
    if (detail::ChainStopped(e.promise)) return true;
    // The condition may start waits of its own, which can move this entry; run it from a local.
    std::function<bool()> condition = std::move(e.condition);
    bool done = false;
    std::exception_ptr error;
    try {
        done = condition();
    } catch (...) {
        error = std::current_exception();
        done = true;
    }
    // The condition may even have cancelled this very task.
    Entry& again = waits_[index];
    if (!again.promise) return false;
    if (error) again.promise->resumeError = error;
    // Entries are only appended during a pass, so the index still names this one.
    if (!done) again.condition = std::move(condition);
    return done;
}

void TaskScheduler::RunCoroutines() {
    queue_->Drain();
    const int frame = engine_.time().frameCount;
    // Waits that begin during this pass are appended and left for a later frame.
    const size_t n = waits_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!waits_[i].promise || !Due(i, frame)) continue;
        detail::PromiseBase* p = waits_[i].promise;
        if (!p) continue;  // forgotten while its condition ran
        waits_[i].promise = nullptr;
        waits_[i].condition = nullptr;
        p->waitId = 0;
        detail::Resume(p);
    }
    std::erase_if(waits_, [](const Entry& e) { return !e.promise; });
    // Completions made by the code resumed above reach their awaiters in this same phase.
    queue_->Drain();
}

void TaskScheduler::RunEndOfFrame() {
    const size_t n = endOfFrame_.size();
    for (size_t i = 0; i < n; ++i) {
        detail::PromiseBase* p = endOfFrame_[i].promise;
        if (!p) continue;
        endOfFrame_[i].promise = nullptr;
        p->waitId = 0;
        detail::Resume(p);
    }
    std::erase_if(endOfFrame_, [](const Entry& e) { return !e.promise; });
}

namespace detail {

bool SuspendForWait(PromiseBase& p, WaitKind kind, double seconds, std::function<bool()> condition) {
    TaskScheduler* s = p.scheduler ? p.scheduler : TaskScheduler::Current();
    if (!s) {
        p.resumeError = std::make_exception_ptr(std::logic_error("a frame wait needs a running engine"));
        return false;
    }
    return s->Suspend(p, kind, seconds, std::move(condition));
}

bool BindPromise(PromiseBase& p, const Object* obj) noexcept {
    if (obj) p.guards.emplace_back(const_cast<Object*>(obj));
    return false;
}

WaitAwaiter MakeUntil(std::function<bool()> condition) {
    if (!condition) condition = [] { return true; };
    return {WaitKind::Until, 0, std::move(condition), nullptr};
}

std::shared_ptr<MainThreadQueue> CurrentMainThreadQueue() {
    TaskScheduler* s = TaskScheduler::Current();
    return s ? s->mainThreadQueue() : nullptr;
}

namespace {
void ResumeAwaiter(const std::shared_ptr<TaskStateBase>& state) {
    PromiseBase* a = state->awaiter;
    if (!a) return;
    state->awaiter = nullptr;
    if (state->status == TaskStateBase::Status::Canceled)
        CancelChain(a);
    else
        Resume(a);
}
}  // namespace

void CompleteState(const std::shared_ptr<TaskStateBase>& state, TaskStateBase::Status status,
                   const std::shared_ptr<MainThreadQueue>& queue) {
    state->status = status;
    if (!state->awaiter) return;
    // Awaiters resume in the Coroutines phase: at once when we are in it, else at the next drain.
    if (!queue || queue->draining())
        ResumeAwaiter(state);
    else if (!queue->Post([state] { ResumeAwaiter(state); }))
        Log::Warning("TaskCompletionSource: completed after its engine shut down");
}

}  // namespace detail

namespace Async {

detail::WaitAwaiter NextFrame() { return {detail::WaitKind::NextFrame, 0, {}, nullptr}; }
detail::WaitAwaiter EndOfFrame() { return {detail::WaitKind::EndOfFrame, 0, {}, nullptr}; }
detail::WaitAwaiter Delay(float seconds) { return {detail::WaitKind::ScaledDelay, seconds, {}, nullptr}; }
detail::WaitAwaiter DelayRealtime(float seconds) {
    return {detail::WaitKind::RealDelay, seconds, {}, nullptr};
}

Task<void> CompletedTask() {
    auto state = std::make_shared<detail::TaskState<void>>();
    state->status = detail::TaskStateBase::Status::Succeeded;
    return Task<void>(std::move(state));
}

}  // namespace Async
}  // namespace engine
