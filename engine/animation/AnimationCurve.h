#pragma once
// A value over time given by keyframes, linear between them and held flat before the first
// and after the last. Enough for the pop, fade and pulse curves of screens and effects.

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys must be in ascending time order.
    explicit AnimationCurve(std::vector<Keyframe> keys) : keys(std::move(keys)) {}

    /// The curve's value at `time`; 0 for a curve without keys.
    float Evaluate(float time) const;
    bool empty() const { return keys.empty(); }
    /// The time of the last key (0 without keys).
    float endTime() const { return keys.empty() ? 0 : keys.back().time; }

    std::vector<Keyframe> keys;
};

}  // namespace engine
