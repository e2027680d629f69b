/*
 * Draws one sprite as a textured quad and gives its corners in world space. Both paths start from
 * the sprite's local bounds and the object's world matrix; Render goes on through the camera view
 * and skips what cannot be seen.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

void SpriteRenderer::Reflect(FieldTable<SpriteRenderer>& t) {
    t.Field("sprite", &SpriteRenderer::sprite)
        .Field("color", &SpriteRenderer::color)
        .Field("flipX", &SpriteRenderer::flipX)
        .Field("flipY", &SpriteRenderer::flipY);
}

bool SpriteRenderer::WorldCorners(Vector2 out[4]) const {
    if (!sprite) return false;
    Rect r = sprite->localBounds();
    const Matrix4x3& m = transform()->localToWorldMatrix();
    const float sx = flipX ? -1.0f : 1.0f, sy = flipY ? -1.0f : 1.0f;
    const Vector2 local[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    for (int i = 0; i < 4; ++i) {
        // The flip is applied before the matrix, so it mirrors about the object's origin, not the
        // centre of the bounds.
        Vector3 p = m.MultiplyPoint({local[i].x * sx, local[i].y * sy, 0});
        out[i] = {p.x, p.y};
    }
    return true;
}

void SpriteRenderer::Render(Renderer& renderer, const CameraView& view) {
    if (!sprite || !sprite->texture() || color.a <= 0) return;
    Quad q = LocalToScreen(sprite->localBounds(), transform()->localToWorldMatrix(), view, flipX, flipY);
    if (OffScreen(q, view)) return;
    renderer.DrawTexture(*sprite->texture(), sprite->rect(), q, color);
}

}  // namespace engine
