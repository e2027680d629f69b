/*
 * Checks when coroutine tasks start, wait, resume, fail and stop, by running frames by hand and
 * looking at their state in between. Small coroutines wait for a time, a frame, a condition or
 * another task and report through return values, pointers to a test's locals or a shared trace. A
 * task runs inside the call that creates it up to its first real wait, so several checks come
 * before the first frame. The last test owns its engine, so that it can end the engine while tasks
 * still wait.
 */
#include "support/EngineFixture.h"

#include "engine/async/Async.h"
#include "engine/async/TaskCompletionSource.h"
#include "engine/async/TaskScheduler.h"
#include "engine/core/Time.h"

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace engine;
using ostra_test::EngineFixture;

namespace {

// Shared by the tests and cleared in SetUp, so one test's entries never show up in the next.
std::vector<std::string> g_trace;

// The coroutine may outlive its handle, so what `done` points to must live until the task has
// finished or been stopped.
Task<> DelayThenMark(float seconds, bool* done) {
    co_await Async::Delay(seconds);
    *done = true;
}

Task<> RealDelayThenMark(float seconds, bool* done) {
    co_await Async::DelayRealtime(seconds);
    *done = true;
}

// Returns the number of the frame in which its last wait ended. With 0 frames it does not wait and
// completes inside the call.
Task<int> FrameOf(int frames) {
    for (int i = 0; i < frames; ++i) co_await Async::NextFrame();
    co_return Time::frameCount();
}

Task<int> Twice(int frames) {
    int f = co_await FrameOf(frames);
    co_return f * 2;
}

// With 0 frames it throws before any wait, so the caller gets back a task that has already failed.
Task<int> Throws(int frames) {
    for (int i = 0; i < frames; ++i) co_await Async::NextFrame();
    throw std::runtime_error("boom");
    co_return 0;
}

Task<std::string> Catches(int frames) {
    try {
        co_await Throws(frames);
    } catch (const std::runtime_error& e) {
        co_return std::string("caught ") + e.what();
    }
    co_return "nothing";
}

// Both parameters are taken by value because the coroutine's frame then keeps them across the
// wait; a reference to a caller's temporary would dangle.
Task<> Traced(std::string label, Task<int> inner) {
    g_trace.push_back(label + " start");
    int v = co_await std::move(inner);
    g_trace.push_back(label + " got " + std::to_string(v));
}

// Notes the thread and the frame it resumes on, which the source's tests compare with those of the
// test itself. The source comes by value, so it stays alive while the coroutine waits.
Task<int> AwaitSource(TaskCompletionSource<int> source, std::thread::id* resumedOn, int* resumedFrame) {
    int v = co_await source.task();
    *resumedOn = std::this_thread::get_id();
    *resumedFrame = Time::frameCount();
    co_return v;
}

// Bound to `guard`: after its object dies nothing more of this body may run.
Task<> BoundLoop(GameObject* guard, int* ticks) {
    co_await Async::BindTo(guard);
    for (;;) {
        co_await Async::NextFrame();
        ++*ticks;
        (void)guard->name();  // touches the object: must never run once it is gone
    }
}

// The loop it awaits has no end of its own, so `after` would be set just if a stopped task were
// taken for a finished one.
Task<> AwaitsBound(GameObject* guard, int* ticks, bool* after) {
    co_await BoundLoop(guard, ticks);
    *after = true;
}

class Tasks : public EngineFixture {
protected:
    void SetUp() override { g_trace.clear(); }
};

}  // namespace

TEST_F(Tasks, DelayNeverCompletesInsideTheCallAndStandsStillAtTimeScaleZero) {
    bool zero = false;
    Task<> t0 = DelayThenMark(0, &zero);
    EXPECT_FALSE(zero) << "Delay(0) must not complete inside the call";
    EXPECT_FALSE(t0.IsCompleted());
    Frame();
    EXPECT_TRUE(zero);
    EXPECT_TRUE(t0.IsCompletedSuccessfully());

    Time::SetTimeScale(0);
    bool one = false;
    DelayThenMark(1, &one);  // dropped handle: the coroutine keeps going on its own
    // 120 frames would be two seconds at normal scale. The delay counts nothing of them: it still
    // needs the full 60 frames once the scale is 1 again.
    Frames(120);
    EXPECT_FALSE(one) << "no scaled time ran";
    Time::SetTimeScale(1);
    Frames(59);
    EXPECT_FALSE(one);
    Frame();
    EXPECT_TRUE(one) << "after one second of scaled time";
}

