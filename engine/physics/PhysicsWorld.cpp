#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <iterator>

namespace engine {
namespace {

// Box2D degenerates on shapes of no extent; a collider sized or scaled to zero keeps this much.
constexpr float kMinExtent = 1e-4f;
constexpr uint32_t kNoSlot = UINT32_MAX;

struct Pose {
    b2Vec2 position;
    float angle = 0;
    Vector2 scale{1, 1};  // absolute world scale
};

// The shape sits at its own centre, so an offset change is only a move. The angle follows the
// object's world x axis; a mirrored object turns its box by a half turn, which a box does not
// notice.
Pose ComputePose(const Collider2D& c) {
    const Transform* t = c.transform();
    Vector3 centre = t->TransformPoint(Vector3(c.offset.x, c.offset.y, 0));
    Vector3 right = t->right();
    Vector3 s = t->lossyScale();
    Pose p;
    p.position.Set(centre.x, centre.y);
    p.angle = (right.x == 0 && right.y == 0) ? 0.0f : std::atan2(right.y, right.x);
    p.scale = {std::fabs(s.x), std::fabs(s.y)};
    return p;
}

// Box2D pads polygons with a skin of b2_polygonRadius; the box is made that much smaller so
// that its tested outline is the collider's own (corners rounded by the skin).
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

enum class Kind { Enter, Stay, Exit };

// Most components of a crowd (the collider itself, movers, sprites) do not listen to contacts,
// and a virtual call per component per report is most of the dispatch cost; the type registry
// knows which types override which trigger callback.
bool Listens(const Component* comp, Kind kind) {
    uint32_t bit = kind == Kind::Enter ? kCallsTriggerEnter : kind == Kind::Stay ? kCallsTriggerStay : kCallsTriggerExit;
    return (comp->GetType().callbacks & bit) != 0;
}

}  // namespace

struct PhysicsWorld::Impl {
    // One record per collider in the world; freed records are reused.
    struct Slot {
        Collider2D* collider = nullptr;
        GameObject* object = nullptr;  // the collider's, kept so reports need not read the collider
        uint32_t serial = 0;           // the collider's serial while it is here, 0 when free
        uint32_t activeIndex = 0;
        uint32_t memberIndex = 0;      // place in its layer's member list
        uint32_t nextFree = kNoSlot;
        int32_t proxy = b2_nullNode;   // in its layer's tree
        int layer = 0;
        uint64_t poseVersion = 0;
        Vector2 offset{};
        Vector2 scale{1, 1};
        ColliderShape shape{};
        b2Transform xf{b2Vec2(0, 0), b2Rot(0)};
        b2CircleShape circle;
        b2PolygonShape box;
        // Box2D leaves its vectors and a polygon's unused vertex slots unset; records are copied
        // whole.
        Slot() {
            std::fill(std::begin(box.m_vertices), std::end(box.m_vertices), b2Vec2(0, 0));
            std::fill(std::begin(box.m_normals), std::end(box.m_normals), b2Vec2(0, 0));
        }
        const b2Shape* Geometry() const {
            return shape.kind == ColliderShape::Kind::Box ? static_cast<const b2Shape*>(&box) : &circle;
        }
    };
    // What the pair finding reads of a collider, packed apart from the large slot records so
    // that a crowd is searched and tested from a small, dense array.
    struct Geo {
        b2AABB bounds;  // tight, at the last sync
        float x = 0, y = 0, radius = 0;
        bool circle = true;
    };
    // A collider in a layer's grid: its bounds, the cell of its centre, and for a circle its
    // centre and radius (radius < 0 for a box), so that a search reads nothing else.
    struct GridItem {
        b2AABB bounds;
        float x, y, radius;
        int32_t cx, cy;
        uint32_t slot;
    };
    // What the reports read of a slot, apart from the large records: the dispatch of a crowd's
    // pairs reads it for every pair.
    struct Hot {
        Collider2D* collider = nullptr;
        GameObject* object = nullptr;  // the collider's, so reports need not read the collider
        Ref<Collider2D> ref;           // for Exit reports, made once rather than per report
        uint32_t serial = 0;           // as in the slot
        uint32_t pairCount = 0;        // live touching pairs it is part of
    };
    // A touching pair, by slot, with the serials that tell a later collider in the same slot
    // apart. `announced` is set once Enter has gone out; only announced pairs get Exit. A pair
    // whose collider left between steps stays in the list, `dead`, until the next step.
    struct Pair {
        uint32_t a, b;  // a < b
        uint32_t serialA, serialB;
        uint32_t announced;
        uint32_t dead;
        uint64_t Key() const { return (uint64_t{a} << 32) | b; }
    };
    // Exit reports hold weak references: by the time they are sent, callbacks may have
    // destroyed either side, and a dead collider must not be handed to anyone.
    struct ExitReport {
        Ref<Collider2D> a, b;
    };
    // The colliders of one layer. The pair finding rebuilds the grid at each step it asks the
    // layer; the tree serves the queries and is brought up to date only when one comes.
    struct LayerSet {
        b2DynamicTree tree;
        bool treeStale = false;         // some member moved since the tree last saw it
        std::vector<uint32_t> members;  // slots on this layer
        uint32_t gridStamp = 0;         // the step the grid was built for
        float cell = 1;                 // cell side: the largest extent among the grid's items
        uint32_t bucketMask = 0;
        std::vector<uint32_t> bucketStart;  // items of bucket h: [bucketStart[h], bucketStart[h+1])
        std::vector<GridItem> items;        // by bucket
        std::vector<GridItem> oversize;     // far larger than the rest: tested against everyone
    };

