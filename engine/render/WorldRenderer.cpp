/*
 * Puts world renderers on and off the RenderService's list as they are enabled and disabled, and
 * gives derived classes the two steps they share when drawing: mapping a local rectangle to screen
 * corners and testing whether the result can be seen.
 */
#include "engine/render/WorldRenderer.h"

#include <algorithm>

namespace engine {

void WorldRenderer::Reflect(FieldTable<WorldRenderer>& t) {
    t.Field("sortingOrder", &WorldRenderer::sortingOrder);
}

void WorldRenderer::OnEnable() { RenderService::Current().Register(this); }

void WorldRenderer::OnDisable() {
    if (service_) service_->Unregister(this);
}

Quad WorldRenderer::LocalToScreen(const Rect& r, const Matrix4x3& m, const CameraView& view, bool flipX,
                                  bool flipY) {
    const float sx = flipX ? -1.0f : 1.0f, sy = flipY ? -1.0f : 1.0f;
    auto map = [&](float x, float y) {
        Vector3 p = m.MultiplyPoint({x * sx, y * sy, 0});
        return view.WorldToScreen({p.x, p.y});
    };
    return {{map(r.x, r.y), map(r.xMax(), r.y), map(r.xMax(), r.yMax()), map(r.x, r.yMax())}};
}

bool WorldRenderer::OffScreen(const Quad& q, const CameraView& view) {
    float x0 = q.corners[0].x, x1 = x0, y0 = q.corners[0].y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, q.corners[i].x);
        x1 = std::max(x1, q.corners[i].x);
        y0 = std::min(y0, q.corners[i].y);
        y1 = std::max(y1, q.corners[i].y);
    }
    // This tests the quad's bounding box, so a turned quad just past a screen corner may still be
    // drawn, but no visible one is dropped.
    return x1 < 0 || y1 < 0 || x0 > view.screenWidth || y0 > view.screenHeight;
}

}  // namespace engine
