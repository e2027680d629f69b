#pragma once
// Where content sits inside a rectangle: text alignment and layout child alignment.

namespace engine {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

namespace TextAnchors {
/// 0 left, 0.5 centre, 1 right.
inline float Horizontal(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
/// 0 bottom, 0.5 middle, 1 top.
inline float Vertical(TextAnchor a) { return 1.0f - static_cast<int>(a) / 3 * 0.5f; }
}  // namespace TextAnchors

}  // namespace engine