TEST_F(Tasks, RealTimeDelayRunsAtTimeScaleZero) {
    Time::SetTimeScale(0);
    bool done = false;
    RealDelayThenMark(0.5f, &done);
    // A frame lasts 1/60 second here, so half a second is over at the 30th frame.
    Frames(29);
    EXPECT_FALSE(done);
    Frame();
    EXPECT_TRUE(done);
}

TEST_F(Tasks, WaitUntilChecksAtOnceThenOncePerFrame) {
    int checks = 0;
    auto always = [&checks] { return ++checks > 0; };
    // The condition is a parameter and not a capture: a coroutine's frame keeps its parameters,
    // while captures stay in the lambda object and are gone with it.
    auto wait = [](std::function<bool()> c) -> Task<> { co_await Async::WaitUntil(std::move(c)); };
    Task<> at = wait(always);
    EXPECT_TRUE(at.IsCompletedSuccessfully()) << "a condition true at once completes at once";
    EXPECT_EQ(checks, 1);

    int calls = 0;
    bool open = false;
    Task<> later = wait([&] {
        ++calls;
        return open;
    });
    // One check inside the call, three in the next three frames, and a fifth in the frame that
    // finds `open` true. Setting the flag completes nothing until that check.
    EXPECT_EQ(calls, 1);
    Frames(3);
    EXPECT_EQ(calls, 4) << "once per frame";
    open = true;
    EXPECT_FALSE(later.IsCompleted());
    Frame();
    EXPECT_TRUE(later.IsCompletedSuccessfully());
    Frames(2);
    EXPECT_EQ(calls, 5) << "not asked after it held";

    Task<> failing = wait([]() -> bool { throw std::runtime_error("bad condition"); });
    EXPECT_TRUE(failing.IsFaulted()) << "thrown at the first check, inside the call";
    // Left false for the first check, so the failure happens during a frame and not inside the
    // call.
    bool armed = false;
    Task<> failsLater = wait([&]() -> bool {
        if (armed) throw std::runtime_error("bad later");
        return false;
    });
    armed = true;
    Frame();
    EXPECT_TRUE(failsLater.IsFaulted());
    EXPECT_THROW(failsLater.Result(), std::runtime_error);
    (void)failing.Exception();
}

// The body runs to its first wait in frame 0. An EndOfFrame awaited during that very phase waits
// for the next frame's, and a NextFrame awaited there resumes one frame later.
TEST_F(Tasks, NextFrameAndEndOfFrameResumeInTheirPhases) {
    std::vector<std::string> order;
    auto probe = [&](std::string tag) { order.push_back(tag + "@" + std::to_string(Time::frameCount())); };
    auto run = [](std::function<void(std::string)> p) -> Task<> {
        p("start");
        co_await Async::EndOfFrame();
        p("end-of-frame");
        co_await Async::EndOfFrame();
        p("end-of-frame");
        co_await Async::NextFrame();
        p("next");
    };
    int hook = engine.AddHook(FramePhase::Render, [&] { probe("render"); });
    Task<> t = run(probe);
    Frame();
    Frame();
    // Removed before the third frame, which is why no "render@3" is expected.
    engine.RemoveHook(hook);
    Frame();
    EXPECT_TRUE(t.IsCompletedSuccessfully());
    EXPECT_EQ(order, (std::vector<std::string>{"start@0", "render@1", "end-of-frame@1", "render@2",
                                               "end-of-frame@2", "next@3"}));
}

