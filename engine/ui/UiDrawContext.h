#pragma once
// What a graphic draws with: the renderer and the alpha of the canvas groups above it.

namespace engine {

class Renderer;

class UiDrawContext {
public:
    UiDrawContext(Renderer& r, float groupAlpha) : renderer(r), alpha(groupAlpha) {}
    Renderer& renderer;
    /// Multiplies into the alpha of everything drawn.
    float alpha = 1;
};

}  // namespace engine
