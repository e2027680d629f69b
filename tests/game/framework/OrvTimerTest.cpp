/*
 * Drives timers through simulated frames and checks when their callbacks run. Registering a timer
 * places it with a manager component in the scene, which goes through its timers once a frame
 * against real time and drops the finished ones at the end of the pass. The tests pick frame
 * lengths around the due times, then look at the callback counters and at the manager's timer
 * count. They also change, restart and break timers from inside a callback, while the pass is
 * still running.
 */
#include "game/framework/OrvTimer.h"
#include "game/framework/OrvTimerManager.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

#include <stdexcept>

namespace {

using ostra::OrvTimer;
using ostra::OrvTimerManager;

// Frame lengths that are exact in binary, so "the first frame at which 0.2 s have passed" is
// not a matter of rounding.
constexpr float kSixteenth = 1.0f / 16.0f;
constexpr float kSixtyFourth = 1.0f / 64.0f;

class OrvTimerTest : public ostra_test::EngineFixture {
protected:
    // Reads the current manager without making one, so it is null once a scene change has taken
    // the manager away.
    OrvTimerManager* Manager() { return OrvTimer::manager.Get(); }
};

TEST_F(OrvTimerTest, OneShotFiresOnceOnRealTimeEvenWhilePaused) {
    // Game time stands still from here on, so a timer that counted it would never come due.
    engine::Time::SetTimeScale(0);
    int fired = 0;
    float firedAt = -1;
    auto t = OrvTimer::RegisterOnceTime(0.2f, [&] {
        ++fired;
        firedAt = engine::Time::realtimeSinceStartup();
    });
    Frames(3, kSixteenth);  // 0.1875 s
    EXPECT_EQ(fired, 0);
    Frame(kSixteenth);  // 0.25 s
    EXPECT_EQ(fired, 1);
    EXPECT_FLOAT_EQ(firedAt, 0.25f);
    EXPECT_TRUE(t->IsDone());
    EXPECT_EQ(Manager()->timerCount(), 0) << "dropped at the end of the frame it fired in";
    Frames(10, kSixteenth);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(engine::Time::time(), 0.0f) << "no game time ran";
}

TEST_F(OrvTimerTest, LoopCatchesUpOnePeriodPerFrameWithoutDrift) {
    std::vector<float> at;
    auto t = OrvTimer::RepeaterTime(0.1f, [&] { at.push_back(engine::Time::realtimeSinceStartup()); });
    // Due times 0.1, 0.2 and 0.3 have all passed, but this frame fires just the first. The next
    // two short frames fire one each, and at 0.353 s nothing more is due.
    Frame(0.35f);  // a stall over three periods
    EXPECT_EQ(at.size(), 1u);
    Frame(0.001f);
    Frame(0.001f);
    EXPECT_EQ(at.size(), 3u) << "one elapsed period per frame";
    Frame(0.001f);
    EXPECT_EQ(at.size(), 3u) << "caught up: 0.4 is not due yet";
    EXPECT_NEAR(t->finalCompareTime, 0.4f, 1e-5f) << "scheduled from the due time, not from the frame";

    // Uneven frames do not make the period creep: 0.4 .. 3.05 holds 27 more due times.
    at.clear();
    // The clock runs from 0.353 to about 3.003, passing 0.4, 0.5 and so on up to 3.0, which makes
    // 27. No frame is longer than the period, so no backlog builds up.
    for (int i = 0; i < 100; ++i) Frame(i % 2 ? 0.037f : 0.016f);  // 2.65 s
    EXPECT_EQ(at.size(), 27u);
    t->Cancel();
    Frame(0.5f);
    EXPECT_EQ(at.size(), 27u);
    EXPECT_EQ(Manager()->timerCount(), 0);
}

TEST_F(OrvTimerTest, IntervalTimerReportsProgressButNeverOne) {
    std::vector<float> progress;
    int completed = 0;
    OrvTimer::RegisterIntervalTimer(
        1.0f, 0.25f, [&](float p) { progress.push_back(p); }, [&] { ++completed; });
    // Sixteen frames make one interval, so progress comes at frames 16, 32 and 48. Frame 64
    // reaches the full second and calls the completion instead, and the last six frames show that
    // nothing follows it.
    Frames(70, kSixtyFourth);  // 1.09 s
    ASSERT_EQ(progress.size(), 3u);
    EXPECT_FLOAT_EQ(progress[0], 0.25f);
    EXPECT_FLOAT_EQ(progress[1], 0.5f);
    EXPECT_FLOAT_EQ(progress[2], 0.75f);
    EXPECT_EQ(completed, 1);
}

TEST_F(OrvTimerTest, CallbacksChangingTimersMidPass) {
    int bFired = 0, cFired = 0;
    // Captured by reference and filled in further down. That is in time, because the callback
    // first runs inside a frame.
    std::shared_ptr<OrvTimer> b;
    OrvTimer::RegisterOnceTime(0.1f, [&] {
        b->Cancel();
        // A delay of zero is due at once, so only the rule about passes holds it back. It is the
        // one timer left in the count below.
        OrvTimer::RegisterOnceTime(0.0f, [&] { ++cFired; });
    });
    b = OrvTimer::RegisterOnceTime(0.1f, [&] { ++bFired; });
    Frame(0.125f);
    EXPECT_EQ(bFired, 0) << "cancelled earlier in the same pass";
    EXPECT_EQ(cFired, 0) << "registered during a pass: runs from the next frame";
    EXPECT_EQ(Manager()->timerCount(), 1);
    Frame(0.01f);
    EXPECT_EQ(cFired, 1);
    Frames(5, 0.1f);
    EXPECT_EQ(bFired, 0);
}

TEST_F(OrvTimerTest, ThrowingCallbackEndsThePassOnly) {
    engine::LogCapture log;
    int later = 0;
    OrvTimer::RegisterOnceTime(0.1f, [] { throw std::runtime_error("boom"); });
    auto done = OrvTimer::RegisterOnceTime(0.05f, [] {});
    // Registered after the throwing timer, so the broken pass ends before reaching it. It runs in
    // the next frame, which also shows that the first timer does not throw again.
    auto second = OrvTimer::RegisterOnceTime(0.1f, [&] { ++later; });
    Frame(0.125f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "boom"), 1);
    EXPECT_EQ(later, 0) << "later timers wait for the next frame";
    EXPECT_EQ(Manager()->timerCount(), 3) << "nothing is dropped by a broken pass";
    Frame(0.01f);
    EXPECT_EQ(later, 1);
    EXPECT_EQ(Manager()->timerCount(), 0);
}