TEST_F(Tasks, AwaitedTasksPassValuesUpAndCompletedOnesContinueAtOnce) {
    // The inner task returns 2, the number of the second frame, and the awaiting one doubles it to
    // 4 within the same frame.
    Task<int> chained = Twice(2);
    Frames(2);
    ASSERT_TRUE(chained.IsCompletedSuccessfully());
    EXPECT_EQ(chained.Result(), 4);

    Task<int> ready = Async::FromResult(7);
    Task<> t = Traced("a", std::move(ready));
    EXPECT_TRUE(t.IsCompletedSuccessfully()) << "awaiting a completed task does not suspend";
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a start", "a got 7"}));

    // An lvalue task may be awaited again once it completed.
    auto twice = [](Task<int>* inner) -> Task<int> { co_return co_await *inner + co_await *inner; };
    // The pointer leaves the handle with the test. The first await of `inner` suspends; the second
    // finds it completed and takes the same value again.
    Task<int> inner = FrameOf(1);
    Task<int> both = twice(&inner);
    Frame();
    ASSERT_TRUE(inner.IsCompletedSuccessfully());
    EXPECT_EQ(both.Result(), 2 * inner.Result());
}

TEST_F(Tasks, ExceptionsReachTheAwaiterAndUnawaitedFailuresAreLoggedOnce) {
    LogCapture log;
    Task<std::string> caught = Catches(1);
    Frame();
    EXPECT_EQ(caught.Result(), "caught boom");

    // The handle is dropped while the task still waits; it fails one frame later. A total of one
    // error also shows that the caught exception above was not logged.
    Throws(1);  // nobody awaits or keeps it
    Frames(3);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "boom"), 1);

    {
        Task<int> held = Throws(0);
        EXPECT_TRUE(held.IsFaulted());
        EXPECT_TRUE(held.Exception());  // looked at: not reported
    }
    { Task<int> unread = Throws(0); }
    EXPECT_EQ(log.Count(LogLevel::Error), 2) << "the handle that never looked reports when dropped";
}

// A task holds one waiting coroutine at a time. The second fails inside its own call with a
// logic_error, and the first still gets its value.
TEST_F(Tasks, SecondConcurrentAwaiterGetsAnError) {
    Task<int> shared = FrameOf(2);
    auto await = [](Task<int>* t) -> Task<int> { co_return co_await *t; };
    Task<int> first = await(&shared);
    Task<int> second = await(&shared);
    EXPECT_TRUE(second.IsFaulted());
    EXPECT_THROW(second.Result(), std::logic_error);
    Frames(2);
    EXPECT_EQ(first.Result(), 2);
}

TEST_F(Tasks, WorkerThreadCompletionResumesOnTheMainThreadNextFrame) {
    TaskCompletionSource<int> source;
    std::thread::id resumedOn{};
    int resumedFrame = -1;
    Task<int> t = AwaitSource(source, &resumedOn, &resumedFrame);
    Frame();
    // The thread works on a copy of the source, which completes the same task. The first result
    // wins, and a later one is turned down.
    std::thread worker([source] {
        EXPECT_TRUE(source.TrySetResult(41));
        EXPECT_FALSE(source.TrySetResult(1));
    });
    // Joined before the check, so the result is certainly set while no frame has run yet.
    worker.join();
    EXPECT_FALSE(t.IsCompleted()) << "nothing happens on the worker";
    const int frameAfterPost = Time::frameCount();
    Frame();
    ASSERT_TRUE(t.IsCompletedSuccessfully());
    EXPECT_EQ(t.Result(), 41);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
    EXPECT_EQ(resumedFrame, frameAfterPost + 1);
}

// The source's own task reads as completed straight after the call, but the coroutine awaiting it
// resumes during the next frame. An exception takes the same route.
TEST_F(Tasks, MainThreadCompletionIsVisibleAtOnceAndResumesInTheCoroutinePhase) {
    TaskCompletionSource<int> source;
    std::thread::id on{};
    int frame = -1;
    Task<int> t = AwaitSource(source, &on, &frame);
    EXPECT_TRUE(source.TrySetResult(5));
    EXPECT_TRUE(source.task().IsCompletedSuccessfully());
    EXPECT_FALSE(t.IsCompleted()) << "the awaiter waits for the Coroutines phase";
    Frame();
    EXPECT_EQ(t.Result(), 5);

    TaskCompletionSource<> failed;
    auto await = [](Task<> inner) -> Task<> { co_await std::move(inner); };
    Task<> f = await(failed.task());
    failed.TrySetException(std::make_exception_ptr(std::runtime_error("refused")));
    Frame();
    EXPECT_TRUE(f.IsFaulted());
    EXPECT_THROW(f.Result(), std::runtime_error);
}

