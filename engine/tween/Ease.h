#pragma once
// Easing curves: how a tween's progress (0 at the start, 1 at the end) maps to how far its
// value has gone. OutBack overshoots a little past the end before settling.

namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack };

/// The eased fraction for progress `t` (clamped to 0..1); 0 maps to 0 and 1 to 1.
float EaseValue(Ease ease, float t);

}  // namespace engine
