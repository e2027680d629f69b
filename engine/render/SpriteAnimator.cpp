/*
 * Turns elapsed time into a frame index and writes that frame's sprite to the SpriteRenderer on
 * the same object. The frame names or prefix are first resolved into sprite pointers, and Play,
 * Advance and frameCount resolve again when the public fields no longer match the remembered
 * copies. Advance then moves the clock and picks the frame, and Show does the write. Enabling
 * lists the animator with the RenderService, disabling takes it off.
 */
#include "engine/render/SpriteAnimator.h"

#include "engine/core/Log.h"
#include "engine/render/Atlas.h"
#include "engine/render/RenderService.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>

namespace engine {

void SpriteAnimator::Reflect(FieldTable<SpriteAnimator>& t) {
    t.Field("atlas", &SpriteAnimator::atlas)
        .Field("frames", &SpriteAnimator::frames)
        .Field("prefix", &SpriteAnimator::prefix)
        .Field("fps", &SpriteAnimator::fps)
        .Field("loop", &SpriteAnimator::loop)
        .Field("playOnAwake", &SpriteAnimator::playOnAwake)
        .Field("speed", &SpriteAnimator::speed);
}

void SpriteAnimator::Awake() { Resolve(); }

void SpriteAnimator::OnEnable() {
    RenderService::Current().Register(this);
    if (playOnAwake) Play();
}

void SpriteAnimator::OnDisable() {
    if (Engine* e = Engine::CurrentOrNull())
        if (RenderService* s = e->FindService<RenderService>()) s->Unregister(this);
}

// Frame names are compared by count alone, so renaming an entry in place goes unnoticed until
// Refresh.
bool SpriteAnimator::NeedsResolve() const {
    return !resolvedOnce_ || atlas != resolvedAtlas_ || frames.size() != resolvedCount_ ||
           prefix != resolvedPrefix_;
}

void SpriteAnimator::Resolve() {
    resolvedOnce_ = true;
    resolvedAtlas_ = atlas;
    resolvedCount_ = frames.size();
    resolvedPrefix_ = prefix;
    resolved_.clear();
    // An index may now stand for a different sprite, so forgetting the shown one makes the next
    // Advance write again.
    shown_ = -1;
    if (!atlas) return;
    if (frames.empty()) {
        resolved_ = atlas->SpritesWithPrefix(prefix);
        if (resolved_.empty())
            Log::Warning("SpriteAnimator on \"" + name() + "\": no frame of \"" + atlas->name() +
                         "\" starts with \"" + prefix + "\"");
        return;
    }
    for (const std::string& f : frames) {
        if (Sprite* s = atlas->GetSprite(f))
            resolved_.push_back(s);
        else
            Log::Warning("SpriteAnimator on \"" + name() + "\": atlas \"" + atlas->name() +
                         "\" has no frame \"" + f + "\"");
    }
}

void SpriteAnimator::Refresh() {
    Resolve();
    if (frame_ >= static_cast<int>(resolved_.size())) frame_ = 0;
    Show();
}

int SpriteAnimator::frameCount() {
    if (NeedsResolve()) Resolve();
    return static_cast<int>(resolved_.size());
}

float SpriteAnimator::length() { return fps > 0 ? static_cast<float>(frameCount()) / fps : 0.0f; }

void SpriteAnimator::Play() {
    if (NeedsResolve()) Resolve();
    playing_ = true;
    clock_ = 0;
    frame_ = 0;
    Show();
}

void SpriteAnimator::Stop() { playing_ = false; }

void SpriteAnimator::Advance(float dt) {
    if (!playing_) return;
    if (NeedsResolve()) Resolve();
    const int n = static_cast<int>(resolved_.size());
    if (n == 0 || fps <= 0) return;
    clock_ += dt * speed;
    const float cycle = static_cast<float>(n) / fps;
    if (loop) {
        // fmod leaves a clock already within the cycle as it is: skip the call then.
        if (!(clock_ >= 0 && clock_ < cycle)) {
            // With 6 frames at 12 fps a cycle is 0.5 s; a clock of 0.75 wraps to 0.25, which is
            // frame 3.
            clock_ = std::fmod(clock_, cycle);
            // fmod keeps the sign of the clock, which can go negative when speed is below 0.
            if (clock_ < 0) clock_ += cycle;
        }
        // Rounding can bring clock_ * fps up to n, hence the cap.
        frame_ = std::min(n - 1, static_cast<int>(clock_ * fps));
    } else if (clock_ >= cycle) {
        frame_ = n - 1;
        playing_ = false;
    } else {
        // A backwards clock holds frame 0 here instead of wrapping or ending.
        frame_ = std::max(0, static_cast<int>(clock_ * fps));
    }
    if (frame_ != shown_) Show();
}

void SpriteAnimator::Show() {
    if (resolved_.empty()) return;
    if (!target_) target_ = GetComponent<SpriteRenderer>();
    if (SpriteRenderer* r = target_.Get()) {
        r->sprite = resolved_[static_cast<size_t>(frame_)];
        shown_ = frame_;
    }
}

}  // namespace engine