    Impl(PhysicsWorld& owner, Engine& engine) : owner(owner), engine(engine) { layers.LoadFromSettings(); }

    ~Impl() {
        // Colliders that are somehow still here must not call into a dead world later.
        for (uint32_t idx : active) {
            Slot& s = slots[idx];
            if (s.collider) {
                s.collider->world_ = nullptr;
                s.collider->serial_ = 0;
            }
        }
    }

    // ---- joining and leaving ----

    void Add(Collider2D* c) {
        if (c->serial_ != 0) return;
        uint32_t idx;
        if (freeHead != kNoSlot) {
            idx = freeHead;
            freeHead = slots[idx].nextFree;
        } else {
            idx = static_cast<uint32_t>(slots.size());
            slots.emplace_back();
            geo.emplace_back();
            hot.emplace_back();
        }
        if (++lastSerial == 0) ++lastSerial;
        Slot& s = slots[idx];
        s = Slot{};
        s.collider = c;
        s.object = c->gameObject();
        s.serial = lastSerial;
        s.activeIndex = static_cast<uint32_t>(active.size());
        s.layer = s.object->layer();
        s.poseVersion = c->transform()->poseVersion();
        s.offset = c->offset;
        s.shape = c->Shape();
        Pose pose = ComputePose(*c);
        s.scale = pose.scale;
        ApplyShape(s.box, s.circle, s.shape, s.scale);
        s.xf.Set(pose.position, pose.angle);
        UpdateBounds(idx);
        Enlist(idx);

        active.push_back(idx);
        c->world_ = &owner;
        c->slot_ = idx;
        c->serial_ = s.serial;
        hot[idx] = Hot{c, s.object, Ref<Collider2D>(c), s.serial, 0};
        if (!c->isTrigger && !warnedSolid) {
            warnedSolid = true;
            Log::Warning("PhysicsWorld: \"" + c->gameObject()->name() +
                         "\" has a collider with isTrigger off; contacts are reported as triggers all the same");
        }
    }

    // Puts the slot's bounds into its layer's tree and member list.
    void Enlist(uint32_t idx) {
        Slot& s = slots[idx];
        LayerSet& set = layerSets[s.layer];
        s.proxy = set.tree.CreateProxy(geo[idx].bounds, reinterpret_cast<void*>(static_cast<uintptr_t>(idx)));
        s.memberIndex = static_cast<uint32_t>(set.members.size());
        set.members.push_back(idx);
    }