TEST_F(Tasks, BoundTaskStopsSilentlyWithItsObjectAndTakesItsAwaiterAlong) {
    LogCapture log;
    GameObject* guard = GameObject::Create("guard");
    int ticks = 0;
    bool after = false;
    Task<> outer = AwaitsBound(guard, &ticks, &after);
    Frames(3);
    EXPECT_EQ(ticks, 3);
    // The task is waiting for its next frame when its object dies. It ends as cancelled, not
    // failed, so nothing is logged, and the live count of 0 shows that its awaiter is gone too.
    DestroyImmediate(guard);
    Frames(3);
    EXPECT_EQ(ticks, 3) << "no code ran after the object died";
    EXPECT_FALSE(after);
    EXPECT_TRUE(outer.IsCanceled());
    EXPECT_EQ(TaskScheduler::Current()->liveCount(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(Tasks, CancelStopsTheChainAndAwaitingACancelledTaskStopsToo) {
    Task<int> inner = FrameOf(10);
    bool after = false;
    auto outer = [](Task<int>* t, bool* flag) -> Task<> {
        co_await *t;
        *flag = true;
    };
    Task<> o = outer(&inner, &after);
    Frame();
    // Reaches the awaiter within this call, without a frame in between. Awaiting the task after
    // that cancels the new awaiter inside its call.
    inner.Cancel();
    EXPECT_TRUE(inner.IsCanceled());
    EXPECT_TRUE(o.IsCanceled()) << "the awaiter stops with it";
    Task<> late = outer(&inner, &after);
    EXPECT_TRUE(late.IsCanceled());
    // More than the 10 frames the inner task would have needed, so a wrong resumption would show
    // by now.
    Frames(12);
    EXPECT_FALSE(after);
    EXPECT_EQ(TaskScheduler::Current()->liveCount(), 0);

    // A task cancelling itself while it runs stops at its next wait.
    auto selfCancel = [](Task<>* me, int* steps) -> Task<> {
        ++*steps;
        co_await Async::NextFrame();
        ++*steps;
        me->Cancel();
        ++*steps;
        co_await Async::NextFrame();
        ++*steps;
    };
    Task<> me;
    int steps = 0;
    // The body starts before `me` is assigned, and may use the pointer because it does so after
    // its first wait. Step 1 runs in the call, steps 2 and 3 in the next frame, the third after
    // Cancel; the wait that follows never ends.
    me = selfCancel(&me, &steps);
    Frames(3);
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(me.IsCanceled());
}

TEST(TasksShutdown, PendingTasksAreDestroyedWithoutResumingWhenTheEngineGoes) {
    bool resumed = false;
    // The handles and the source are declared outside the engine's block, so they can be asked
    // about after the engine is gone.
    Task<> delayed, onSource, chained;
    TaskCompletionSource<int> never;
    {
        Engine eng;
        delayed = DelayThenMark(5, &resumed);
        auto waitSource = [](Task<int> t, bool* r) -> Task<> {
            co_await std::move(t);
            *r = true;
        };
        onSource = waitSource(never.task(), &resumed);
        auto chain = [](bool* r) -> Task<> {
            co_await Twice(100);
            *r = true;
        };
        chained = chain(&resumed);
        eng.RunFrame(0.1f);
        // Five coroutines wait: the delay, the one on the source, and the chain with Twice and
        // FrameOf below it.
        EXPECT_EQ(TaskScheduler::Current()->liveCount(), 5);
    }
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(delayed.IsCanceled());
    EXPECT_TRUE(onSource.IsCanceled());
    EXPECT_TRUE(chained.IsCanceled());
    EXPECT_TRUE(never.TrySetResult(3)) << "a late completion is accepted and goes nowhere";
}