TEST_F(OrvTimerTest, RestartRegistersAgainButNeverTwice) {
    int fired = 0;
    auto t = OrvTimer::RegisterOnceTime(0.1f, [&] { ++fired; });
    Frame(0.125f);
    ASSERT_EQ(fired, 1);
    Frame(0.01f);
    // Restarted at 0.135 s, so it is due at 0.235: the clock stands at 0.185 after the next frame
    // and at 0.245 after the one that follows.
    t->Restart();
    EXPECT_FALSE(t->IsDone());
    Frame(0.05f);
    EXPECT_EQ(fired, 1);
    Frame(0.06f);
    EXPECT_EQ(fired, 2);

    // Restarted from inside its own completion, before the manager dropped it: one entry.
    int selfFired = 0;
    std::shared_ptr<OrvTimer> self;
    self = OrvTimer::RegisterOnceTime(0.1f, [&] {
        // Restarts after the first and second firing and stops after the third. The 0.8 s of
        // frames below leave room for more runs, so an extra entry would show in the count.
        if (++selfFired < 3) self->Restart();
    });
    Frames(40, 0.02f);
    EXPECT_EQ(selfFired, 3);
    EXPECT_EQ(Manager()->timerCount(), 0);
    self.reset();
}

TEST_F(OrvTimerTest, ManagerIsFoundOrMadeAndReplacedAfterASceneChange) {
    // Added before any timer is registered, so the first registration has a manager to find.
    auto* own = engine::GameObject::Create("Managers")->AddComponent<OrvTimerManager>();
    OrvTimer::RegisterOnceTime(1.0f, [] {});
    EXPECT_EQ(Manager(), own) << "an existing manager in the scene is taken";

    int lost = 0;
    OrvTimer::RegisterOnceTime(0.1f, [&] { ++lost; });
    engine::SceneManager::LoadScene("Next");
    Frame(0.2f);
    EXPECT_EQ(lost, 0) << "timers go with their manager";
    EXPECT_EQ(Manager(), nullptr);

    int fired = 0;
    // With the old manager gone, this registration has to make a new one, and the registration
    // after it must reuse that one.
    OrvTimer::RegisterOnceTime(0.1f, [&] { ++fired; });
    ASSERT_NE(Manager(), nullptr);
    EXPECT_EQ(Manager()->gameObject()->name(), "TimerManager");
    OrvTimer::RegisterOnceTime(0.1f, [] {});
    EXPECT_EQ(engine::FindObjectsOfType<OrvTimerManager>().size(), 1u);
    Frames(2, 0.1f);
    EXPECT_EQ(fired, 1);
}

}  // namespace