    void Delist(uint32_t idx) {
        Slot& s = slots[idx];
        LayerSet& set = layerSets[s.layer];
        set.tree.DestroyProxy(s.proxy);
        s.proxy = b2_nullNode;
        uint32_t last = set.members.back();
        set.members[s.memberIndex] = last;
        slots[last].memberIndex = s.memberIndex;
        set.members.pop_back();
    }

    // Tight bounds and the packed copy from the slot's shape and transform.
    void UpdateBounds(uint32_t idx) {
        Slot& s = slots[idx];
        Geo& g = geo[idx];
        s.Geometry()->ComputeAABB(&g.bounds, s.xf, 0);
        g.x = s.xf.p.x;
        g.y = s.xf.p.y;
        g.circle = s.shape.kind == ColliderShape::Kind::Circle;
        g.radius = s.circle.m_radius;
    }

    // Takes the collider out and returns the reports its pairs owe, appended to `reports`.
    void Detach(Collider2D* c, std::vector<ExitReport>* reports) {
        uint32_t idx = c->slot_;
        if (c->serial_ == 0 || idx >= slots.size() || slots[idx].collider != c) return;
        Slot& s = slots[idx];
        // The pair list is one dense array, and the count stops the walk at the last pair of
        // this collider; a collider with no pairs costs nothing.
        for (uint32_t pi = 0; pi < pairs.size() && hot[idx].pairCount > 0; ++pi) {
            Pair& p = pairs[pi];
            if (p.dead || (p.a != idx && p.b != idx)) continue;
            p.dead = 1;
            --hot[p.a].pairCount;
            --hot[p.b].pairCount;
            --livePairs;
            if (p.announced && reports) reports->push_back({hot[p.a].ref, hot[p.b].ref});
        }
        Delist(idx);

        uint32_t last = active.back();
        active[s.activeIndex] = last;
        slots[last].activeIndex = s.activeIndex;
        active.pop_back();
        s = Slot{};
        s.nextFree = freeHead;
        freeHead = idx;
        hot[idx] = Hot{};

        c->world_ = nullptr;
        c->slot_ = 0;
        c->serial_ = 0;
    }

    void Remove(Collider2D* c) {
        // The reports go out after the world is consistent again, since the callbacks may add,
        // remove or destroy colliders (this function may run again inside them). The list is a
        // stack shared by such nested calls: each one sends and drops only its own part.
        size_t base = leaveReports.size();
        Detach(c, &leaveReports);
        for (size_t i = base; i < leaveReports.size(); ++i) {
            ExitReport r = leaveReports[i];
            SendExit(r);
        }
        leaveReports.resize(base);
    }

    // ---- the step ----

    void SyncAll() {
        for (uint32_t idx : active) {
            Slot& s = slots[idx];
            Collider2D* c = s.collider;
            const Transform* t = c->transform();
            uint64_t version = t->poseVersion();
            ColliderShape shape = c->Shape();
            bool moved = version != s.poseVersion || c->offset != s.offset;
            bool reshaped = !(shape == s.shape);
            int layer = s.object->layer();
            if (moved || reshaped) {
                Pose pose = ComputePose(*c);
                if (pose.scale != s.scale) reshaped = true;
                if (reshaped) {
                    s.shape = shape;
                    s.scale = pose.scale;
                    ApplyShape(s.box, s.circle, shape, pose.scale);
                }
                s.xf.Set(pose.position, pose.angle);
                s.poseVersion = version;
                s.offset = c->offset;
                UpdateBounds(idx);
                layerSets[s.layer].treeStale = true;
            }
            if (layer != s.layer) {
                Delist(idx);
                s.layer = layer;
                Enlist(idx);
            }
        }
    }

