#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectHeap.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/WorkerPool.h"
#include "engine/physics/Collider2D.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>
#include <new>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// Box2D degenerates on shapes of no extent; a collider sized or scaled to zero keeps this much.
constexpr float kMinExtent = 1e-4f;
constexpr uint32_t kNoSlot = UINT32_MAX;
// Contact listeners kept per collider; an object with more is walked component by component.
constexpr int kListeners = 3;
constexpr uint8_t kManyListeners = 0xFF;
constexpr uint32_t kTriggerCalls = kCallsTriggerEnter | kCallsTriggerStay | kCallsTriggerExit;
// How far ahead of the slot being handled the sync asks for its collider, transform and object:
// fetching a few early turns a chain of cache misses into overlapping ones.
constexpr size_t kAhead = 8;
// Asking sets this small walk the other layer's colliders instead of having a grid built.
constexpr size_t kScanAskers = 4;
// Worlds with fewer colliders than this sync on the calling thread alone.
constexpr uint32_t kParallelSync = 1024;
// Steps with fewer askers than this search on the calling thread alone.
constexpr size_t kParallelAskers = 512;

// Calls `fn` with the start of every cache line that the `bytes` bytes from `p` touch.
template <class Fn>
inline void ForEachLine(const void* p, size_t bytes, Fn&& fn) {
    const uintptr_t first = reinterpret_cast<uintptr_t>(p) & ~uintptr_t{63};
    const uintptr_t last = (reinterpret_cast<uintptr_t>(p) + std::max<size_t>(bytes, 1) - 1) & ~uintptr_t{63};
    for (uintptr_t line = first; line <= last; line += 64) fn(reinterpret_cast<const char*>(line));
}

// Asks for the cache lines of `bytes` bytes from `p` (a hint: null or stale pointers are fine,
// nothing is read).
inline void Prefetch(const void* p, size_t bytes = 1) {
#if defined(__GNUC__) || defined(__clang__)
    if (bytes <= 1) {
        // One line, without the loop: the reports ask for three of these per call.
        __builtin_prefetch(p);
        return;
    }
    ForEachLine(p, bytes, [](const char* line) { __builtin_prefetch(line); });
#else
    (void)p;
    (void)bytes;
#endif
}

// Drops the cache lines of `bytes` bytes from `p` out of every cache: for records read once
// here that another core writes again next time, which then finds them in memory instead of
// taking them back from this core.
inline void EvictLines(const void* p, size_t bytes) {
#if defined(__SSE2__)
    ForEachLine(p, bytes, [](const char* line) { _mm_clflush(line); });
#else
    (void)p;
    (void)bytes;
#endif
}

// How many records ahead the reports ask for a call's listener and collider (and half as far
// for the collider's object, read through the collider).
constexpr size_t kCallAhead = 16;
// An object's fields that contact handlers read (transform, layer, tag) lie in its first bytes.
constexpr size_t kObjectHead = 72;

// Records that one thread writes once and another reads once. On a machine whose cores sit far
// apart, reading lines out of another core's cache costs several times a read from memory, so
// they are written past the caches (streaming stores) and read back from memory, where the
// reader's prefetcher streams them. `Publish` makes them visible; the hand-over to the reader
// (the worker pool's) orders the rest. Grows by copying, which only the first steps need.
// Written and read on one thread (`streaming` off), they are plain stores that stay cached.
template <class T>
class StreamedArray {
    static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % 8 == 0);

public:
    StreamedArray() = default;
    StreamedArray(StreamedArray&& o) noexcept : data_(o.data_), size_(o.size_), cap_(o.cap_) { o.data_ = nullptr, o.size_ = o.cap_ = 0; }
    StreamedArray& operator=(StreamedArray&& o) noexcept {
        std::swap(data_, o.data_);
        std::swap(size_, o.size_);
        std::swap(cap_, o.cap_);
        return *this;
    }
    StreamedArray(const StreamedArray&) = delete;
    StreamedArray& operator=(const StreamedArray&) = delete;
    ~StreamedArray() { ::operator delete(data_, std::align_val_t{64}); }

    size_t size() const { return size_; }
    const T& operator[](size_t i) const { return data_[i]; }
    const T* data() const { return data_; }
    void clear() { size_ = 0; }
    bool streaming = true;
    void push_back(const T& v) {
        if (size_ == cap_) Grow();
        T* dst = data_ + size_++;
#if defined(__SSE2__)
        if (!streaming) {
            *dst = v;
            return;
        }
        uint64_t words[sizeof(T) / 8];
        std::memcpy(words, &v, sizeof(T));
        auto* out = reinterpret_cast<long long*>(dst);
        for (size_t w = 0; w < sizeof(T) / 8; ++w) _mm_stream_si64(out + w, static_cast<long long>(words[w]));
#else
        *dst = v;
#endif
    }
    void Publish() const {
#if defined(__SSE2__)
        _mm_sfence();
#endif
    }

private:
    void Grow() {
        const size_t cap = std::max<size_t>(1024, 2 * cap_);
        T* data = static_cast<T*>(::operator new(cap * sizeof(T), std::align_val_t{64}));
        if (size_) std::memcpy(static_cast<void*>(data), data_, size_ * sizeof(T));
        ::operator delete(data_, std::align_val_t{64});
        data_ = data;
        cap_ = cap;
    }
    T* data_ = nullptr;
    size_t size_ = 0, cap_ = 0;
};

enum class Kind { Enter, Stay, Exit };

uint32_t CallBit(Kind kind) {
    return kind == Kind::Enter ? kCallsTriggerEnter : kind == Kind::Stay ? kCallsTriggerStay : kCallsTriggerExit;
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

// The world's records are walked in full at every step: they live in the object heap's
// huge-page blocks.
template <class T>
using Array = std::vector<T, HeapAllocator<T>>;

}  // namespace

