#pragma once
// The records the trigger step's stages share (internal to engine/physics). Each stage has its
// own small header and file and works on one TriggerRecords:
//   PoseSync      colliders' poses, shapes and layers into the slots      (PoseSync.h)
//   PairFinding   this step's touching pairs, by grids and exact tests     (PairFinding.h)
//   PairMerge     those against the last step's: new, lasting, lost pairs (PairMerge.h)
//   Dispatch      the Enter/Stay/Exit calls, and what a departure owes     (ContactDispatch.h)
//   Queries       overlap queries through the layers' trees               (TriggerQueries.h)
// PhysicsWorld.cpp runs them in that order and gives colliders their slots. Box2D (its trees,
// shapes and overlap test) is seen only here and in those files.

#include "engine/core/Engine.h"
#include "engine/core/ObjectHeap.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Transform;

namespace trigger {

constexpr uint32_t kNoSlot = UINT32_MAX;
// Contact listeners kept per collider; an object with more is walked component by component.
constexpr int kListeners = 3;
constexpr uint8_t kManyListeners = 0xFF;

enum class Kind { Enter, Stay, Exit };

// The records are walked in full at every step: they live in the object heap's huge-page
// blocks.
template <class T>
using Array = std::vector<T, HeapAllocator<T>>;

// What the sync reads and compares for one collider, by slot; `collider` is null while the slot
// is free. One cache line each.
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

// Where a collider is, as the pair finding and the queries read it, by slot: tight bounds, the
// centre and, for a circle, the scaled radius (the angle matters only to boxes).
struct Geo {
    b2AABB bounds;
    float x = 0, y = 0;
    float radius = 0;  // circle; -1 for a box
    float sin = 0, cos = 1;
    // A box's polygon half extents (inside Box2D's skin of b2_polygonRadius), so that a box can
    // meet a circle without the general distance routine.
    float hx = 0, hy = 0;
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

// A collider in a layer's grid: its bounds, the cell of its centre, and for a circle its centre
// and radius (radius < 0 for a box), so that a search reads nothing else.
struct GridItem {
    b2AABB bounds;
    float x, y, radius;
    int32_t cx, cy;
    uint32_t slot;
};

// What the reports read of a slot, by slot, in 48 bytes: the collider and its object, and the
// object's active, enabled components that listen to contacts, read again after the object tells
// its collider that something changed (OnObjectChanged). A report then calls those components
// directly, and one that nobody on a side listens to costs that side nothing, without a look at
// the object or its components.
struct Hot {
    Collider2D* collider = nullptr;
    GameObject* object = nullptr;
    bool listenStale = true;                 // the list below must be read again
    uint8_t listenerCount = 0;               // or kManyListeners: walk the object's components
    uint8_t anyCalls = 0;                    // kCallsTrigger* bits any listener has (all when many)
    uint8_t listenerCalls[kListeners] = {};  // kCallsTrigger* bits of each listener
    Component* listeners[kListeners] = {};
};

// Read for every pair the step finds and every report, so kept apart in a small array that stays
// in the cache: by slot.
struct Tally {
    uint32_t serial = 0;  // the collider's serial while it is here, 0 when free
    Ref<Collider2D> ref;  // for Exit reports, made once rather than per report
};

// A touching pair, by slot, with the serials that tell a later collider in the same slot apart.
// Only the sides that heard Enter (see `AnnouncedSides`) get Exit. A pair whose collider left
// between steps stays in the list, `dead`, until the next step.
struct Pair {
    uint32_t a, b;  // a < b
    uint32_t serialA, serialB;
    // The sides that heard Enter in an earlier step (bit 0: a, bit 1: b; 3 for a pair that
    // lasts). Bit 2 marks a pair whose Enter an exception cut short in this step's reports: then
    // bits 0 and 1 say which sides it reached, and the next step sends Enter to the others.
    uint32_t announced;
    uint32_t dead;
    // Each side's contact memo (Physics2D::ContactMemo): 0 when the pair begins, kept while it
    // lasts.
    uint32_t memoA = 0, memoB = 0;
    uint64_t Key() const { return (uint64_t{a} << 32) | b; }
};

// An Exit that is owed. It holds weak references: by the time it is sent, callbacks may have
// destroyed either side, and a dead collider must not be handed to anyone. While a side's slot
// still holds the same serial it is alive and in the world. `owed` says which sides have still
// to hear it (bit 0: a, bit 1: b); a side that leaves the world while it is owed hears it then,
// from its own departure, while both objects still exist.
struct ExitReport {
    Ref<Collider2D> a, b;
    uint32_t slotA = kNoSlot, slotB = kNoSlot;
    uint32_t serialA = 0, serialB = 0;
    uint8_t owed = 3;
    uint8_t quiet = 0;  // when found, nobody on either side listened to Exit
};

// The colliders of one layer. The pair finding rebuilds the grid at each step it asks the layer;
// the tree serves the queries and is brought up to date only when one comes.
struct LayerSet {
    b2DynamicTree tree;
    bool treeStale = false;   // some member moved since the tree last saw it
    Array<uint32_t> members;  // slots on this layer
    uint32_t gridStamp = 0;   // the step the grid was built for
    float cell = 1;           // cell side: the largest extent among the grid's items
    uint32_t bucketMask = 0;
    Array<uint32_t> bucketStart;  // items of bucket h: [bucketStart[h], bucketStart[h+1])
    Array<GridItem> items;        // by bucket
    Array<GridItem> oversize;     // far larger than the rest: tested against everyone
};

// What a worker's share of the sync leaves to the calling thread: slots whose transform cache is
// stale or whose object changed layer, and the layers whose trees went stale.
struct SyncOut {
    std::vector<uint32_t> later;
    uint32_t staleLayers = 0;
};

// Where one part of the search writes: its keys (the first `count`) and its candidate count; then
// the same keys grouped by the range of the key space they fall in (see PairMerge.h).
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

// One slice of the key space (pairs whose smaller slot lies in [firstA, endA)), compared with the
// last step by one part: this step's keys, sorted, against the last step's pairs of the slice,
// written to the new pair list from `offset`.
struct Range {
    uint32_t firstA = 0, endA = 0;
    size_t offset = 0, count = 0;     // in the new list
    size_t lastFrom = 0, lastTo = 0;  // the slice of the last step's list
    Array<uint64_t> keys, scratch;
    std::array<std::array<uint32_t, 256>, 8> radix{};
    Array<ExitReport> exits;
    int entered = 0, exited = 0;
    size_t quietExits = 0;  // of `exits`
};

// The askers of one pair of layers, numbered from `firstAsker` among all of the step's.
struct Search {
    LayerSet* asking;
    LayerSet* asked;
    bool sameLayer;
    bool scan;
    size_t firstAsker;
};

// Everything the stages share: the slots' records, the pair lists, and each stage's scratch.
struct TriggerRecords {
    explicit TriggerRecords(Engine& engine) : engine(engine) {}