    void Step(float /*dt*/) {
        if (dispatching) {
            Log::Error("PhysicsWorld::Step: called from a contact callback; ignored");
            return;
        }
        ++steps;
        auto t0 = std::chrono::steady_clock::now();
        SyncAll();
        auto t1 = std::chrono::steady_clock::now();
        FindPairs();
        auto t2 = std::chrono::steady_clock::now();
        Collect();
        dispatching = true;
        Dispatch();
        dispatching = false;
        auto t3 = std::chrono::steady_clock::now();
        auto ms = [](auto a, auto b) { return std::chrono::duration<float, std::milli>(b - a).count(); };
        profile.sync = ms(t0, t1);
        profile.pairs = ms(t1, t2);
        profile.reports = ms(t2, t3);
    }

    // Every pair of layers in use that test each other, each once; a layer with itself only
    // when it does not ignore itself. The smaller side asks the other side's grid.
    void FindPairs() {
        stamp = static_cast<uint32_t>(steps);
        foundCount = 0;
        profile.candidates = 0;
        profile.touching = 0;
        profile.entered = 0;
        profile.exited = 0;
        for (int la = 0; la < PhysicsLayers::kCount; ++la) {
            if (layerSets[la].members.empty()) continue;
            for (int lb = la; lb < PhysicsLayers::kCount; ++lb) {
                if (layerSets[lb].members.empty() || layers.Ignores(la, lb)) continue;
                bool aSmaller = layerSets[la].members.size() <= layerSets[lb].members.size();
                LayerSet& asking = aSmaller ? layerSets[la] : layerSets[lb];
                LayerSet& asked = aSmaller ? layerSets[lb] : layerSets[la];
                BuildGrid(asked);
                for (uint32_t idx : asking.members) AskGrid(asked, idx, la == lb);
            }
        }
    }

    // Hashes the layer's colliders into square cells the size of the largest of them, by their
    // centres: a collider then meets only colliders whose centres lie in the cells around its
    // own bounds widened by half a cell. One counting sort puts each bucket's items side by
    // side, so a search reads a few short runs of one small array. Colliders more than four
    // times the mean extent (a boss, an area effect) would make every cell huge; they are kept
    // apart and tested against every asker.
    void BuildGrid(LayerSet& set) {
        if (set.gridStamp == stamp) return;
        set.gridStamp = stamp;
        const size_t n = set.members.size();
        double sum = 0;
        for (uint32_t idx : set.members) sum += Extent(geo[idx].bounds);
        const float cap = 4.0f * static_cast<float>(sum / static_cast<double>(n));
        float cell = 0;
        for (uint32_t idx : set.members) {
            float e = Extent(geo[idx].bounds);
            if (e <= cap) cell = std::max(cell, e);
        }
        set.cell = std::max(cell, 1e-3f);
        uint32_t buckets = 16;
        while (buckets < 2 * n) buckets <<= 1;
        set.bucketMask = buckets - 1;
        set.bucketStart.assign(buckets + 1, 0);
        set.oversize.clear();
        gridScratch.clear();
        for (uint32_t idx : set.members) {
            const b2AABB& b = geo[idx].bounds;
            const Geo& g = geo[idx];
            const float radius = g.circle ? g.radius : -1.0f;
            if (Extent(b) > cap) {
                set.oversize.push_back({b, g.x, g.y, radius, 0, 0, idx});
                continue;
            }
            GridItem item{b, g.x, g.y, radius, CellOf(0.5f * (b.lowerBound.x + b.upperBound.x), set.cell),
                          CellOf(0.5f * (b.lowerBound.y + b.upperBound.y), set.cell), idx};
            ++set.bucketStart[Bucket(item.cx, item.cy, set.bucketMask) + 1];
            gridScratch.push_back(item);
        }
        for (uint32_t h = 0; h < buckets; ++h) set.bucketStart[h + 1] += set.bucketStart[h];
        set.items.resize(gridScratch.size());
        bucketFill.assign(set.bucketStart.begin(), set.bucketStart.end() - 1);
        for (const GridItem& item : gridScratch) set.items[bucketFill[Bucket(item.cx, item.cy, set.bucketMask)]++] = item;
    }

