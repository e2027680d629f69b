#pragma once
// A screen-space layer drawn after the world, lowest order first (the UI's canvases are one).
// Register it with RenderService::AddLayer and remove it before it dies.

namespace engine {

class Renderer;

class RenderLayer {
public:
    virtual ~RenderLayer() = default;
    /// Layers draw in ascending order; equal orders in the order they were added.
    virtual int order() const = 0;
    /// Draws the layer in screen space.
    virtual void Draw(Renderer& renderer) = 0;
};

}  // namespace engine
