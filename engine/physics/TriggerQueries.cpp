#include "engine/physics/TriggerQueries.h"

namespace engine::trigger {
namespace {

struct CircleQuery {
    const TriggerRecords* w;
    const b2DynamicTree* tree;
    const b2CircleShape* circle;
    b2Transform xf;
    std::vector<Collider2D*>* results;
    bool QueryCallback(int32_t proxy) {
        const auto idx = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(tree->GetUserData(proxy)));
        if (b2TestOverlap(circle, 0, w->Geometry(idx), 0, xf, w->geo[idx].Xf()))
            results->push_back(w->track[idx].collider);
        return true;
    }
};

// The trees follow the colliders only when a query needs them: the steps do not use them, and a
// crowd that moves every step would otherwise pay for re-insertions nobody reads.
void RefreshTree(TriggerRecords& w, LayerSet& set) {
    if (!set.treeStale) return;
    set.treeStale = false;
    for (uint32_t idx : set.members) set.tree.MoveProxy(w.cold[idx].proxy, w.geo[idx].bounds, b2Vec2(0, 0));
}

}  // namespace

int OverlapCircle(TriggerRecords& w, Vector2 point, float radius, std::vector<Collider2D*>& results,
                  int layerMask) {
    results.clear();
    b2CircleShape circle;
    circle.m_radius = std::max(radius, 0.0f);
    b2AABB box;
    box.lowerBound.Set(point.x - circle.m_radius, point.y - circle.m_radius);
    box.upperBound.Set(point.x + circle.m_radius, point.y + circle.m_radius);
    const auto mask = static_cast<uint32_t>(layerMask);
    for (int l = 0; l < PhysicsLayers::kCount; ++l) {
        if (((mask >> l) & 1u) == 0 || w.layerSets[l].members.empty()) continue;
        RefreshTree(w, w.layerSets[l]);
        CircleQuery q{&w, &w.layerSets[l].tree, &circle, b2Transform(b2Vec2(point.x, point.y), b2Rot(0)),
                      &results};
        w.layerSets[l].tree.Query(&q, box);
    }
    return static_cast<int>(results.size());
}

}  // namespace engine::trigger