    // Tests the collider in `self` against the grid's colliders whose bounds meet its own (in a
    // layer paired with itself, only those in later slots, so each pair is tested once). A
    // crowd's cells hold many colliders that are near but do not touch; for two circles the
    // whole test is done without a branch, the key written always and kept only on a hit.
    void AskGrid(const LayerSet& set, uint32_t self, bool sameLayer) {
        const Geo g = geo[self];
        const b2AABB box = g.bounds;
        const float selfRadius = g.circle ? g.radius : -1.0f;
        // Room for every item of the grid, so the writes below need no check. The buffer only
        // grows: the step's count says how much of it is used.
        const size_t room = foundCount + set.items.size() + set.oversize.size();
        if (found.size() < room) found.resize(std::max(room, 2 * found.size()));
        uint64_t* out = found.data();
        size_t n = foundCount;
        int candidates = 0;
        auto consider = [&](const GridItem& item, bool inCell) {
            bool meet = inCell & (item.bounds.lowerBound.x <= box.upperBound.x) & (item.bounds.lowerBound.y <= box.upperBound.y) &
                        (box.lowerBound.x <= item.bounds.upperBound.x) & (box.lowerBound.y <= item.bounds.upperBound.y) &
                        (!sameLayer | (item.slot > self));
            candidates += meet;
            const uint32_t lo = std::min(self, item.slot), hi = std::max(self, item.slot);
            out[n] = (uint64_t{lo} << 32) | hi;
            if ((selfRadius >= 0) & (item.radius >= 0)) {
                // b2TestOverlap's own rule for two circles: the gap between the outlines is
                // under ten epsilon.
                float dx = item.x - g.x, dy = item.y - g.y;
                bool touch = std::sqrt(dx * dx + dy * dy) - (selfRadius + item.radius) < 10.0f * b2_epsilon;
                n += meet & touch;
            } else if (meet && b2TestOverlap(slots[self].Geometry(), 0, slots[item.slot].Geometry(), 0, slots[self].xf,
                                             slots[item.slot].xf)) {
                ++n;
            }
        };
        for (const GridItem& item : set.oversize) consider(item, true);
        // A hair over half a cell, so rounding at a cell edge never loses a neighbour.
        const float reach = set.cell * 0.5f * 1.001f;
        const int32_t x0 = CellOf(box.lowerBound.x - reach, set.cell), x1 = CellOf(box.upperBound.x + reach, set.cell);
        const int32_t y0 = CellOf(box.lowerBound.y - reach, set.cell), y1 = CellOf(box.upperBound.y + reach, set.cell);
        if ((int64_t{x1} - x0 + 1) * (int64_t{y1} - y0 + 1) > static_cast<int64_t>(set.items.size())) {
            // An asker far larger than the grid's cells reads the whole grid once instead.
            for (const GridItem& item : set.items) consider(item, true);
        } else {
            for (int32_t cy = y0; cy <= y1; ++cy) {
                for (int32_t cx = x0; cx <= x1; ++cx) {
                    uint32_t h = Bucket(cx, cy, set.bucketMask);
                    // Other cells share the bucket; each item is taken in its own cell only.
                    for (uint32_t i = set.bucketStart[h], end = set.bucketStart[h + 1]; i < end; ++i)
                        consider(set.items[i], (set.items[i].cx == cx) & (set.items[i].cy == cy));
                }
            }
        }
        foundCount = n;
        profile.candidates += candidates;
    }

    static float Extent(const b2AABB& b) {
        return std::max(b.upperBound.x - b.lowerBound.x, b.upperBound.y - b.lowerBound.y);
    }
    // Cell coordinates are clamped far inside int32, so no conversion overflows.
    static int32_t CellOf(float v, float cell) {
        return static_cast<int32_t>(std::clamp(std::floor(v / cell), -1.0e9f, 1.0e9f));
    }
    static uint32_t Bucket(int32_t cx, int32_t cy, uint32_t mask) {
        uint32_t h = static_cast<uint32_t>(cx) * 0x9E3779B1u ^ static_cast<uint32_t>(cy) * 0x85EBCA77u;
        return (h ^ (h >> 15)) & mask;
    }

