/*
 * Turns engine waits and the callback-style network time query into tasks that routines can
 * co_await.
 */
#include "game/framework/AsyncHelp.h"

#include "engine/animation/Animator.h"
#include "engine/async/Async.h"
#include "engine/async/TaskCompletionSource.h"
#include "game/framework/AnimUtil.h"
#include "game/framework/NetworkTime.h"
#include "game/framework/WaitUtilPredicate.h"

namespace ostra {

engine::Task<void> AsyncHelp::Delay(float seconds) { co_await engine::Async::Delay(seconds); }

engine::Task<void> AsyncHelp::WaitUntil(std::function<bool()> predicate) {
    co_await WaitUtilPredicate(std::move(predicate));
}

engine::Task<void> AsyncHelp::PlayAnim(engine::Animator* animator, std::string stateName, bool reset) {
    if (!animator) co_return;
    engine::Ref<engine::Animator> alive = animator;
    if (reset)
        animator->Play(stateName, 0, 0.0f);
    else
        animator->Play(stateName);
    float length = co_await AnimUtil::GetStateLength(animator, stateName);
    // Read after the measuring wait, so a speed changed meanwhile counts. A 2 s state at speed 0.5
    // waits 4 s; a vanished animator counts as speed 0, which skips the division and waits 0.
    float speed = alive ? alive->speed : 0.0f;
    float wait = speed == 0.0f ? 0.0f : length / speed;
    co_await engine::Async::Delay(wait);
}

engine::Task<int64_t> AsyncHelp::GetTimestamp() {
    engine::TaskCompletionSource<int64_t> source;
    // The callback completes the source whose task is returned below; a failed query's 0 passes
    // through as an ordinary result.
    NetworkTime::GetTimestamp([source](int64_t seconds) { source.TrySetResult(seconds); });
    return source.task();
}

}  // namespace ostra