    Engine& engine;
    PhysicsLayers layers;
    bool scanAllPairs = false;  // no grids: every asker walks the other layer (a baseline)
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

    Array<Pair> pairs;   // the last step's touching pairs in key order; some may be dead
    Array<Pair> merged;  // the next list, built by the merge
    size_t livePairs = 0;
    // Pair indices by their larger slot: those of slot s are [pairsByBStart[s], ...[s + 1]).
    Array<uint32_t> pairsByBStart, pairsByB;
    bool pairsByBValid = false;

    // Scratch of the stages, kept from step to step so that a step allocates nothing.
    std::vector<Search> searches;
    std::vector<SyncOut> syncOuts;  // one per part of the sync
    std::vector<Output> outputs;    // one per part of the search
    size_t usedOutputs = 1;
    std::vector<Range> ranges;  // the slices of the comparison with the last step
    size_t usedRanges = 1;
    Array<uint16_t> rangeOfSlot;
    Array<GridItem> gridScratch;
    Array<uint32_t> bucketFill;
    Array<uint32_t> scratchBucket;  // the bucket of each gridScratch item

    // Exits owed: the step's lost pairs (sent after its Enter and Stay reports), and a stack of
    // those that departures owe, shared by nested departures (each sends only its own part).
    Array<ExitReport> exits;
    Array<ExitReport> leaveReports;
    size_t quietExits = 0;  // the step's exits marked quiet by the merge
    // The step's exits by slot (both sides), built on the first departure that needs it.
    Array<uint32_t> exitsBySlotStart, exitsBySlot;
    bool exitsBySlotValid = false;
    size_t announcedBelow = 0;  // the pairs before this one have been reached by the reports
    // The new pair whose Enter is going out, and which of its sides (bit 0: a, bit 1: b) the
    // Enter has reached: a departure from inside side a's Enter owes side b no Exit.
    size_t enteringPair = SIZE_MAX;
    uint8_t enteringSides = 0;

    PhysicsStepProfile profile;
    int steps = 0;
    uint32_t stamp = 0;
    bool dispatching = false;
    bool listenersChanged = false;  // some object's listeners changed since the merge

    bool IsBox(uint32_t idx) const { return geo[idx].radius < 0; }
    const b2Shape* Geometry(uint32_t idx) const {
        return IsBox(idx) ? static_cast<const b2Shape*>(&cold[idx].box) : &cold[idx].circle;
    }
    bool InWorld(uint32_t slot, uint32_t serial) const {
        return slot < tally.size() && tally[slot].serial == serial && serial != 0;
    }
    // In the world, its listener list current, and nothing on it listening to Exit.
    bool DeafToExit(uint32_t slot, uint32_t serial) const {
        return InWorld(slot, serial) && !hot[slot].listenStale &&
               (hot[slot].anyCalls & kCallsTriggerExit) == 0;
    }
    bool StillPaired(const Pair& p) const {
        return tally[p.a].serial == p.serialA && tally[p.b].serial == p.serialB;
    }
    // The sides that have heard Enter (bit 0: a, bit 1: b), and so are owed an Exit: both for a
    // pair that lasts from an earlier step or that the reports have reached. Kept as a mark in
    // the walk rather than in the pair, so that the reports write nothing into the list the
    // worker threads wrote (but for an Enter an exception cut short).
    uint32_t AnnouncedSides(size_t i) const {
        const uint32_t mark = pairs[i].announced;
        if (mark & kEnterCut) return mark & 3u;
        return i < announcedBelow ? 3u : mark & 3u;
    }
    static constexpr uint32_t kEnterCut = 4;

    // A collider's place in the world, which only the world's own code reads.
    static uint32_t SlotOf(const Collider2D* c) { return c->slot_; }
    static uint32_t SerialOf(const Collider2D* c) { return c->serial_; }
};

}  // namespace trigger
}  // namespace engine
