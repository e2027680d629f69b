/*
 * Advances the registered animators from a hook in the Animation phase. Animators add and remove
 * themselves when enabled and disabled, which may happen inside a running pass, so Update and
 * Remove share a flag that keeps the list stable until the pass ends.
 */
#include "engine/animation/AnimatorSystem.h"

#include "engine/animation/Animator.h"

#include <algorithm>

namespace engine {

namespace {
// Tweens run at order 0 of the same phase; an animated pose is written after them.
constexpr int kAnimatorOrder = 100;
}  // namespace

AnimatorSystem::AnimatorSystem(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddHook(
        FramePhase::Animation, [this] { Update(); }, kAnimatorOrder);
}

// The hook captures `this`, so it must not outlive the system.
AnimatorSystem::~AnimatorSystem() { engine_.RemoveHook(hook_); }

AnimatorSystem* AnimatorSystem::Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? &e->Service<AnimatorSystem>() : nullptr;
}

void AnimatorSystem::Add(Animator* animator) {
    if (std::find(animators_.begin(), animators_.end(), animator) == animators_.end())
        animators_.push_back(animator);
}

void AnimatorSystem::Remove(Animator* animator) {
    auto it = std::find(animators_.begin(), animators_.end(), animator);
    if (it == animators_.end()) return;
    // Erasing during a pass would shift the later animators down and make the loop skip one.
    if (updating_)
        *it = nullptr;
    else
        animators_.erase(it);
}

int AnimatorSystem::count() const {
    return static_cast<int>(
        std::count_if(animators_.begin(), animators_.end(), [](const Animator* a) { return a != nullptr; }));
}

void AnimatorSystem::Update() {
    const TimeState& t = engine_.time();
    updating_ = true;
    // Animators added during the pass land beyond n and first advance in the next one. Indexing
    // also stays valid if the vector reallocates.
    const size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i)
        if (Animator* a = animators_[i]) a->Advance(a->unscaledTime ? t.unscaledDeltaTime : t.deltaTime);
    updating_ = false;
    std::erase(animators_, nullptr);
}

}  // namespace engine
