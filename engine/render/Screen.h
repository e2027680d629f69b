#pragma once
// The size of the game's output in pixels, as input positions and the UI scaler see it. The
// attached renderer backend keeps it current (window resizes); without one it stays at the
// portrait reference size.

namespace engine {

class Screen {
public:
    /// The reference size the art and UI are laid out for.
    static constexpr int kReferenceWidth = 720;
    static constexpr int kReferenceHeight = 1280;

    /// Output width in pixels.
    static int width();
    /// Output height in pixels.
    static int height();
    /// Sets the size (backends; tests). Non-positive values are ignored.
    static void SetSize(int width, int height);
    /// Back to the reference size.
    static void Reset();
};

}  // namespace engine