    // This step's pairs, put in slot order, against the last step's (kept in that order): one
    // merge of two sorted lists finds the new, the lasting and the lost pairs without a lookup
    // per pair. Slot order is mostly creation and so memory order, which the callbacks then walk
    // far more cache-friendly than the order pairs happened to be found in. The reports are
    // snapshots, checked again as they go out.
    void Collect() {
        SortKeys(found.data(), foundCount);
        profile.touching = static_cast<int>(foundCount);
        merged.clear();
        size_t i = 0, j = 0;
        const size_t np = pairs.size(), nf = foundCount;
        while (i < np || j < nf) {
            if (i < np && pairs[i].dead) {
                ++i;
                continue;
            }
            uint64_t lastKey = i < np ? pairs[i].Key() : UINT64_MAX;
            uint64_t nowKey = j < nf ? found[j] : UINT64_MAX;
            if (i < np && lastKey == nowKey) {
                merged.push_back(pairs[i++]);
                ++j;
            } else if (j < nf && (i == np || nowKey < lastKey)) {
                auto a = static_cast<uint32_t>(nowKey >> 32), b = static_cast<uint32_t>(nowKey);
                merged.push_back({a, b, hot[a].serial, hot[b].serial, 0, 0});
                ++hot[a].pairCount;
                ++hot[b].pairCount;
                ++profile.entered;
                ++j;
            } else {
                const Pair& p = pairs[i++];
                --hot[p.a].pairCount;
                --hot[p.b].pairCount;
                ++profile.exited;
                if (p.announced) exits.push_back({hot[p.a].ref, hot[p.b].ref});
            }
        }
        pairs.swap(merged);
        livePairs = pairs.size();
    }

    // A radix sort of the keys, skipping the bytes all keys share (the high bytes of small slot
    // numbers).
    void SortKeys(uint64_t* keys, size_t n) {
        if (n < 64) {
            std::sort(keys, keys + n);
            return;
        }
        for (auto& c : radixCounts) c.fill(0);
        for (size_t k = 0; k < n; ++k)
            for (int d = 0; d < 8; ++d) ++radixCounts[d][(keys[k] >> (8 * d)) & 0xFF];
        if (sortScratch.size() < n) sortScratch.resize(n);
        uint64_t* src = keys;
        uint64_t* dst = sortScratch.data();
        for (int d = 0; d < 8; ++d) {
            auto& counts = radixCounts[d];
            if (counts[(src[0] >> (8 * d)) & 0xFF] == n) continue;
            uint32_t sum = 0;
            for (uint32_t& c : counts) {
                uint32_t here = c;
                c = sum;
                sum += here;
            }
            for (size_t k = 0; k < n; ++k) dst[counts[(src[k] >> (8 * d)) & 0xFF]++] = src[k];
            std::swap(src, dst);
        }
        if (src != keys) std::copy(src, src + n, keys);
    }

    bool StillPaired(const Pair& p) const { return hot[p.a].serial == p.serialA && hot[p.b].serial == p.serialB; }

    // Enter for new pairs, then Stay for every touching pair (new ones included, so a pair that
    // touches for n steps gets n Stays), then Exit for lost pairs. Callbacks that remove a
    // collider only mark its pairs dead, so the list can be walked in place; it does not grow
    // before the next step. A pair is copied before its reports, as they may mark it.
    void Dispatch() {
        for (size_t i = 0; i < pairs.size(); ++i) {
            if (pairs[i].announced || pairs[i].dead) continue;
            Pair p = pairs[i];
            if (!StillPaired(p)) continue;
            pairs[i].announced = 1;
            SendPair(p, Kind::Enter);
        }
        for (size_t i = 0; i < pairs.size(); ++i) {
            Pair p = pairs[i];
            if (!p.dead && StillPaired(p)) SendPair(p, Kind::Stay);
        }
        for (size_t i = 0; i < exits.size(); ++i) {
            ExitReport r = exits[i];
            SendExit(r);
        }
        exits.clear();
    }