struct PhysicsWorld::Impl {
    // What the sync reads and compares for one collider, by slot; `collider` is null while the
    // slot is free. One cache line each.
    struct Track {
        Collider2D* collider = nullptr;
        const Transform* transform = nullptr;
        uint64_t poseVersion = 0;
        Vector2 offset{};
        Vector2 scale{1, 1};  // absolute world scale
        ColliderShape shape{};
        int32_t layer = 0;
        uint32_t nextFree = kNoSlot;
    };
    // Where a collider is, as the pair finding and the queries read it, by slot: tight bounds,
    // the centre and, for a circle, the scaled radius (the angle matters only to boxes).
    struct Geo {
        b2AABB bounds;
        float x = 0, y = 0;
        float radius = 0;     // circle; -1 for a box
        float sin = 0, cos = 1;
        b2Transform Xf() const {
            b2Transform xf;
            xf.p.Set(x, y);
            xf.q.s = sin;
            xf.q.c = cos;
            return xf;
        }
    };
    // The Box2D shapes and the query tree's proxy, by slot: read only for boxes and queries.
    struct Cold {
        uint32_t memberIndex = 0;  // place in its layer's member list
        int32_t proxy = b2_nullNode;
        b2CircleShape circle;
        b2PolygonShape box;
        // Box2D leaves its vectors and a polygon's unused vertex slots unset; records are copied
        // whole.
        Cold() {
            std::fill(std::begin(box.m_vertices), std::end(box.m_vertices), b2Vec2(0, 0));
            std::fill(std::begin(box.m_normals), std::end(box.m_normals), b2Vec2(0, 0));
        }
    };
    // A collider in a layer's grid: its bounds, the cell of its centre, and for a circle its
    // centre and radius (radius < 0 for a box), so that a search reads nothing else.
    struct GridItem {
        b2AABB bounds;
        float x, y, radius;
        int32_t cx, cy;
        uint32_t slot;
    };
    // What the reports (and the working out of their calls) read of a slot, by slot, in 48
    // bytes: the collider and its object, and the object's active, enabled components that
    // listen to contacts, read again after the object tells its collider that something
    // changed (OnObjectChanged). A report then calls those components directly, and one that
    // nobody on a side listens to costs that side nothing, without a look at the object or its
    // components.
    struct Hot {
        Collider2D* collider = nullptr;
        GameObject* object = nullptr;
        bool listenStale = true;     // the list below must be read again
        uint8_t listenerCount = 0;   // or kManyListeners: walk the object's components
        uint8_t anyCalls = 0;        // kCallsTrigger* bits any listener has (all when many)
        uint8_t listenerCalls[kListeners] = {};  // kCallsTrigger* bits of each listener
        Component* listeners[kListeners] = {};
    };
    // Read for every pair the step finds and every report, so kept apart in a small array that
    // stays in the cache: by slot.
    struct Tally {
        uint32_t serial = 0;   // the collider's serial while it is here, 0 when free
        Ref<Collider2D> ref;   // for Exit reports, made once rather than per report
    };
    // A touching pair, by slot, with the serials that tell a later collider in the same slot
    // apart. Only announced pairs (see `Announced`) get Exit. A pair whose collider left
    // between steps stays in the list, `dead`, until the next step.
    struct Pair {
        uint32_t a, b;  // a < b
        uint32_t serialA, serialB;
        uint32_t announced;  // set for a pair that lasts from an earlier step
        uint32_t dead;
        uint64_t Key() const { return (uint64_t{a} << 32) | b; }
    };
    // Exit reports hold weak references: by the time they are sent, callbacks may have
    // destroyed either side, and a dead collider must not be handed to anyone. While a side's
    // slot still holds the same serial it is alive and in the world, and its listener list
    // answers without a look at the collider.
    struct ExitReport {
        Ref<Collider2D> a, b;
        uint32_t slotA = kNoSlot, slotB = kNoSlot;
        uint32_t serialA = 0, serialB = 0;
    };
    // One call the reports will make, worked out by the comparison with the last step (on the
    // worker threads in a big world), so that the calling thread only makes the calls: the
    // listener, the collider it hears about, and where the call stands in its pair's reports.
    // Every live pair has at least one record (a bare one when nobody hears it), so that the
    // reports visit every pair. A record is only good while neither slot of its pair has
    // changed during the reports (see `Dispatch`); `slow` ones are worked out as they go out.
    struct Call {
        Component* listener;  // null for a bare record
        Collider2D* other;
        uint32_t pair;        // index in `pairs`
        uint8_t kind;         // Kind::Enter or Kind::Stay
        uint8_t side;         // 0: the listener is on the pair's `a` side, 1: on `b`
        uint8_t slow;         // a side's listeners were not known: the pair's reports are worked out
    };
    // The colliders of one layer. The pair finding rebuilds the grid at each step it asks the
    // layer; the tree serves the queries and is brought up to date only when one comes.
    struct LayerSet {
        b2DynamicTree tree;
        bool treeStale = false;         // some member moved since the tree last saw it
        Array<uint32_t> members;  // slots on this layer
        uint32_t gridStamp = 0;         // the step the grid was built for
        float cell = 1;                 // cell side: the largest extent among the grid's items
        uint32_t bucketMask = 0;
        Array<uint32_t> bucketStart;  // items of bucket h: [bucketStart[h], bucketStart[h+1])
        Array<GridItem> items;        // by bucket
        Array<GridItem> oversize;     // far larger than the rest: tested against everyone
    };

    Impl(PhysicsWorld& owner, Engine& engine) : owner(owner), engine(engine) { layers.LoadFromSettings(); }

    ~Impl() {
        // Colliders that are somehow still here must not call into a dead world later.
        for (Track& t : track) {
            if (t.collider) {
                t.collider->world_ = nullptr;
                t.collider->serial_ = 0;
            }
        }
    }

    bool IsBox(uint32_t idx) const { return geo[idx].radius < 0; }
    const b2Shape* Geometry(uint32_t idx) const {
        return IsBox(idx) ? static_cast<const b2Shape*>(&cold[idx].box) : &cold[idx].circle;
    }

    // ---- joining and leaving ----

    void Add(Collider2D* c) {
        if (c->serial_ != 0) return;
        uint32_t idx;
        if (freeHead != kNoSlot) {
            idx = freeHead;
            freeHead = track[idx].nextFree;
        } else {
            idx = static_cast<uint32_t>(track.size());
            track.emplace_back();
            geo.emplace_back();
            cold.emplace_back();
            hot.emplace_back();
            tally.emplace_back();
        }
        if (++lastSerial == 0) ++lastSerial;
        Track& t = track[idx];
        t = Track{};
        t.collider = c;
        t.transform = c->transform();
        t.layer = c->gameObject()->layer();
        cold[idx] = Cold{};
        hot[idx] = Hot{};
        hot[idx].collider = c;
        hot[idx].object = c->gameObject();
        tally[idx] = Tally{lastSerial, Ref<Collider2D>(c)};
        Refresh(idx, /*reshape=*/true);
        Enlist(idx);
        ++inWorld;

        c->world_ = &owner;
        c->slot_ = idx;
        c->serial_ = lastSerial;
        if (!c->isTrigger && !warnedSolid) {
            warnedSolid = true;
            Log::Warning("PhysicsWorld: \"" + c->gameObject()->name() +
                         "\" has a collider with isTrigger off; contacts are reported as triggers all the same");
        }
    }

    // Puts the slot's bounds into its layer's tree and member list.
    void Enlist(uint32_t idx) {
        Cold& k = cold[idx];
        LayerSet& set = layerSets[track[idx].layer];
        k.proxy = set.tree.CreateProxy(geo[idx].bounds, reinterpret_cast<void*>(static_cast<uintptr_t>(idx)));
        k.memberIndex = static_cast<uint32_t>(set.members.size());
        set.members.push_back(idx);
    }

    void Delist(uint32_t idx) {
        Cold& k = cold[idx];
        LayerSet& set = layerSets[track[idx].layer];
        set.tree.DestroyProxy(k.proxy);
        k.proxy = b2_nullNode;
        uint32_t last = set.members.back();
        set.members[k.memberIndex] = last;
        cold[last].memberIndex = k.memberIndex;
        set.members.pop_back();
    }

