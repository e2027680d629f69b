/*
 * Checks the helpers that play an animator state and wait for it to finish. The fixture builds an
 * animator from a small controller with a looping state and a half-second one, and the tests step
 * frames by hand while the returned tasks make progress. A wait first spends two frames measuring
 * the state's length, then lasts for that length at the animator's speed. Destroying the animator
 * cancels the wait.
 */
#include "game/framework/AnimUtil.h"
#include "game/framework/AsyncHelp.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "support/EngineFixture.h"

namespace {

using ostra::AnimUtil;
using ostra::AsyncHelp;

class PlayAnimTest : public ostra_test::EngineFixture {
protected:
    PlayAnimTest() {
        controller = engine::AnimatorController::Parse(R"({
            "states": [
                {"name": "Idle", "loop": true, "length": 1.0, "scale": [[0, 1], [1, 1]]},
                {"name": "Open", "length": 0.5, "scale": [[0, 0.5], [0.5, 1]]}]})",
                                                       "screen.controller.json");
        animator = engine::GameObject::Create("Screen")->AddComponent<engine::Animator>();
        animator->runtimeAnimatorController = controller.get();
    }
    // Frames until `done`, at most `limit`; the number of frames it took.
    template <class T>
    int FramesUntil(const engine::Task<T>& task, int limit = 200) {
        int n = 0;
        // The limit turns a task that never completes into a failed check instead of an endless
        // loop.
        while (!task.IsCompleted() && n < limit) {
            Frame(kFrame);
            ++n;
        }
        return n;
    }
    std::unique_ptr<engine::AnimatorController> controller;
    engine::Animator* animator = nullptr;
};

TEST_F(PlayAnimTest, StateLengthIsReadAfterTwoEndsOfFrame) {
    animator->Play("Open", 0, 0.0f);
    auto open = AnimUtil::GetStateLength(animator, "Open");
    auto other = AnimUtil::GetStateLength(animator, "Idle");
    Frame();
    EXPECT_FALSE(open.IsCompleted());
    Frame();
    ASSERT_TRUE(open.IsCompletedSuccessfully());
    EXPECT_FLOAT_EQ(open.Result(), 0.5f);
    // Asking for a state that is not playing gives 0 and still completes normally.
    EXPECT_FLOAT_EQ(other.Result(), 0.0f) << "not the current state";
}

TEST_F(PlayAnimTest, WaitsTheStateLengthAtTheAnimatorSpeed) {
    struct Case {
        // Half a second is 30 frames at speed 1 and 15 at speed 2, plus the two for measuring:
        // about 32 and 17. Speed 0 would stretch the wait without end, so that case must finish
        // after three frames.
        float speed;
        int minFrames, maxFrames;  // at 60 frames a second, two of them measuring
    } cases[] = {{1.0f, 31, 34}, {2.0f, 16, 19}, {0.0f, 3, 3}};
    for (const auto& c : cases) {
        animator->speed = c.speed;
        auto task = AsyncHelp::PlayAnim(animator, "Open");
        int frames = FramesUntil(task);
        EXPECT_TRUE(task.IsCompletedSuccessfully()) << c.speed;
        EXPECT_GE(frames, c.minFrames) << c.speed;
        EXPECT_LE(frames, c.maxFrames) << c.speed;
    }
}

TEST_F(PlayAnimTest, ResetRestartsAndNoResetGoesOn) {
    animator->Play("Open", 0, 0.0f);
    Frames(18);  // 0.3 s into the 0.5 s state
    auto goOn = AsyncHelp::PlayAnim(animator, "Open", false);
    // 0.3 s of 0.5 s is 0.6, so the call left the position alone.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.6f, 0.05f);
    Frames(2);
    auto restart = AsyncHelp::PlayAnim(animator, "Open", true);
    // Read with no frame in between: the restart takes effect within the call itself.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f);
    FramesUntil(restart);
    // The earlier wait still completes, although the state was restarted underneath it.
    EXPECT_TRUE(goOn.IsCompletedSuccessfully());
}

TEST_F(PlayAnimTest, DestroyedAnimatorStopsTheWaitQuietly) {
    auto task = AsyncHelp::PlayAnim(animator, "Open");
    engine::Destroy(animator->gameObject());
    engine::LogCapture log;
    // Well past the 32 or so frames a normal wait takes, so a task still running or ending in an
    // error would show.
    Frames(60);
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