    void SendPair(const Pair& p, Kind kind) {
        if (!Send(p, p.a, p.b, kind)) return;
        Send(p, p.b, p.a, kind);
    }

    // Calls every active, enabled component of the `self` slot's object; false once a callback
    // has ended the pair (left or destroyed either collider), after which nothing more is sent.
    bool Send(const Pair& p, uint32_t self, uint32_t other, Kind kind) {
        GameObject* go = hot[self].object;
        Collider2D* otherCollider = hot[other].collider;
        const auto& comps = go->components();
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* comp = comps[i].get();
            if (!Listens(comp, kind) || !comp->enabled() || !go->activeInHierarchy()) continue;
            if (kind == Kind::Enter)
                comp->OnTriggerEnter2D(otherCollider);
            else
                comp->OnTriggerStay2D(otherCollider);
            if (!StillPaired(p)) return false;
        }
        return true;
    }

    void SendExit(const ExitReport& r) {
        if (!SendExitTo(r.a, r.b)) return;
        SendExitTo(r.b, r.a);
    }

    // A collider that has left the world (before or during this report) hears its own
    // departure: its object may be going inactive or being destroyed, so its enabled components
    // hear the Exit even though the object no longer counts as active. Both objects still exist
    // whenever a callback is made.
    bool SendExitTo(const Ref<Collider2D>& selfRef, const Ref<Collider2D>& otherRef) {
        Collider2D* self = selfRef.Get();
        Collider2D* other = otherRef.Get();
        if (!self || !other) return false;
        GameObject* go = self->gameObject();
        for (size_t i = 0; i < go->components().size(); ++i) {
            Component* comp = go->components()[i].get();
            if (!Listens(comp, Kind::Exit)) continue;
            bool departed = !self->inWorld();
            if (departed ? !comp->enabled() : !comp->isActiveAndEnabled()) continue;
            comp->OnTriggerExit2D(other);
            if (!selfRef.Get() || !otherRef.Get()) return false;
        }
        return true;
    }

    // ---- queries ----

    struct CircleQuery {
        Impl* impl;
        const b2DynamicTree* tree;
        const b2CircleShape* circle;
        b2Transform xf;
        std::vector<Collider2D*>* results;
        bool QueryCallback(int32_t proxy) {
            const Slot& s = impl->slots[static_cast<uint32_t>(reinterpret_cast<uintptr_t>(tree->GetUserData(proxy)))];
            if (b2TestOverlap(circle, 0, s.Geometry(), 0, xf, s.xf)) results->push_back(s.collider);
            return true;
        }
    };

    // The trees follow the colliders only when a query needs them: the steps do not use them,
    // and a crowd that moves every step would otherwise pay for re-insertions nobody reads.
    void RefreshTree(LayerSet& set) {
        if (!set.treeStale) return;
        set.treeStale = false;
        for (uint32_t idx : set.members) set.tree.MoveProxy(slots[idx].proxy, geo[idx].bounds, b2Vec2(0, 0));
    }

    int OverlapCircle(Vector2 point, float radius, std::vector<Collider2D*>& results, int layerMask) {
        results.clear();
        if (owner.autoSyncTransforms) SyncAll();
        b2CircleShape circle;
        circle.m_radius = std::max(radius, 0.0f);
        b2AABB box;
        box.lowerBound.Set(point.x - circle.m_radius, point.y - circle.m_radius);
        box.upperBound.Set(point.x + circle.m_radius, point.y + circle.m_radius);
        const auto mask = static_cast<uint32_t>(layerMask);
        for (int l = 0; l < PhysicsLayers::kCount; ++l) {
            if (((mask >> l) & 1u) == 0 || layerSets[l].members.empty()) continue;
            RefreshTree(layerSets[l]);
            CircleQuery q{this, &layerSets[l].tree, &circle, b2Transform(b2Vec2(point.x, point.y), b2Rot(0)), &results};
            layerSets[l].tree.Query(&q, box);
        }
        return static_cast<int>(results.size());
    }

