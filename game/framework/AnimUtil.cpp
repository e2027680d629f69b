/*
 * Reads an animation state's length in a coroutine that ties itself to the animator's object, lets
 * two frames end and checks the animator again before touching it.
 */
#include "game/framework/AnimUtil.h"

#include "engine/animation/Animator.h"
#include "engine/async/Async.h"

#include <cmath>

namespace ostra {

engine::Task<float> AnimUtil::GetStateLength(engine::Animator* animator, std::string stateName) {
    if (!animator) co_return 0.0f;
    // Tested after the waits, when the raw pointer may dangle.
    engine::Ref<engine::Animator> alive = animator;
    co_await engine::Async::BindTo(animator->gameObject());
    co_await engine::Async::EndOfFrame();
    co_await engine::Async::EndOfFrame();
    if (!alive) co_return 0.0f;  // the component alone was removed
    engine::AnimatorStateInfo info = alive->GetCurrentAnimatorStateInfo(0);
    if (!info.IsName(stateName)) co_return 0.0f;
    co_return std::isfinite(info.length) ? info.length : 0.0f;
}

}  // namespace ostra
