#pragma once
// A polyline through `points` (world space, or the object's space when useWorldSpace is
// false) whose width runs from startWidth at the first point to endWidth at the last, in
// world units, in one colour.

#include "engine/render/WorldRenderer.h"

#include <vector>

namespace engine {

class LineRenderer : public WorldRenderer {
    OSTRA_COMPONENT(LineRenderer, WorldRenderer)
public:
    static void Reflect(FieldTable<LineRenderer>& t);

    std::vector<Vector3> points;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color color = Color::white();
    bool useWorldSpace = true;
    /// Joins the last point back to the first.
    bool loop = false;

    int positionCount() const { return static_cast<int>(points.size()); }
    /// Resizes the point list (new points at the origin).
    void SetPositionCount(int count);
    /// Sets point `index`; ignored out of range.
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    /// Replaces every point.
    void SetPositions(const std::vector<Vector3>& positions);

    void Render(Renderer& renderer, const CameraView& view) override;
};

}  // namespace engine
