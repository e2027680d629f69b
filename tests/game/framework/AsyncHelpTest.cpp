/*
 * Steps the engine frame by frame to pin down when delays and predicate waits finish: the delay
 * counts scaled game time, while the predicate is polled frame by frame and an exception it throws
 * ends up in the task.
 */
#include "game/framework/AsyncHelp.h"
#include "game/framework/WaitUtilPredicate.h"

#include "engine/core/Time.h"
#include "support/EngineFixture.h"

#include <stdexcept>

namespace {

using ostra::AsyncHelp;

class AsyncHelpTest : public ostra_test::EngineFixture {};

TEST_F(AsyncHelpTest, DelayRunsOnScaledTimeAndNeverInsideTheCall) {
    auto zero = AsyncHelp::Delay(0);
    EXPECT_FALSE(zero.IsCompleted());
    Frame();
    EXPECT_TRUE(zero.IsCompletedSuccessfully());

    engine::Time::SetTimeScale(0);
    auto one = AsyncHelp::Delay(1);
    Frames(120);  // two seconds of real time
    EXPECT_FALSE(one.IsCompleted()) << "game time stood still";
    engine::Time::SetTimeScale(1);
    // At 60 frames per second 55 frames are about 0.92 s of game time and the next 10 make it 1.08
    // s, so the one-second delay ends between the two checks.
    Frames(55);
    EXPECT_FALSE(one.IsCompleted());
    Frames(10);
    EXPECT_TRUE(one.IsCompletedSuccessfully());
}

TEST_F(AsyncHelpTest, WaitUntilChecksAtOnceThenOncePerFrame) {
    auto ready = AsyncHelp::WaitUntil([] { return true; });
    EXPECT_TRUE(ready.IsCompletedSuccessfully()) << "already true: done at once";

    bool flag = false;
    int checks = 0;
    auto waiting = AsyncHelp::WaitUntil([&] {
        ++checks;
        return flag;
    });
    EXPECT_EQ(checks, 1);
    Frames(3);
    // One check inside the call plus one for each of the three frames.
    EXPECT_EQ(checks, 4);
    EXPECT_FALSE(waiting.IsCompleted());
    flag = true;
    Frame();
    EXPECT_TRUE(waiting.IsCompletedSuccessfully());

    auto broken = AsyncHelp::WaitUntil([]() -> bool { throw std::runtime_error("bad predicate"); });
    Frame();
    ASSERT_TRUE(broken.IsFaulted());
    EXPECT_THROW(broken.Result(), std::runtime_error);
}

TEST(WaitUtilPredicate, KeepsWaitingWhilePredicateIsFalse) {
    bool value = false;
    ostra::WaitUtilPredicate wait([&] { return value; });
    EXPECT_TRUE(wait.keepWaiting());
    value = true;
    EXPECT_FALSE(wait.keepWaiting());
    // A null predicate does not end the wait.
    EXPECT_TRUE(ostra::WaitUtilPredicate(nullptr).keepWaiting());
}

}  // namespace
