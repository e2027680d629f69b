/*
 * Turns seconds of playing into a clip time, a frame index and a sprite. FrameAt works from
 * ClipTime, so frames wrap or hold exactly as the curves do. FrameSprite fills two caches that run
 * parallel to the frame list.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

Sprite* AnimationClip::FrameSprite(size_t index) const {
    if (index >= frames.size()) return nullptr;
    if (sprites_.size() != frames.size()) {
        sprites_.assign(frames.size(), nullptr);
        resolved_.assign(frames.size(), false);
    }
    // Marked before the lookup, so a missing sprite is searched for and logged once, not on every
    // call.
    if (!resolved_[index]) {
        resolved_[index] = true;
        const std::string path = atlas.empty() ? frames[index] : atlas + "/" + frames[index];
        sprites_[index] = Sprite::Find(path);
        if (!sprites_[index])
            Log::Warning("Animator: clip \"" + name + "\" has no sprite at \"" + path + "\"");
    }
    return sprites_[index];
}

size_t AnimationClip::FrameAt(float seconds) const {
    if (frames.empty() || !(fps > 0)) return 0;
    // Frames follow the clip's own time, so a loop wraps where its length says.
    const double f = std::floor(static_cast<double>(ClipTime(seconds)) * fps);
    const size_t last = frames.size() - 1;
    // A long clip holds its last frame: 2 frames at 8 fps after 0.3 s give floor(2.4) = 2, shown
    // as 1.
    return f >= static_cast<double>(last) ? last : static_cast<size_t>(f);
}

float AnimationClip::ClipTime(float seconds) const {
    if (seconds <= 0 || length <= 0) return 0;
    if (!loop) return std::min(seconds, length);
    return std::fmod(seconds, length);
}

}  // namespace engine