    // Reads the collider's pose (and its shape, if `reshape` or the scale changed) into the
    // slot. A circle needs no angle: the world matrix has already turned its offset. A mirrored
    // object turns its box by a half turn, which a box does not notice. With `peekOnly` (on a
    // worker thread) nothing is computed into the transform's caches; false when that is not
    // enough, and nothing was changed.
    bool Refresh(uint32_t idx, bool reshape, bool peekOnly = false) {
        Track& t = track[idx];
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
        Cold& k = cold[idx];
        if (reshape || scale != t.scale || !(shape == t.shape)) {
            t.shape = shape;
            t.scale = scale;
            ApplyShape(k.box, k.circle, shape, scale);
        }
        Geo& g = geo[idx];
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
            k.box.ComputeAABB(&g.bounds, g.Xf(), 0);
        }
        return true;
    }

    // Ends every live pair of the slot's collider: marks it dead, and queues its Exit when it
    // was announced. No per-slot count is kept (the comparison with the last step runs on
    // several threads and would have to share it): the pairs are looked up.
    void EndPairsOf(uint32_t idx, Array<ExitReport>* reports) {
        const uint32_t serial = tally[idx].serial;
        auto end = [&](Pair& p) {
            if (p.dead || (p.a == idx ? p.serialA : p.serialB) != serial) return;
            p.dead = 1;
            --livePairs;
            if (reports && Announced(static_cast<size_t>(&p - pairs.data())))
                reports->push_back({tally[p.a].ref, tally[p.b].ref, p.a, p.b, p.serialA, p.serialB});
        };
        if (pairs.empty()) return;
        // The pairs where this slot is the smaller lie side by side in the key-ordered list.
        auto it = std::lower_bound(pairs.begin(), pairs.end(), uint64_t{idx} << 32,
                                   [](const Pair& p, uint64_t key) { return p.Key() < key; });
        for (; it != pairs.end() && it->a == idx; ++it) end(*it);
        // The others are found through an index by the larger slot, built once per step on
        // the first departure that needs it: a bomb that clears a crowd costs one pass.
        if (!pairsByBValid) BuildPairsByB();
        if (idx + 1 >= pairsByBStart.size()) return;
        for (uint32_t k = pairsByBStart[idx]; k < pairsByBStart[idx + 1]; ++k) end(pairs[pairsByB[k]]);
    }

    void BuildPairsByB() {
        pairsByBValid = true;
        pairsByBStart.assign(track.size() + 1, 0);
        for (const Pair& p : pairs) ++pairsByBStart[p.b + 1];
        for (size_t i = 1; i < pairsByBStart.size(); ++i) pairsByBStart[i] += pairsByBStart[i - 1];
        pairsByB.resize(pairs.size());
        bucketFill.assign(pairsByBStart.begin(), pairsByBStart.end() - 1);
        for (uint32_t i = 0; i < pairs.size(); ++i) pairsByB[bucketFill[pairs[i].b]++] = i;
    }

    // Takes the collider out and returns the reports its pairs owe, appended to `reports`.
    void Detach(Collider2D* c, Array<ExitReport>* reports) {
        uint32_t idx = c->slot_;
        if (c->serial_ == 0 || idx >= track.size() || track[idx].collider != c) return;
        MarkChanged(idx);
        EndPairsOf(idx, reports);
        Delist(idx);
        track[idx] = Track{};
        track[idx].nextFree = freeHead;
        freeHead = idx;
        hot[idx] = Hot{};
        tally[idx] = Tally{};
        --inWorld;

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

    // Asks for what the sync of slot `idx` will read: the collider, its transform and object.
    void PrefetchTrack(uint32_t idx) const {
        const Track& t = track[idx];
        Prefetch(t.collider, sizeof(Collider2D) + 16);
        Prefetch(t.transform, sizeof(Transform));
        Prefetch(hot[idx].object, sizeof(GameObject));
    }

    // What a worker's share of the sync leaves to the calling thread: slots whose transform
    // cache is stale or whose object changed layer, and the layers whose trees went stale.
    struct SyncOut {
        std::vector<uint32_t> later;
        uint32_t staleLayers = 0;
    };

    // Brings every slot up to its collider and transform. A big world is shared among the
    // worker threads, which only read the colliders, transforms and objects and write their
    // own slots' records; the rest comes back to this thread.
    void SyncAll() {
        const auto n = static_cast<uint32_t>(track.size());
        if (n < kParallelSync) {
            SyncRange(0, n, nullptr);
            return;
        }
        WorkerPool& pool = engine.Service<WorkerPool>();
        // More parts than threads, so helpers that wake late still find work.
        const int parts = std::min<int>(4 * pool.concurrency(), static_cast<int>(n / (kParallelSync / 8)));
        if (syncOuts.size() < static_cast<size_t>(parts)) syncOuts.resize(static_cast<size_t>(parts));
        pool.Run(parts, [&](int part) {
            SyncOut& out = syncOuts[static_cast<size_t>(part)];
            out.later.clear();
            out.staleLayers = 0;
            const auto from = static_cast<uint32_t>(uint64_t{n} * static_cast<uint64_t>(part) / static_cast<uint64_t>(parts));
            const auto to = static_cast<uint32_t>(uint64_t{n} * static_cast<uint64_t>(part + 1) / static_cast<uint64_t>(parts));
            SyncRange(from, to, &out);
        });
        for (int part = 0; part < parts; ++part) {
            SyncOut& out = syncOuts[static_cast<size_t>(part)];
            for (int l = 0; l < PhysicsLayers::kCount; ++l)
                if (out.staleLayers & (1u << l)) layerSets[l].treeStale = true;
            for (uint32_t idx : out.later) SyncSlot(idx, nullptr);
        }
    }

    void SyncRange(uint32_t from, uint32_t to, SyncOut* out) {
        for (uint32_t idx = from; idx < to; ++idx) {
            if (idx + kAhead < to) PrefetchTrack(idx + static_cast<uint32_t>(kAhead));
            if (track[idx].collider) SyncSlot(idx, out);
        }
    }

    // One slot; `out` is set on a worker thread, which leaves what it may not do to the caller.
    void SyncSlot(uint32_t idx, SyncOut* out) {
        Track& t = track[idx];
        const Collider2D* c = t.collider;
        if (t.transform->poseVersion() != t.poseVersion || c->offset != t.offset || !(c->Shape() == t.shape)) {
            if (!Refresh(idx, false, out != nullptr)) {
                out->later.push_back(idx);
                return;
            }
            if (out)
                out->staleLayers |= 1u << t.layer;
            else
                layerSets[t.layer].treeStale = true;
        }
        int layer = hot[idx].object->layer();
        if (layer != t.layer) {
            if (out) {
                out->later.push_back(idx);
                return;
            }
            Delist(idx);
            t.layer = layer;
            Enlist(idx);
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
        auto t3 = std::chrono::steady_clock::now();
        dispatching = true;
        Dispatch();
        dispatching = false;
        auto t4 = std::chrono::steady_clock::now();
        auto ms = [](auto a, auto b) { return std::chrono::duration<float, std::milli>(b - a).count(); };
        profile.sync = ms(t0, t1);
        profile.pairs = ms(t1, t2);
        profile.merge = ms(t2, t3);
        profile.reports = ms(t3, t4);
    }

    // Every pair of layers in use that test each other, each once; a layer with itself only
    // when it does not ignore itself. The smaller side asks the other side's grid, or, when it
    // is only a handful (the hero), walks the other side's colliders. The grids are built
    // first; then the askers of all layer pairs are split into a few ranges, each searched and
    // sorted into its own list, on the worker threads when there are enough of them.
    void FindPairs() {
        stamp = static_cast<uint32_t>(steps);
        profile.candidates = 0;
        profile.touching = 0;
        profile.entered = 0;
        profile.exited = 0;
        searches.clear();
        size_t askers = 0;
        // The grid is built on this thread, the searches shared among the workers in a big
        // world: there the larger side asks a grid of the smaller one (a cheaper build for
        // more, shared, searches); on one thread the smaller side asks (fewer searches).
        const bool shareable = inWorld >= static_cast<int>(kParallelAskers) && engine.Service<WorkerPool>().concurrency() > 1;
        for (int la = 0; la < PhysicsLayers::kCount; ++la) {
            if (layerSets[la].members.empty()) continue;
            for (int lb = la; lb < PhysicsLayers::kCount; ++lb) {
                if (layerSets[lb].members.empty() || layers.Ignores(la, lb)) continue;
                const size_t na = layerSets[la].members.size(), nb = layerSets[lb].members.size();
                bool aAsks = na <= nb;
                if (shareable && std::min(na, nb) > kScanAskers) aAsks = !aAsks;
                LayerSet& asking = aAsks ? layerSets[la] : layerSets[lb];
                LayerSet& asked = aAsks ? layerSets[lb] : layerSets[la];
                const bool scan = la != lb && asking.members.size() <= kScanAskers;
                if (!scan) BuildGrid(asked);
                searches.push_back({&asking, &asked, la == lb, scan, askers});
                askers += asking.members.size();
            }
        }
        int parts = 1;
        WorkerPool* pool = nullptr;
        if (askers >= kParallelAskers) {
            pool = &engine.Service<WorkerPool>();
            parts = std::min<int>(4 * pool->concurrency(), static_cast<int>(askers / (kParallelAskers / 8)));
        }
        const bool shared = pool && parts > 1;
        ChooseRanges(shared ? static_cast<size_t>(2 * pool->concurrency()) : 1);
        // One more list for the deferred box tests.
        if (outputs.size() < static_cast<size_t>(parts) + 1) outputs.resize(static_cast<size_t>(parts) + 1);
        usedOutputs = static_cast<size_t>(parts);
        auto searchPart = [&](int part) {
            Output& out = outputs[static_cast<size_t>(part)];
            out.count = 0;
            out.candidates = 0;
            out.deferBoxes = shared;
            out.boxes.clear();
            const size_t from = askers * static_cast<size_t>(part) / static_cast<size_t>(parts);
            const size_t to = askers * static_cast<size_t>(part + 1) / static_cast<size_t>(parts);
            for (const Search& search : searches) {
                const size_t first = search.firstAsker, last = first + search.asking->members.size();
                for (size_t k = std::max(from, first); k < std::min(to, last); ++k) {
                    const uint32_t idx = search.asking->members[k - first];
                    if (search.scan)
                        ScanLayer(*search.asked, idx, out);
                    else
                        AskGrid(*search.asked, idx, search.sameLayer, out);
                }
            }
            GroupByRange(out);
        };
        if (shared)
            pool->Run(parts, searchPart);
        else
            searchPart(0);
        for (size_t i = 0; i < usedOutputs; ++i) profile.candidates += outputs[i].candidates;
        if (shared) {
            Output& late = outputs[usedOutputs];
            late.count = 0;
            for (size_t i = 0; i < usedOutputs; ++i) {
                for (uint64_t key : outputs[i].boxes) {
                    if (TouchExactly(static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key))) {
                        late.Room(1)[late.count] = key;
                        ++late.count;
                    }
                }
            }
            if (late.count > 0) {
                GroupByRange(late);
                ++usedOutputs;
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
        // The cell is the largest extent, unless that one is far over the mean: then a second
        // look leaves the oversized out.
        double sum = 0;
        float largest = 0;
        for (uint32_t idx : set.members) {
            const float e = Extent(geo[idx].bounds);
            sum += e;
            largest = std::max(largest, e);
        }
        const float cap = 4.0f * static_cast<float>(sum / static_cast<double>(n));
        float cell = largest;
        if (largest > cap) {
            cell = 0;
            for (uint32_t idx : set.members) {
                const float e = Extent(geo[idx].bounds);
                if (e <= cap) cell = std::max(cell, e);
            }
        }
        set.cell = std::max(cell, 1e-3f);
        const float inverse = 1.0f / set.cell;
        uint32_t buckets = 16;
        while (buckets < 2 * n) buckets <<= 1;
        set.bucketMask = buckets - 1;
        set.bucketStart.assign(buckets + 1, 0);
        set.oversize.clear();
        gridScratch.resize(n);
        scratchBucket.resize(n);
        size_t kept = 0;
        for (uint32_t idx : set.members) {
            const Geo& g = geo[idx];
            const b2AABB& b = g.bounds;
            if (largest > cap && Extent(b) > cap) {
                set.oversize.push_back({b, g.x, g.y, g.radius, 0, 0, idx});
                continue;
            }
            const int32_t cx = CellOf(0.5f * (b.lowerBound.x + b.upperBound.x), inverse);
            const int32_t cy = CellOf(0.5f * (b.lowerBound.y + b.upperBound.y), inverse);
            const uint32_t h = Bucket(cx, cy, set.bucketMask);
            gridScratch[kept] = GridItem{b, g.x, g.y, g.radius, cx, cy, idx};
            scratchBucket[kept] = h;
            ++set.bucketStart[h + 1];
            ++kept;
        }
        for (uint32_t h = 0; h < buckets; ++h) set.bucketStart[h + 1] += set.bucketStart[h];
        set.items.resize(kept);
        bucketFill.assign(set.bucketStart.begin(), set.bucketStart.end() - 1);
        for (size_t k = 0; k < kept; ++k) set.items[bucketFill[scratchBucket[k]]++] = gridScratch[k];
    }

    // One collider asking for its touching partners. For two circles the whole test is done
    // without a branch: a crowd's cells hold many colliders that are near but do not touch, so
    // the key is written always and kept only on a hit.
    struct Asker {
        uint32_t self;
        Geo g;
        bool sameLayer;
        uint64_t* out;  // room for every item that can be offered
        size_t n;
        Array<uint64_t>* boxes;  // set on worker threads: pairs with a box, to test later
        int candidates = 0;
    };

    // Where a search writes: this part's keys (the first `count`) and its candidate count;
    // then the same keys grouped by the range of the key space they fall in.
    struct Output {
        Array<uint64_t> keys;
        size_t count = 0;
        int candidates = 0;
        Array<uint32_t> rangeStart;  // keys of range q: byRange[rangeStart[q], rangeStart[q + 1])
        Array<uint64_t> byRange;
        Array<uint32_t> fill;
        // Box2D's overlap test keeps global counters, so on worker threads the candidates that
        // involve a box are only collected, and tested on the calling thread afterwards.
        bool deferBoxes = false;
        Array<uint64_t> boxes;
        // Room for `more` keys past the count; the buffer only grows.
        uint64_t* Room(size_t more) {
            const size_t room = count + more;
            if (keys.size() < room) keys.resize(std::max(room, 2 * keys.size()));
            return keys.data();
        }
    };
    // One slice of the key space (pairs whose smaller slot lies in [firstA, endA)), compared
    // with the last step by one part: this step's keys, sorted, against the last step's
    // pairs of the slice, written to the new pair list from `offset`.
    struct Range {
        uint32_t firstA = 0, endA = 0;
        size_t offset = 0, count = 0;  // in the new list
        size_t lastFrom = 0, lastTo = 0;  // the slice of the last step's list
        Array<uint64_t> keys, scratch;
        std::array<std::array<uint32_t, 256>, 8> radix{};
        Array<ExitReport> exits;
        Array<uint8_t> exitQuiet;  // by exit: nobody on either side listened to Exit when found
        StreamedArray<Call> calls;  // the reports of the range's pairs, in order
        int entered = 0, exited = 0;
    };
    // The askers of one pair of layers, numbered from `firstAsker` among all of the step's.
    struct Search {
        LayerSet* asking;
        LayerSet* asked;
        bool sameLayer;
        bool scan;
        size_t firstAsker;
    };

    void Consider(Asker& q, const GridItem& item, bool inCell) const {
        const b2AABB& box = q.g.bounds;
        bool meet = inCell & (item.bounds.lowerBound.x <= box.upperBound.x) & (item.bounds.lowerBound.y <= box.upperBound.y) &
                    (box.lowerBound.x <= item.bounds.upperBound.x) & (box.lowerBound.y <= item.bounds.upperBound.y) &
                    (!q.sameLayer | (item.slot > q.self));
        q.candidates += meet;
        const uint32_t lo = std::min(q.self, item.slot), hi = std::max(q.self, item.slot);
        q.out[q.n] = (uint64_t{lo} << 32) | hi;
        if ((q.g.radius >= 0) & (item.radius >= 0)) {
            // b2TestOverlap's own rule for two circles: the gap between the outlines is under
            // ten epsilon.
            float dx = item.x - q.g.x, dy = item.y - q.g.y;
            bool touch = std::sqrt(dx * dx + dy * dy) - (q.g.radius + item.radius) < 10.0f * b2_epsilon;
            q.n += meet & touch;
        } else if (meet) {
            if (q.boxes)
                q.boxes->push_back(q.out[q.n]);
            else if (TouchExactly(q.self, item.slot))
                ++q.n;
        }
    }

    bool TouchExactly(uint32_t a, uint32_t b) const {
        return b2TestOverlap(Geometry(a), 0, Geometry(b), 0, geo[a].Xf(), geo[b].Xf());
    }

    // Tests the collider in `self` against the grid's colliders whose bounds meet its own (in a
    // layer paired with itself, only those in later slots, so each pair is tested once).
    void AskGrid(const LayerSet& set, uint32_t self, bool sameLayer, Output& out) const {
        Asker q{self, geo[self], sameLayer, out.Room(set.items.size() + set.oversize.size()), out.count,
                out.deferBoxes ? &out.boxes : nullptr};
        const b2AABB box = q.g.bounds;
        for (const GridItem& item : set.oversize) Consider(q, item, true);
        // A hair over half a cell, so rounding at a cell edge never loses a neighbour.
        const float reach = set.cell * 0.5f * 1.001f;
        const float inverse = 1.0f / set.cell;
        const int32_t x0 = CellOf(box.lowerBound.x - reach, inverse), x1 = CellOf(box.upperBound.x + reach, inverse);
        const int32_t y0 = CellOf(box.lowerBound.y - reach, inverse), y1 = CellOf(box.upperBound.y + reach, inverse);
        if ((int64_t{x1} - x0 + 1) * (int64_t{y1} - y0 + 1) > static_cast<int64_t>(set.items.size())) {
            // An asker far larger than the grid's cells reads the whole grid once instead.
            for (const GridItem& item : set.items) Consider(q, item, true);
        } else {
            for (int32_t cy = y0; cy <= y1; ++cy) {
                for (int32_t cx = x0; cx <= x1; ++cx) {
                    uint32_t h = Bucket(cx, cy, set.bucketMask);
                    // Other cells share the bucket; each item is taken in its own cell only.
                    for (uint32_t i = set.bucketStart[h], end = set.bucketStart[h + 1]; i < end; ++i)
                        Consider(q, set.items[i], (set.items[i].cx == cx) & (set.items[i].cy == cy));
                }
            }
        }
        out.count = q.n;
        out.candidates += q.candidates;
    }

    // Tests the collider in `self` against every collider of another layer.
    void ScanLayer(const LayerSet& set, uint32_t self, Output& out) const {
        Asker q{self, geo[self], false, out.Room(set.members.size()), out.count, out.deferBoxes ? &out.boxes : nullptr};
        for (uint32_t idx : set.members) {
            const Geo& g = geo[idx];
            Consider(q, GridItem{g.bounds, g.x, g.y, g.radius, 0, 0, idx}, true);
        }
        out.count = q.n;
        out.candidates += q.candidates;
    }

    static float Extent(const b2AABB& b) {
        return std::max(b.upperBound.x - b.lowerBound.x, b.upperBound.y - b.lowerBound.y);
    }
    // The cell of a coordinate, given the inverse of the cell side; clamped far inside int32,
    // so no conversion overflows.
    static int32_t CellOf(float v, float inverseCell) {
        return static_cast<int32_t>(std::clamp(std::floor(v * inverseCell), -1.0e9f, 1.0e9f));
    }
    static uint32_t Bucket(int32_t cx, int32_t cy, uint32_t mask) {
        uint32_t h = static_cast<uint32_t>(cx) * 0x9E3779B1u ^ static_cast<uint32_t>(cy) * 0x85EBCA77u;
        return (h ^ (h >> 15)) & mask;
    }

    // Splits the key space into `count` ranges by the smaller slot, at quantiles of the last
    // step's pairs (so each range gets about as many pairs), evenly over the slots at first.
    void ChooseRanges(size_t count) {
        if (ranges.size() < count) ranges.resize(count);
        usedRanges = count;
        const auto slots = static_cast<uint32_t>(track.size());
        for (size_t q = 0; q < count; ++q) {
            uint32_t first;
            if (q == 0)
                first = 0;
            else if (pairs.size() >= 16 * count)
                first = std::max(ranges[q - 1].firstA, pairs[pairs.size() * q / count].a);
            else
                first = static_cast<uint32_t>(uint64_t{slots} * q / count);
            ranges[q].firstA = first;
            if (q > 0) ranges[q - 1].endA = first;
        }
        ranges[count - 1].endA = UINT32_MAX;
        rangeOfSlot.resize(slots);
        for (size_t q = 0; q < count; ++q)
            for (uint32_t a = ranges[q].firstA; a < std::min(ranges[q].endA, slots); ++a) rangeOfSlot[a] = static_cast<uint16_t>(q);
    }

    // Puts the part's keys into the order of the ranges (one counting pass).
    void GroupByRange(Output& out) const {
        Array<uint32_t>& fill = out.fill;
        out.rangeStart.assign(usedRanges + 1, 0);
        for (size_t k = 0; k < out.count; ++k) ++out.rangeStart[rangeOfSlot[out.keys[k] >> 32] + 1u];
        for (size_t q = 0; q < usedRanges; ++q) out.rangeStart[q + 1] += out.rangeStart[q];
        out.byRange.resize(out.count);
        fill.assign(out.rangeStart.begin(), out.rangeStart.end() - 1);
        for (size_t k = 0; k < out.count; ++k) out.byRange[fill[rangeOfSlot[out.keys[k] >> 32]]++] = out.keys[k];
    }

    // This step's pairs, put in slot order, against the last step's (kept in that order): per
    // range, one merge of two sorted lists finds the new, the lasting and the lost pairs
    // without a lookup per pair, the ranges side by side on the worker threads in a big world.
    // Slot order is mostly creation and so memory order, which the callbacks then walk far
    // more cache-friendly than the order pairs happened to be found in. The reports are
    // snapshots, checked again as they go out.
    void Collect() {
        size_t total = 0;
        for (size_t q = 0; q < usedRanges; ++q) {
            Range& r = ranges[q];
            r.count = 0;
            for (size_t i = 0; i < usedOutputs; ++i) r.count += outputs[i].rangeStart[q + 1] - outputs[i].rangeStart[q];
            r.offset = total;
            total += r.count;
            auto bound = [&](uint32_t a) {
                return static_cast<size_t>(std::lower_bound(pairs.begin(), pairs.end(), uint64_t{a} << 32,
                                                            [](const Pair& p, uint64_t key) { return p.Key() < key; }) -
                                           pairs.begin());
            };
            r.lastFrom = q == 0 ? 0 : ranges[q - 1].lastTo;
            r.lastTo = q + 1 == usedRanges ? pairs.size() : bound(r.endA);
        }
        merged.resize(total);
        profile.touching = static_cast<int>(total);
        if (usedRanges > 1) {
            engine.Service<WorkerPool>().Run(static_cast<int>(usedRanges), [&](int q) { MergeRange(static_cast<size_t>(q)); });
        } else {
            MergeRange(0);
        }
        for (size_t q = 0; q < usedRanges; ++q) {
            Range& r = ranges[q];
            profile.entered += r.entered;
            profile.exited += r.exited;
            exits.insert(exits.end(), r.exits.begin(), r.exits.end());
            exitQuiet.insert(exitQuiet.end(), r.exitQuiet.begin(), r.exitQuiet.end());
        }
        pairs.swap(merged);
        announcedBelow = 0;
        livePairs = pairs.size();
        pairsByBValid = false;
    }

    void MergeRange(size_t q) {
        Range& r = ranges[q];
        r.keys.resize(r.count);
        size_t n = 0;
        for (size_t i = 0; i < usedOutputs; ++i) {
            const Output& out = outputs[i];
            std::copy(out.byRange.begin() + out.rangeStart[q], out.byRange.begin() + out.rangeStart[q + 1], r.keys.begin() + static_cast<std::ptrdiff_t>(n));
            n += out.rangeStart[q + 1] - out.rangeStart[q];
        }
        SortKeys(r);
        r.exits.clear();
        r.exitQuiet.clear();
        r.calls.clear();
        r.calls.streaming = usedRanges > 1;
        r.entered = 0;
        r.exited = 0;
        Pair* out = merged.data() + r.offset;
        size_t i = r.lastFrom, j = 0;
        const size_t np = r.lastTo, nf = r.count;
        const uint64_t* found = r.keys.data();
        while (i < np || j < nf) {
            if (i < np && pairs[i].dead) {
                ++i;
                continue;
            }
            uint64_t lastKey = i < np ? pairs[i].Key() : UINT64_MAX;
            uint64_t nowKey = j < nf ? found[j] : UINT64_MAX;
            if (i < np && lastKey == nowKey) {
                *out = pairs[i];
                out->announced = Announced(i) ? 1 : 0;
                ++i;
                PlanCalls(*out, static_cast<uint32_t>(out - merged.data()), r.calls);
                ++out;
                ++j;
            } else if (j < nf && (i == np || nowKey < lastKey)) {
                auto a = static_cast<uint32_t>(nowKey >> 32), b = static_cast<uint32_t>(nowKey);
                *out = {a, b, tally[a].serial, tally[b].serial, 0, 0};
                PlanCalls(*out, static_cast<uint32_t>(out - merged.data()), r.calls);
                ++out;
                ++r.entered;
                ++j;
            } else {
                const Pair& p = pairs[i];
                const bool announced = Announced(i++);
                ++r.exited;
                if (announced) {
                    r.exits.push_back({tally[p.a].ref, tally[p.b].ref, p.a, p.b, p.serialA, p.serialB});
                    r.exitQuiet.push_back(DeafToExit(p.a, p.serialA) && DeafToExit(p.b, p.serialB));
                }
            }
        }
        r.calls.Publish();
    }

    // The records of the pair's reports, in the order `DispatchPair` would make them with the
    // listener lists as they are now. Reads only the slots' records, so it runs on any thread.
    void PlanCalls(const Pair& p, uint32_t index, StreamedArray<Call>& calls) const {
        if (!StillPaired(p)) return;  // cannot happen between steps; skipped as the reports would
        const Hot& ha = hot[p.a];
        const Hot& hb = hot[p.b];
        if (ha.listenStale || hb.listenStale || ha.listenerCount == kManyListeners || hb.listenerCount == kManyListeners) {
            calls.push_back({nullptr, nullptr, index, static_cast<uint8_t>(Kind::Stay), 0, 1});
            return;
        }
        const size_t before = calls.size();
        auto side = [&](const Hot& self, const Hot& other, uint8_t sideNo, Kind kind) {
            const uint32_t bit = CallBit(kind);
            if ((self.anyCalls & bit) == 0) return;
            for (int i = 0; i < self.listenerCount; ++i) {
                if ((self.listenerCalls[i] & bit) == 0) continue;
                calls.push_back({self.listeners[i], other.collider, index, static_cast<uint8_t>(kind), sideNo, 0});
            }
        };
        if (!p.announced) {
            side(ha, hb, 0, Kind::Enter);
            side(hb, ha, 1, Kind::Enter);
        }
        side(ha, hb, 0, Kind::Stay);
        side(hb, ha, 1, Kind::Stay);
        if (calls.size() == before) calls.push_back({nullptr, nullptr, index, static_cast<uint8_t>(Kind::Stay), 0, 0});
    }

    // True when the slot is in the world, its listener list is current, and nothing on it
    // listens to Exit.
    bool DeafToExit(uint32_t slot, uint32_t serial) const {
        return InWorld(slot, serial) && !hot[slot].listenStale && (hot[slot].anyCalls & kCallsTriggerExit) == 0;
    }

    // A radix sort of the range's keys, skipping the bytes all keys share (the high bytes of
    // small slot numbers).
    static void SortKeys(Range& r) {
        uint64_t* keys = r.keys.data();
        const size_t n = r.count;
        if (n < 256) {
            std::sort(keys, keys + n);
            return;
        }
        for (auto& c : r.radix) c.fill(0);
        for (size_t k = 0; k < n; ++k)
            for (int d = 0; d < 8; ++d) ++r.radix[d][(keys[k] >> (8 * d)) & 0xFF];
        if (r.scratch.size() < n) r.scratch.resize(n);
        uint64_t* src = keys;
        uint64_t* dst = r.scratch.data();
        for (int d = 0; d < 8; ++d) {
            auto& counts = r.radix[d];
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

    bool StillPaired(const Pair& p) const { return tally[p.a].serial == p.serialA && tally[p.b].serial == p.serialB; }

    // Pair by pair in slot order: a new pair gets Enter and then Stay (so a pair that touches
    // for n steps gets n Stays), a lasting pair Stay; then Exit for each lost pair. Both sides
    // hear each report before the next one goes out. Callbacks that remove a collider only mark
    // its pairs dead, so the list can be walked in place; it does not grow before the next
    // step.
    //
    // The calls were worked out with the pairs (`PlanCalls`), so this thread mostly just makes
    // them, asking for the memory of the calls a few records ahead. A callback that takes a
    // collider out or changes an object's listeners marks the slot (`MarkChanged`); from then on
    // a pair with a marked slot is reported as `DispatchPair` works it out at that moment, and
    // a pair marked by one of its own calls is finished that way from after that call. So the
    // reports are exactly those of walking the pairs one by one.
    void Dispatch() {
        ++dispatchNo;
        anyChanged = false;
        for (size_t q = 0; q < usedRanges; ++q) {
            const StreamedArray<Call>& calls = ranges[q].calls;
            const size_t n = calls.size();
            uint32_t finished = UINT32_MAX;  // a pair already reported in full
            for (size_t k = 0; k < n; ++k) {
                // The records come from memory (see StreamedArray); asked for well ahead.
                if (k + 4 * kCallAhead < n) Prefetch(&calls[k + 4 * kCallAhead]);
                if (k + kCallAhead < n) {
                    const Call& ahead = calls[k + kCallAhead];
                    Prefetch(ahead.listener);
                    Prefetch(ahead.other);
                }
                if (k + kCallAhead / 2 < n) {
                    // The handler looks at the other side's object (tag, parent).
                    if (const Collider2D* o = calls[k + kCallAhead / 2].other) Prefetch(o->gameObject(), kObjectHead);
                }
                // Each run of 8 records read is dropped (they span whole lines: the buffer
                // starts on one).
                static_assert(8 * sizeof(Call) % 64 == 0);
                if (k % 8 == 0 && k > 0 && calls.streaming) EvictLines(calls.data() + (k - 8), 8 * sizeof(Call));
                const Call& c = calls[k];
                if (c.pair == finished) continue;
                if (c.slow || (anyChanged && PairChanged(c.pair))) {
                    DispatchPair(c.pair);
                    finished = c.pair;
                    continue;
                }
                announcedBelow = c.pair + 1;
                if (!c.listener) continue;
                if (c.kind == static_cast<uint8_t>(Kind::Enter))
                    c.listener->OnTriggerEnter2D(c.other);
                else
                    c.listener->OnTriggerStay2D(c.other);
                if (anyChanged && PairChanged(c.pair)) {
                    FinishPair(c);
                    finished = c.pair;
                }
            }
        }
        announcedBelow = pairs.size();  // every live pair has been reached
        for (size_t i = 0; i < exits.size(); ++i) {
            ExitReport r = exits[i];
            if (exitQuiet[i] && !(anyChanged && (SlotChanged(r.slotA) || SlotChanged(r.slotB)))) continue;
            SendExit(r);
        }
        exits.clear();
        exitQuiet.clear();
    }

    // Enter has gone out for the pair (or is going out): it lasts from an earlier step, or the
    // reports have reached it. Kept as a mark in the walk rather than in the pair, so that
    // the reports write nothing into the list the worker threads wrote.
    bool Announced(size_t i) const { return pairs[i].announced != 0 || i < announcedBelow; }

    // The reports of one pair, worked out as they go.
    void DispatchPair(uint32_t i) {
        Pair p = pairs[i];  // a copy: the reports may mark it
        if (p.dead || !StillPaired(p)) return;
        const bool fresh = !Announced(i);
        announcedBelow = std::max<size_t>(announcedBelow, i + 1);
        if (fresh && !SendPair(p, Kind::Enter)) return;
        SendPair(p, Kind::Stay);
    }

    // The rest of a pair's reports after the call of `c`, which changed one of its slots.
    void FinishPair(const Call& c) {
        const Pair p = pairs[c.pair];
        if (!StillPaired(p)) return;  // the call ended the pair
        const Kind kind = static_cast<Kind>(c.kind);
        const bool onA = c.side == 0;
        if (!Send(p, onA ? p.a : p.b, onA ? p.serialA : p.serialB, onA ? p.b : p.a, kind, c.listener)) return;
        if (onA && !Send(p, p.b, p.serialB, p.a, kind)) return;
        if (kind == Kind::Enter) SendPair(p, Kind::Stay);
    }

    // A callback took the slot's collider out or changed its object's listeners: the records
    // of the slot's pairs no longer hold.
    void MarkChanged(uint32_t slot) {
        if (!dispatching) return;
        if (slot >= changedIn.size()) changedIn.resize(std::max<size_t>(slot + 1, track.size()), 0);
        changedIn[slot] = dispatchNo;
        anyChanged = true;
    }
    bool SlotChanged(uint32_t slot) const { return slot < changedIn.size() && changedIn[slot] == dispatchNo; }
    bool PairChanged(uint32_t i) const { return SlotChanged(pairs[i].a) || SlotChanged(pairs[i].b); }

    void ListenersChanged(Collider2D* c) {
        if (c->serial_ != 0 && c->slot_ < hot.size() && hot[c->slot_].collider == c) {
            hot[c->slot_].listenStale = true;
            MarkChanged(c->slot_);
        }
    }

    // Reads which active, enabled components of the slot's object listen to contacts; none
    // while the object is inactive (it is on its way out of the world).
    void ReadListeners(uint32_t idx) {
        Hot& h = hot[idx];
        h.listenStale = false;
        h.listenerCount = 0;
        h.anyCalls = 0;
        if (!h.object->activeInHierarchy()) return;
        uint8_t n = 0;
        uint8_t any = 0;
        for (const auto& comp : h.object->components()) {
            const uint32_t calls = comp->GetType().callbacks & kTriggerCalls;
            if (calls == 0 || !comp->enabled()) continue;
            if (n == kListeners) {
                n = kManyListeners;
                any = kTriggerCalls;
                break;
            }
            h.listeners[n] = comp.get();
            h.listenerCalls[n] = static_cast<uint8_t>(calls);
            any |= static_cast<uint8_t>(calls);
            ++n;
        }
        h.listenerCount = n;
        h.anyCalls = any;
    }

    // Calls `call(component)` for each component of `go` that overrides the callback of `kind`
    // and is to hear it, in component order, until `call` returns false (then false). While
    // the slot still holds `serial` its listener list answers; once a callback changed the
    // object (or took the collider out), the component list itself is walked from the
    // component after the one just called, each asked `accept`.
    //
    // With `after` set, the calls up to and including that component were made already: the
    // list goes on after it while it still holds, else the component list does.
    template <class Accept, class Fn>
    bool ForListeners(uint32_t slot, uint32_t serial, GameObject* go, Kind kind, Accept&& accept, Fn&& call,
                      const Component* after = nullptr) {
        const uint32_t bit = CallBit(kind);
        size_t from = 0;
        const bool current = slot != kNoSlot && slot < tally.size() && tally[slot].serial == serial;
        if (after && !(current && !hot[slot].listenStale && hot[slot].listenerCount != kManyListeners)) {
            from = IndexAfter(go, after);
        } else if (current) {
            if (hot[slot].listenStale) ReadListeners(slot);
            const Hot& h = hot[slot];
            if ((h.anyCalls & bit) == 0) return true;
            if (h.listenerCount != kManyListeners) {
                // By index, not through `h`: callbacks may add colliders, which can move the
                // records; while the slot is unchanged and not stale, so is its list.
                const int n = h.listenerCount;
                int i = 0;
                if (after) {
                    while (i < n && h.listeners[i] != after) ++i;
                    ++i;
                }
                Component* last = nullptr;
                for (; i < n; ++i) {
                    if ((hot[slot].listenerCalls[i] & bit) == 0) continue;
                    last = hot[slot].listeners[i];
                    if (!call(last)) return false;
                    if (tally[slot].serial != serial || hot[slot].listenStale) break;
                }
                if (i >= n) return true;
                from = IndexAfter(go, last);
            }
        }
        for (size_t i = from; i < go->components().size(); ++i) {
            Component* comp = go->components()[i].get();
            if ((comp->GetType().callbacks & bit) == 0 || !accept(comp)) continue;
            if (!call(comp)) return false;
        }
        return true;
    }

    // Where to go on after `comp` in the object's component list; past the end when `comp` is
    // gone (its own callback removed it).
    static size_t IndexAfter(const GameObject* go, const Component* comp) {
        const auto& comps = go->components();
        for (size_t i = 0; i < comps.size(); ++i)
            if (comps[i].get() == comp) return i + 1;
        return comps.size();
    }

    // Both sides; false once a callback has ended the pair.
    bool SendPair(const Pair& p, Kind kind) {
        return Send(p, p.a, p.serialA, p.b, kind) && Send(p, p.b, p.serialB, p.a, kind);
    }

    // Calls every active, enabled listening component of the `self` slot's object; false once
    // a callback has ended the pair (left or destroyed either collider), after which nothing
    // more is sent.
    bool Send(const Pair& p, uint32_t self, uint32_t selfSerial, uint32_t other, Kind kind, const Component* after = nullptr) {
        GameObject* go = hot[self].object;
        Collider2D* otherCollider = hot[other].collider;
        return ForListeners(
            self, selfSerial, go, kind, [go](const Component* comp) { return comp->enabled() && go->activeInHierarchy(); },
            [&](Component* comp) {
                if (kind == Kind::Enter)
                    comp->OnTriggerEnter2D(otherCollider);
                else
                    comp->OnTriggerStay2D(otherCollider);
                return StillPaired(p);
            },
            after);
    }

    void SendExit(const ExitReport& r) {
        if (!SendExitTo(r.a, r.slotA, r.serialA, r.b, r.slotB, r.serialB)) return;
        SendExitTo(r.b, r.slotB, r.serialB, r.a, r.slotA, r.serialA);
    }

    bool InWorld(uint32_t slot, uint32_t serial) const { return slot < tally.size() && tally[slot].serial == serial && serial != 0; }

    // A collider that has left the world (before or during this report) hears its own
    // departure: its object may be going inactive or being destroyed, so its enabled components
    // hear the Exit even though the object no longer counts as active. Both objects still exist
    // whenever a callback is made.
    bool SendExitTo(const Ref<Collider2D>& selfRef, uint32_t selfSlot, uint32_t selfSerial, const Ref<Collider2D>& otherRef,
                    uint32_t otherSlot, uint32_t otherSerial) {
        if (InWorld(selfSlot, selfSerial) && InWorld(otherSlot, otherSerial)) {
            // Both alive; a side nobody on which listens to Exit is done without a look at it.
            if (hot[selfSlot].listenStale) ReadListeners(selfSlot);
            if ((hot[selfSlot].anyCalls & kCallsTriggerExit) == 0) return true;
        }
        Collider2D* self = selfRef.Get();
        Collider2D* other = otherRef.Get();
        if (!self || !other) return false;
        GameObject* go = self->gameObject();
        return ForListeners(
            self->inWorld() ? self->slot_ : kNoSlot, self->serial_, go, Kind::Exit,
            [self](const Component* comp) { return self->inWorld() ? comp->isActiveAndEnabled() : comp->enabled(); },
            [&](Component* comp) {
                comp->OnTriggerExit2D(other);
                return selfRef.Get() != nullptr && otherRef.Get() != nullptr;
            });
    }

    // ---- queries ----

    struct CircleQuery {
        Impl* impl;
        const b2DynamicTree* tree;
        const b2CircleShape* circle;
        b2Transform xf;
        std::vector<Collider2D*>* results;
        bool QueryCallback(int32_t proxy) {
            const auto idx = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(tree->GetUserData(proxy)));
            if (b2TestOverlap(circle, 0, impl->Geometry(idx), 0, xf, impl->geo[idx].Xf()))
                results->push_back(impl->track[idx].collider);
            return true;
        }
    };

    // The trees follow the colliders only when a query needs them: the steps do not use them,
    // and a crowd that moves every step would otherwise pay for re-insertions nobody reads.
    void RefreshTree(LayerSet& set) {
        if (!set.treeStale) return;
        set.treeStale = false;
        for (uint32_t idx : set.members) set.tree.MoveProxy(cold[idx].proxy, geo[idx].bounds, b2Vec2(0, 0));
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

    // Records by slot; freed slots are reused.
    Array<Track> track;
    Array<Geo> geo;
    Array<Cold> cold;
    Array<Hot> hot;
    Array<Tally> tally;
    uint32_t freeHead = kNoSlot;
    uint32_t lastSerial = 0;
    int inWorld = 0;

    Array<Pair> pairs;       // the last step's touching pairs in key order; some may be dead
    Array<Pair> merged;      // the next list, built by Collect
    size_t livePairs = 0;
    // Pair indices by their larger slot: those of slot s are [pairsByBStart[s], ...[s + 1]).
    Array<uint32_t> pairsByBStart, pairsByB;
    bool pairsByBValid = false;
    std::vector<Search> searches;
    std::vector<SyncOut> syncOuts;  // one per part of the sync
    std::vector<Output> outputs;   // one per part of the search
    size_t usedOutputs = 1;
    std::vector<Range> ranges;     // the slices of the comparison with the last step
    size_t usedRanges = 1;
    Array<uint16_t> rangeOfSlot;
    Array<GridItem> gridScratch;
    Array<uint32_t> bucketFill;
    Array<uint32_t> scratchBucket;  // the bucket of each gridScratch item
    Array<ExitReport> exits, leaveReports;
    Array<uint8_t> exitQuiet;    // by exit, from the ranges
    Array<uint32_t> changedIn;   // by slot: the reports during which it last changed
    uint32_t dispatchNo = 0;
    size_t announcedBelow = 0;   // the pairs before this one have been reached by the reports
    bool anyChanged = false;     // some slot changed during these reports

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
int PhysicsWorld::colliderCount() const { return impl_->inWorld; }
int PhysicsWorld::touchingPairCount() const { return static_cast<int>(impl_->livePairs); }
int PhysicsWorld::candidatePairCount() const { return impl_->profile.candidates; }
const PhysicsStepProfile& PhysicsWorld::lastStepProfile() const { return impl_->profile; }

void PhysicsWorld::Add(Collider2D* collider) { impl_->Add(collider); }
void PhysicsWorld::Remove(Collider2D* collider) { impl_->Remove(collider); }
void PhysicsWorld::Forget(Collider2D* collider) { impl_->Detach(collider, nullptr); }
void PhysicsWorld::ListenersChanged(Collider2D* collider) { impl_->ListenersChanged(collider); }

}  // namespace engine
