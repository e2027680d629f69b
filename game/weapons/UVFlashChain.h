#pragma once
// One link of a chain lightning: a jagged line from `start` to `target` (each raised by
// yOffset), drawn afresh every frame by midpoint displacement, so the bolt crackles. Nothing is
// drawn again at time scale 0 (the bolt freezes with the battle). An optional wider, fainter
// `glowLine` is a finer strand between the same ends and a `spark` sits where the link strikes.
//
// The points live in buffers that keep their storage, so redrawing allocates nothing; the
// recursion stops at a fixed depth, so a template with a detail of 0 or less cannot hang it.
// The jitter comes from a stream of the link's own (the engine's random source type, seeded
// from the shared source when the link wakes): how many frames a bolt is drawn, which depends on
// the frame rate, does not shift the draws that aim and place the battle's projectiles.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class LineRenderer;
class Transform;
}  // namespace engine

namespace ostra {

class UVFlashChain : public engine::Component {
    OSTRA_COMPONENT(UVFlashChain, engine::Component)
public:
    /// Halvings of the displacement stop here whatever `detail` says (2^10 points at most).
    static constexpr int MaxDepth = 10;
    static constexpr size_t ReservedPoints = 128;

    float detail = 1;
    float displacement = 15;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> start;
    float yOffset = 0;
    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::Ref<engine::LineRenderer> glowLine;
    engine::Ref<engine::Transform> spark;
    std::vector<engine::Vector3> points;
    std::vector<engine::Vector3> glowPoints;
    /// Drawn width per unit of link width, for the line and the glow: the width a link is given
    /// suits a strip whose bolt is a thin bright core, and a line is drawn in one solid colour.
    float lineWidthScale = 1;
    float glowWidthScale = 2;
    /// The glow is a strand of its own about the line, drawn to this share of `detail`: a short
    /// link, whose line is nearly straight, still crackles.
    float glowDetailScale = 1;

    static void Reflect(engine::FieldTable<UVFlashChain>& t);
    /// Sets both widths of the link's line and glow, `width` times their scales.
    void SetWidth(float width);
    /// Draws the link now.
    void Redraw();
    /// Appends the points from `s` toward `e` (not `e` itself) of a displacement of `disp`.
    void CollectLinPos(engine::Vector3 s, engine::Vector3 e, float disp);

    void Awake() override;
    void Update() override;

private:
    void Collect(std::vector<engine::Vector3>& out, float limit, engine::Vector3 s, engine::Vector3 e,
                 float disp, int halvings);
    engine::Vector3 EndPoint(const engine::Transform* t) const;
    engine::RandomSource jitter_;
};

}  // namespace ostra
