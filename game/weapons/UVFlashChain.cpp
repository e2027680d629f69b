/*
 * Draws a jagged bolt between two transforms by midpoint displacement, with new kinks on each
 * redraw. Redraw reads both ends, has Collect fill one point list for the line and another for the
 * glow, and copies them to the renderers. Collect appends and leaves out the far end, so its
 * caller clears the list first and adds that end last.
 */
#include "game/weapons/UVFlashChain.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"

namespace ostra {

void UVFlashChain::Reflect(engine::FieldTable<UVFlashChain>& t) {
    t.Field("detail", &UVFlashChain::detail)
        .Field("displacement", &UVFlashChain::displacement)
        .Field("yOffset", &UVFlashChain::yOffset)
        .Field("lineRenderer", &UVFlashChain::lineRenderer)
        .Field("glowLine", &UVFlashChain::glowLine)
        .Field("spark", &UVFlashChain::spark)
        .Field("lineWidthScale", &UVFlashChain::lineWidthScale)
        .Field("glowWidthScale", &UVFlashChain::glowWidthScale)
        .Field("glowDetailScale", &UVFlashChain::glowDetailScale);
}

void UVFlashChain::Awake() {
    // A renderer set in the template wins; the object's own is the fallback.
    if (!lineRenderer) lineRenderer = GetComponent<engine::LineRenderer>();
    // Seeded once from the shared source; drawing then uses this link's own stream.
    jitter_.InitState(engine::Random::Source().NextUInt());
    // Room for the deepest bolts the chain's settings give (17 points for the line, 65 for the
    // glow), so drawing never grows a buffer in the middle of a battle.
    points.reserve(ReservedPoints);
    glowPoints.reserve(ReservedPoints);
    if (engine::LineRenderer* line = lineRenderer.Get()) line->points.reserve(ReservedPoints);
    if (engine::LineRenderer* glow = glowLine.Get()) glow->points.reserve(ReservedPoints);
}

void UVFlashChain::SetWidth(float width) {
    if (engine::LineRenderer* line = lineRenderer.Get())
        line->startWidth = line->endWidth = width * lineWidthScale;
    if (engine::LineRenderer* glow = glowLine.Get())
        glow->startWidth = glow->endWidth = width * glowWidthScale;
}

void UVFlashChain::Update() {
    // The bolt freezes during a pause. FlashChainTrack calls Redraw itself, so a link first shown
    // then is still drawn.
    if (engine::Time::timeScale() == 0) return;
    Redraw();
}

engine::Vector3 UVFlashChain::EndPoint(const engine::Transform* t) const {
    // A missing end falls on the world origin, without yOffset.
    if (!t) return {};
    engine::Vector3 p = t->position();
    p.y += yOffset;
    return p;
}

void UVFlashChain::Redraw() {
    const engine::Vector3 s = EndPoint(start.Get());
    const engine::Vector3 e = EndPoint(target.Get());
    points.clear();
    CollectLinPos(s, e, displacement);
    points.push_back(e);
    if (engine::LineRenderer* line = lineRenderer.Get()) line->points.assign(points.begin(), points.end());
    if (engine::LineRenderer* glow = glowLine.Get()) {
        glowPoints.clear();
        // The glow is halved to its own limit and draws fresh random numbers, so its kinks do not
        // follow the line's.
        Collect(glowPoints, detail * glowDetailScale, s, e, displacement, 0);
        glowPoints.push_back(e);
        glow->points.assign(glowPoints.begin(), glowPoints.end());
    }
    if (engine::Transform* at = spark.Get()) at->SetPosition(e);
}

void UVFlashChain::CollectLinPos(engine::Vector3 s, engine::Vector3 e, float disp) {
    Collect(points, detail, s, e, disp, 0);
}

// Each halving doubles the points. With disp 2 and limit 0.2, disp goes 1, 0.5, 0.25, 0.125 and
// stops after four: 16 points, 17 with the end the caller adds.
void UVFlashChain::Collect(std::vector<engine::Vector3>& out, float limit, engine::Vector3 s,
                           engine::Vector3 e, float disp, int halvings) {
    // `!(disp < limit)` rather than `disp >= limit`: the same for numbers, and a NaN detail
    // or displacement ends at the halving limit like a zero one.
    while (!(disp < limit) && halvings < MaxDepth) {
        engine::Vector3 m{(s.x + e.x) / 2, (s.y + e.y) / 2, (s.z + e.z) / 2};
        m.x += disp * (jitter_.value() - 0.5f);
        m.y += disp * (jitter_.value() - 0.5f);
        m.z += disp * (jitter_.value() - 0.5f);
        // Halved along with the span, so later kinks are smaller and the loop comes to an end.
        disp /= 2;
        ++halvings;
        // The near half is finished by recursion before the loop goes on with the far half, which
        // keeps the points in order from s to e.
        Collect(out, limit, s, m, disp, halvings);
        s = m;
    }
    out.push_back(s);
}

}  // namespace ostra
