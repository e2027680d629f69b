#pragma once
// Draws a sprite at its object's transform: sized by the sprite's pixels per unit, placed by
// its pivot, tinted by `color` (alpha included), mirrored by flipX/flipY or by the transform
// (negative scale, a half turn about y).

#include "engine/render/Sprite.h"
#include "engine/render/WorldRenderer.h"

namespace engine {

class SpriteRenderer : public WorldRenderer {
    OSTRA_COMPONENT(SpriteRenderer, WorldRenderer)
public:
    static void Reflect(FieldTable<SpriteRenderer>& t);

    Sprite* sprite = nullptr;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    /// The sprite's world-space corners this frame (bottom-left, bottom-right, top-right,
    /// top-left of the sprite as drawn); false without a sprite.
    bool WorldCorners(Vector2 out[4]) const;

    void Render(Renderer& renderer, const CameraView& view) override;
};

}  // namespace engine