    PhysicsWorld& owner;
    Engine& engine;
    PhysicsLayers layers;
    std::array<LayerSet, PhysicsLayers::kCount> layerSets;

    std::vector<Slot> slots;
    std::vector<Geo> geo;          // by slot
    std::vector<uint32_t> active;  // slots in use, in no particular order
    uint32_t freeHead = kNoSlot;
    uint32_t lastSerial = 0;

    std::vector<Hot> hot;          // by slot
    std::vector<Pair> pairs;       // the last step's touching pairs in key order; some may be dead
    std::vector<Pair> merged;      // the next list, built by Collect
    size_t livePairs = 0;
    std::vector<uint64_t> found;   // keys of this step's touching pairs (the first foundCount)
    size_t foundCount = 0;
    std::vector<uint64_t> sortScratch;
    std::vector<GridItem> gridScratch;
    std::vector<uint32_t> bucketFill;
    std::vector<ExitReport> exits, leaveReports;
    std::array<std::array<uint32_t, 256>, 8> radixCounts{};

    PhysicsStepProfile profile;
    int steps = 0;
    uint32_t stamp = 0;
    int hookId = 0;
    bool dispatching = false;
    bool warnedSolid = false;
};

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(*this, engine)) {
    impl_->hookId = engine.AddHook(FramePhase::FixedStep, [this] { Step(impl_->engine.time().fixedDeltaTime); });
}

PhysicsWorld::~PhysicsWorld() { impl_->engine.RemoveHook(impl_->hookId); }

PhysicsWorld* PhysicsWorld::Current() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) {
        Log::Error("PhysicsWorld: no engine is running");
        return nullptr;
    }
    return &e->Service<PhysicsWorld>();
}

void PhysicsWorld::Step(float dt) { impl_->Step(dt); }
void PhysicsWorld::SyncTransforms() { impl_->SyncAll(); }

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vector2 point, float radius, int layerMask) {
    std::vector<Collider2D*> out;
    impl_->OverlapCircle(point, radius, out, layerMask);
    return out;
}

int PhysicsWorld::OverlapCircle(Vector2 point, float radius, std::vector<Collider2D*>& results, int layerMask) {
    return impl_->OverlapCircle(point, radius, results, layerMask);
}

// The matrix is read at every step, so a change takes effect at the next one: pairs of layers
// that now ignore each other are not found and so end.
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!impl_->layers.SetIgnore(a, b, ignore)) {
        Log::Error("Physics2D.IgnoreLayerCollision: layers must be 0 to 31 (got " + std::to_string(a) + ", " +
                   std::to_string(b) + ")");
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return impl_->layers.Ignores(a, b); }

bool PhysicsWorld::SetLayerName(int layer, std::string name) { return impl_->layers.SetLayerName(layer, std::move(name)); }

void PhysicsWorld::ReloadLayers() { impl_->layers.LoadFromSettings(); }

const PhysicsLayers& PhysicsWorld::layers() const { return impl_->layers; }

int PhysicsWorld::stepCount() const { return impl_->steps; }
int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->active.size()); }
int PhysicsWorld::touchingPairCount() const { return static_cast<int>(impl_->livePairs); }
int PhysicsWorld::candidatePairCount() const { return impl_->profile.candidates; }
const PhysicsStepProfile& PhysicsWorld::lastStepProfile() const { return impl_->profile; }

void PhysicsWorld::Add(Collider2D* collider) { impl_->Add(collider); }
void PhysicsWorld::Remove(Collider2D* collider) { impl_->Remove(collider); }
void PhysicsWorld::Forget(Collider2D* collider) { impl_->Detach(collider, nullptr); }

}  // namespace engine
