/*
 * Plays one state of a controller at a time and writes its clip's pose onto the object's
 * components. Reading or changing the state goes through Bind first, which starts over when the
 * controller pointer has changed. Advance adds time, writes the pose and then tries one
 * transition, while Play jumps without looking at transitions. Both switch state through Enter,
 * and WritePose turns the seconds played into a frame, a scale and an alpha.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

void Animator::Reflect(FieldTable<Animator>& t) {
    t.Field("runtimeAnimatorController", &Animator::runtimeAnimatorController)
        .Field("speed", &Animator::speed)
        .Field("unscaledTime", &Animator::unscaledTime);
}

void Animator::OnEnable() {
    lookedUp_ = false;  // the object's renderers may have changed while it was off
    if (AnimatorSystem* s = AnimatorSystem::Current()) s->Add(this);
}

void Animator::OnDisable() {
    if (AnimatorSystem* s = AnimatorSystem::Current()) s->Remove(this);
}

// Values are rebuilt in the controller's parameter order, so an index from FindParameter also
// indexes params_. Values set before a swap are lost, and a null controller leaves state_ at -1.
bool Animator::Bind() const {
    if (bound_ == runtimeAnimatorController) return bound_ != nullptr;
    bound_ = runtimeAnimatorController;
    params_.clear();
    state_ = -1;
    seconds_ = 0;
    if (!bound_) return false;
    for (const AnimatorParameter& p : bound_->parameters) params_.push_back(p.defaultValue ? 1 : 0);
    state_ = bound_->defaultState;
    return true;
}

const AnimationClip* Animator::CurrentClip() const {
    if (!Bind() || state_ < 0) return nullptr;
    return &bound_->animationClips[static_cast<size_t>(bound_->states[static_cast<size_t>(state_)].clip)];
}

// Only stores the value. A transition that depends on it is taken in the next Advance.
void Animator::SetBool(std::string_view name, bool value) {
    const int p = Bind() ? bound_->FindParameter(name) : -1;
    if (p < 0) {
        if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
            warned_.emplace_back(name);
            Log::Warning("Animator on \"" + gameObject()->name() + "\": no parameter \"" + std::string(name) +
                         "\"");
        }
        return;
    }
    params_[static_cast<size_t>(p)] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
    const int p = Bind() ? bound_->FindParameter(name) : -1;
    return p >= 0 && params_[static_cast<size_t>(p)] != 0;
}

bool Animator::HasState(std::string_view stateName) const {
    return Bind() && bound_->FindState(stateName) >= 0;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (layer > 0) Log::Warning("Animator: only layer 0 exists; playing there");
    const int s = Bind() ? bound_->FindState(stateName) : -1;
    if (s < 0) {
        Log::Warning("Animator on \"" + gameObject()->name() + "\": no state \"" + std::string(stateName) +
                     "\"");
        return;
    }
    // Negative infinity is the default argument and stands for a call without a start time. NaN
    // and positive infinity go on to the isfinite check below and start at 0.
    if (std::isinf(normalizedTime) && normalizedTime < 0) {
        if (s == state_) return;  // already playing: it goes on where it is
        normalizedTime = 0;
    }
    const float len =
        bound_->animationClips[static_cast<size_t>(bound_->states[static_cast<size_t>(s)].clip)].length;
    // normalizedTime counts passes, so 0.5 on a clip of 0.3 s starts at 0.15 s.
    Enter(s, std::isfinite(normalizedTime) ? normalizedTime * len : 0);
    WritePose();
}

// Resetting shownFrame_ to an index no clip reaches makes the next WritePose set the sprite, even
// when the new state starts on the same frame number as the old one.
void Animator::Enter(int state, float seconds) {
    state_ = state;
    seconds_ = std::max(0.0f, seconds);
    shownFrame_ = static_cast<size_t>(-1);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    (void)layer;  // one layer
    AnimatorStateInfo info;
    const AnimationClip* clip = CurrentClip();
    if (!clip) return info;
    info.name = bound_->states[static_cast<size_t>(state_)].name;
    info.length = clip->length;
    info.loop = clip->loop;
    // Not clamped: 0.75 s into a clip of 0.3 s gives 2.5. A clip without length counts as
    // finished, so an exit time of 1 lets it go at once.
    info.normalizedTime = clip->length > 0 ? seconds_ / clip->length : 1;
    return info;
}

void Animator::Advance(float seconds) {
    if (!CurrentClip()) return;
    // The clamp makes a negative speed stand still instead of playing backwards.
    seconds_ += std::max(0.0f, seconds * speed);
    // The state being left shows its pose at the moment it ends (a screen's pop settles at its
    // last key) before the next state writes its own.
    WritePose();
    const int before = state_;
    TakeTransition();
    if (state_ != before) WritePose();
}

// Takes at most one transition, the first in list order that holds, and the new state starts at 0
// whatever time ran past the exit. An any-state transition skips its own target, or a parameter
// that stays true would restart that state on every step.
void Animator::TakeTransition() {
    const AnimatorStateInfo info = GetCurrentAnimatorStateInfo(0);
    auto holds = [&](const AnimatorTransition& t) {
        for (const AnimatorCondition& c : t.conditions)
            if ((params_[static_cast<size_t>(c.parameter)] != 0) != c.value) return false;
        return t.exitTime < 0 || info.normalizedTime >= t.exitTime;
    };
    // Transitions from any state come first, as they usually interrupt (a reset, a death).
    for (const AnimatorTransition& t : bound_->transitions)
        if (t.from < 0 && t.to != state_ && holds(t)) return Enter(t.to, 0);
    for (const AnimatorTransition& t : bound_->transitions)
        if (t.from == state_ && holds(t)) return Enter(t.to, 0);
}

void Animator::WritePose() {
    const AnimationClip* clip = CurrentClip();
    if (!clip) return;
    // Looked up once per enable, as OnEnable clears the flag.
    if (!lookedUp_) {
        lookedUp_ = true;
        sprite_ = GetComponent<SpriteRenderer>();
        group_ = GetComponent<CanvasGroup>();
    }
    const float t = clip->ClipTime(seconds_);
    if (!clip->frames.empty()) {
        const size_t frame = clip->FrameAt(seconds_);
        // The sprite is set only when the frame changes, whereas scale and alpha are written on
        // every call. A frame without a sprite leaves the previous one showing.
        if (frame != shownFrame_) {
            shownFrame_ = frame;
            if (SpriteRenderer* sr = sprite_.Get())
                if (Sprite* s = clip->FrameSprite(frame)) sr->sprite = s;
        }
    }
    // A clip without this curve leaves the scale as the last state set it, so the final pose
    // written before a transition matters.
    if (!clip->scale.empty()) {
        const float v = clip->scale.Evaluate(t);
        Vector3 s = transform()->localScale();
        transform()->SetLocalScale({v, v, s.z});
    }
    if (!clip->alpha.empty()) {
        const float a = clip->alpha.Evaluate(t);
        if (SpriteRenderer* sr = sprite_.Get()) sr->color.a = a;
        if (CanvasGroup* g = group_.Get()) g->alpha = a;
    }
}

}  // namespace engine
