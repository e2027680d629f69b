/*
 * Turns a list of points into a strip of triangles in screen pixels and draws it in one colour.
 * Render projects the points, drops repeats, measures the distance along the line, places a pair
 * of vertices across each point and joins neighbouring pairs into quads. The working arrays are
 * shared by every line and overwritten by the next Render.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Shared scratch for building strips: the main thread draws one line at a time.
struct Scratch {
    std::vector<Vector2> screen;
    std::vector<float> along;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
};
Scratch& S() {
    static Scratch s;
    return s;
}
constexpr float kMiterLimit = 2.0f;
}  // namespace

void LineRenderer::Reflect(FieldTable<LineRenderer>& t) {
    t.Field("points", &LineRenderer::points)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("color", &LineRenderer::color)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop);
}

// A negative count empties the list.
void LineRenderer::SetPositionCount(int count) { points.resize(static_cast<size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (index >= 0 && index < positionCount()) points[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? points[static_cast<size_t>(index)] : Vector3{};
}

void LineRenderer::SetPositions(const std::vector<Vector3>& positions) {
    points.assign(positions.begin(), positions.end());
}

void LineRenderer::Render(Renderer& renderer, const CameraView& view) {
    if (points.size() < 2 || color.a <= 0) return;
    Scratch& s = S();
    s.screen.clear();
    const Matrix4x3& m = transform()->localToWorldMatrix();
    for (const Vector3& p : points) {
        Vector3 w = useWorldSpace ? p : m.MultiplyPoint(p);
        Vector2 sp = view.WorldToScreen({w.x, w.y});
        // Repeated points give no direction; drop them.
        if (s.screen.empty() || (sp - s.screen.back()).sqrMagnitude() > 1e-6f) s.screen.push_back(sp);
    }
    // With the first point added again at the end, the closing segment needs no special case
    // below, and endWidth is reached back at the start. Two points are left open, as closing them
    // would only retrace the segment.
    if (loop && s.screen.size() > 2 && (s.screen.front() - s.screen.back()).sqrMagnitude() > 1e-6f)
        s.screen.push_back(s.screen.front());
    const size_t n = s.screen.size();
    if (n < 2) return;

    // Width runs with the distance along the line.
    s.along.assign(n, 0.0f);
    for (size_t i = 1; i < n; ++i) s.along[i] = s.along[i - 1] + (s.screen[i] - s.screen[i - 1]).magnitude();
    const float length = s.along.back();

    s.vertices.clear();
    s.indices.clear();
    // Three distinct points plus the repeated first make 4, the smallest closed shape.
    const bool closed = loop && n > 3 && s.screen.front() == s.screen.back();
    for (size_t i = 0; i < n; ++i) {
        Vector2 dPrev, dNext;
        if (i > 0) dPrev = (s.screen[i] - s.screen[i - 1]).normalized();
        if (i + 1 < n) dNext = (s.screen[i + 1] - s.screen[i]).normalized();
        // The last entry repeats the first, so the neighbour before the start is n - 2. Both ends
        // then get the same direction and their edges line up.
        if (closed && i == 0) dPrev = (s.screen[0] - s.screen[n - 2]).normalized();
        if (closed && i == n - 1) dNext = (s.screen[1] - s.screen[0]).normalized();
        if (i == 0 && !closed) dPrev = dNext;
        if (i == n - 1 && !closed) dNext = dPrev;
        Vector2 tangent = (dPrev + dNext).normalized();
        // The directions cancel when the line doubles straight back, which leaves no tangent to
        // use.
        if (tangent == Vector2{}) tangent = dNext;
        Vector2 normal{-tangent.y, tangent.x};
        // Mitre: widen the joint so both segments keep their width, within a limit at sharp turns.
        Vector2 segNormal{-dNext.y, dNext.x};
        float cosHalf = std::fabs(Vector2::Dot(normal, segNormal));
        // A right-angle turn has cosHalf 0.707 and widens by 1.41. At 0.5 or less, a turn of 120
        // degrees or more, the factor stays at 2 so the corner does not shoot out.
        float miter = cosHalf > 1.0f / kMiterLimit ? 1.0f / cosHalf : kMiterLimit;
        float t = length > 0 ? s.along[i] / length : 0.0f;
        // Widths of 0.1 to 0.3 give 0.2 halfway; at 36 pixels per unit and no turn, each side gets
        // 3.6 pixels.
        float half = (startWidth + (endWidth - startWidth) * t) * 0.5f * view.pixelsPerUnit * miter;
        s.vertices.push_back({s.screen[i] + normal * half, color, {}});
        s.vertices.push_back({s.screen[i] - normal * half, color, {}});
    }
    for (int i = 0; i + 1 < static_cast<int>(n); ++i) {
        // Point i owns vertices 2i and 2i + 1, one on each side. Segment 1 therefore uses
        // triangles 2, 3, 5 and 2, 5, 4.
        int a = 2 * i;
        s.indices.insert(s.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
    renderer.DrawGeometry(nullptr, s.vertices.data(), static_cast<int>(s.vertices.size()), s.indices.data(),
                          static_cast<int>(s.indices.size()));
}

}  // namespace engine
