#pragma once
// One animation of a controller: a length, and either sprite frames shown at `fps` or scale
// and alpha curves (or both). Frames are sprite resource paths ("Textures/Coin", or an atlas
// frame "Textures/Heroes/hero_walk_0"); with `atlas` set they are frame names in that atlas.

#include "engine/animation/AnimationCurve.h"

#include <string>
#include <vector>

namespace engine {

class Sprite;

class AnimationClip {
public:
    /// The sprite of frame `index` (resolved on first use, then cached); null when missing.
    Sprite* FrameSprite(size_t index) const;
    /// The frame shown after `seconds` of playing (wrapping when it loops, else held on the last).
    size_t FrameAt(float seconds) const;
    /// Seconds into the clip for `seconds` of playing: wrapped when it loops, else held at the end.
    float ClipTime(float seconds) const;

    std::string name;
    /// Seconds of one pass.
    float length = 0;
    bool loop = false;
    float fps = 12;
    std::string atlas;
    std::vector<std::string> frames;
    /// Uniform scale (x and y) and alpha over the clip's time; empty when not animated.
    AnimationCurve scale;
    AnimationCurve alpha;

private:
    mutable std::vector<Sprite*> sprites_;
    mutable std::vector<bool> resolved_;
};

}  // namespace engine
