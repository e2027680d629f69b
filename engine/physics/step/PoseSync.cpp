#include "engine/physics/step/PoseSync.h"

#include "engine/core/GameObject.h"
#include "engine/core/MemoryHints.h"
#include "engine/core/Transform.h"
#include "engine/core/WorkerPool.h"

#include <cmath>

namespace engine::trigger {
namespace {

// Box2D degenerates on shapes of no extent; a collider sized or scaled to zero keeps this much.
constexpr float kMinExtent = 1e-4f;
// How far ahead of the slot being handled the sync asks for its collider, transform and object:
// fetching a few early turns a chain of cache misses into overlapping ones.
constexpr uint32_t kAhead = 8;
// Worlds with fewer colliders than this sync on the calling thread alone.
constexpr uint32_t kParallelSync = 1024;

// Box2D pads polygons with a skin of b2_polygonRadius; the box is made that much smaller so that
// its tested outline is the collider's own (corners rounded by the skin).
void ApplyShape(b2PolygonShape& box, b2CircleShape& circle, const ColliderShape& s, Vector2 scale) {
    if (s.kind == ColliderShape::Kind::Box) {
        float hx = std::max(std::fabs(s.size.x) * scale.x * 0.5f - b2_polygonRadius, kMinExtent);
        float hy = std::max(std::fabs(s.size.y) * scale.y * 0.5f - b2_polygonRadius, kMinExtent);
        box.SetAsBox(hx, hy);
    } else {
        circle.m_p.SetZero();
        circle.m_radius = std::max(std::fabs(s.radius) * std::max(scale.x, scale.y), kMinExtent);
    }
}

// Asks for what the sync of slot `idx` will read: the collider, its transform and object.
void PrefetchTrack(const TriggerRecords& w, uint32_t idx) {
    const Track& t = w.track[idx];
    hints::Prefetch(t.collider, sizeof(Collider2D) + 16);
    hints::Prefetch(t.transform, sizeof(Transform));
    hints::Prefetch(w.hot[idx].object, sizeof(GameObject));
}

// One slot; `out` is set on a worker thread, which leaves what it may not do to the caller.
void SyncSlot(TriggerRecords& w, uint32_t idx, SyncOut* out) {
    Track& t = w.track[idx];
    const Collider2D* c = t.collider;
    if (t.transform->poseVersion() != t.poseVersion || c->offset != t.offset || !(c->Shape() == t.shape)) {
        if (!RefreshSlot(w, idx, false, out != nullptr)) {
            out->later.push_back(idx);
            return;
        }
        if (out)
            out->staleLayers |= 1u << t.layer;
        else
            w.layerSets[t.layer].treeStale = true;
    }
    int layer = w.hot[idx].object->layer();
    if (layer != t.layer) {
        if (out) {
            out->later.push_back(idx);
            return;
        }
        Delist(w, idx);
        t.layer = layer;
        Enlist(w, idx);
    }
}

void SyncRange(TriggerRecords& w, uint32_t from, uint32_t to, SyncOut* out) {
    for (uint32_t idx = from; idx < to; ++idx) {
        if (idx + kAhead < to) PrefetchTrack(w, idx + kAhead);
        if (w.track[idx].collider) SyncSlot(w, idx, out);
    }
}

}  // namespace

void SyncPoses(TriggerRecords& w, WorkerPool* pool) {
    const auto n = static_cast<uint32_t>(w.track.size());
    if (n < kParallelSync || !pool) {
        SyncRange(w, 0, n, nullptr);
        return;
    }
    // More parts than threads, so helpers that wake late still find work.
    const int parts = std::min<int>(4 * pool->concurrency(), static_cast<int>(n / (kParallelSync / 8)));
    if (w.syncOuts.size() < static_cast<size_t>(parts)) w.syncOuts.resize(static_cast<size_t>(parts));
    pool->Run(parts, [&](int part) {
        SyncOut& out = w.syncOuts[static_cast<size_t>(part)];
        out.later.clear();
        out.staleLayers = 0;
        const auto from =
            static_cast<uint32_t>(uint64_t{n} * static_cast<uint64_t>(part) / static_cast<uint64_t>(parts));
        const auto to = static_cast<uint32_t>(uint64_t{n} * static_cast<uint64_t>(part + 1) /
                                              static_cast<uint64_t>(parts));
        SyncRange(w, from, to, &out);
    });
    for (int part = 0; part < parts; ++part) {
        SyncOut& out = w.syncOuts[static_cast<size_t>(part)];
        for (int l = 0; l < PhysicsLayers::kCount; ++l)
            if (out.staleLayers & (1u << l)) w.layerSets[l].treeStale = true;
        for (uint32_t idx : out.later) SyncSlot(w, idx, nullptr);
    }
}

// A circle needs no angle: the world matrix has already turned its offset. A mirrored object
// turns its box by a half turn, which a box does not notice.
bool RefreshSlot(TriggerRecords& w, uint32_t idx, bool reshape, bool peekOnly) {
    Track& t = w.track[idx];
    const Collider2D& c = *t.collider;
    const Transform& tf = *t.transform;
    Matrix4x3 world;
    Quaternion rotation;
    if (peekOnly) {
        if (!tf.PeekWorld(world, rotation)) return false;
    } else {
        world = tf.localToWorldMatrix();
        rotation = tf.rotation();
    }
    t.poseVersion = tf.poseVersion();
    t.offset = c.offset;
    ColliderShape shape = c.Shape();
    Vector3 centre = world.MultiplyPoint(Vector3(c.offset.x, c.offset.y, 0));
    Vector3 s = tf.lossyScale();
    Vector2 scale{std::fabs(s.x), std::fabs(s.y)};
    Cold& k = w.cold[idx];
    if (reshape || scale != t.scale || !(shape == t.shape)) {
        t.shape = shape;
        t.scale = scale;
        ApplyShape(k.box, k.circle, shape, scale);
    }
    Geo& g = w.geo[idx];
    g.x = centre.x;
    g.y = centre.y;
    if (shape.kind == ColliderShape::Kind::Circle) {
        const float r = k.circle.m_radius;
        g.radius = r;
        g.sin = 0;
        g.cos = 1;
        g.bounds.lowerBound.Set(g.x - r, g.y - r);
        g.bounds.upperBound.Set(g.x + r, g.y + r);
    } else {
        Vector3 right = rotation * Vector3::right();
        float angle = (right.x == 0 && right.y == 0) ? 0.0f : std::atan2(right.y, right.x);
        b2Rot q(angle);
        g.radius = -1;
        g.sin = q.s;
        g.cos = q.c;
        g.hx = k.box.m_vertices[2].x;
        g.hy = k.box.m_vertices[2].y;
        k.box.ComputeAABB(&g.bounds, g.Xf(), 0);
    }
    return true;
}

void Enlist(TriggerRecords& w, uint32_t idx) {
    Cold& k = w.cold[idx];
    LayerSet& set = w.layerSets[w.track[idx].layer];
    k.proxy = set.tree.CreateProxy(w.geo[idx].bounds, reinterpret_cast<void*>(static_cast<uintptr_t>(idx)));
    k.memberIndex = static_cast<uint32_t>(set.members.size());
    set.members.push_back(idx);
}

void Delist(TriggerRecords& w, uint32_t idx) {
    Cold& k = w.cold[idx];
    LayerSet& set = w.layerSets[w.track[idx].layer];
    set.tree.DestroyProxy(k.proxy);
    k.proxy = b2_nullNode;
    uint32_t last = set.members.back();
    set.members[k.memberIndex] = last;
    w.cold[last].memberIndex = k.memberIndex;
    set.members.pop_back();
}

}  // namespace engine::trigger
