#include "engine/physics/step/PairFinding.h"

#include "engine/core/WorkerPool.h"
#include "engine/physics/step/PairMerge.h"

#include <cmath>

namespace engine::trigger {
namespace {

// Asking sets this small walk the other layer's colliders instead of having a grid built.
constexpr size_t kScanAskers = 4;
// Steps with fewer askers than this search on the calling thread alone.
constexpr size_t kParallelAskers = 512;

float Extent(const b2AABB& b) {
    return std::max(b.upperBound.x - b.lowerBound.x, b.upperBound.y - b.lowerBound.y);
}
// The cell of a coordinate, given the inverse of the cell side; clamped far inside int32,
// so no conversion overflows.
int32_t CellOf(float v, float inverseCell) {
    return static_cast<int32_t>(std::clamp(std::floor(v * inverseCell), -1.0e9f, 1.0e9f));
}
// A crowd around the hero fills cells symmetric about it; a mix of the two coordinates that
// maps (x, y) and (-x, -y) together (as multiplying each and xor-ing does) put two of its
// densest cells in one bucket, so every search of either walked both. Both coordinates go into
// one 64-bit word, mixed as a whole.
uint32_t Bucket(int32_t cx, int32_t cy, uint32_t mask) {
    uint64_t k = (uint64_t{static_cast<uint32_t>(cx)} << 32) | static_cast<uint32_t>(cy);
    k ^= k >> 29;
    k *= 0xBF58476D1CE4E5B9ull;
    k ^= k >> 32;
    return static_cast<uint32_t>(k) & mask;
}

// Hashes the layer's colliders into square cells the size of the largest of them, by their
// centres: a collider then meets only colliders whose centres lie in the cells around its
// own bounds widened by half a cell. One counting sort puts each bucket's items side by
// side, so a search reads a few short runs of one small array. Colliders more than four
// times the mean extent (a boss, an area effect) would make every cell huge; they are kept
// apart and tested against every asker.
void BuildGrid(TriggerRecords& w, LayerSet& set) {
    if (set.gridStamp == w.stamp) return;
    set.gridStamp = w.stamp;
    const size_t n = set.members.size();
    // The cell is the largest extent, unless that one is far over the mean: then a second
    // look leaves the oversized out.
    double sum = 0;
    float largest = 0;
    for (uint32_t idx : set.members) {
        const float e = Extent(w.geo[idx].bounds);
        sum += e;
        largest = std::max(largest, e);
    }
    const float cap = 4.0f * static_cast<float>(sum / static_cast<double>(n));
    float cell = largest;
    if (largest > cap) {
        cell = 0;
        for (uint32_t idx : set.members) {
            const float e = Extent(w.geo[idx].bounds);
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
    w.gridScratch.resize(n);
    w.scratchBucket.resize(n);
    size_t kept = 0;
    for (uint32_t idx : set.members) {
        const Geo& g = w.geo[idx];
        const b2AABB& b = g.bounds;
        if (largest > cap && Extent(b) > cap) {
            set.oversize.push_back({b, g.x, g.y, g.radius, 0, 0, idx});
            continue;
        }
        const int32_t cx = CellOf(0.5f * (b.lowerBound.x + b.upperBound.x), inverse);
        const int32_t cy = CellOf(0.5f * (b.lowerBound.y + b.upperBound.y), inverse);
        const uint32_t h = Bucket(cx, cy, set.bucketMask);
        w.gridScratch[kept] = GridItem{b, g.x, g.y, g.radius, cx, cy, idx};
        w.scratchBucket[kept] = h;
        ++set.bucketStart[h + 1];
        ++kept;
    }
    for (uint32_t h = 0; h < buckets; ++h) set.bucketStart[h + 1] += set.bucketStart[h];
    set.items.resize(kept);
    w.bucketFill.assign(set.bucketStart.begin(), set.bucketStart.end() - 1);
    for (size_t k = 0; k < kept; ++k) set.items[w.bucketFill[w.scratchBucket[k]]++] = w.gridScratch[k];
}

// A box against a circle: the gap between the circle and the nearest point of the box's polygon,
// less both skins, under ten epsilon, as b2TestOverlap decides it, without its general routine
// (the shots lying in a crowd make this the most common exact test).
bool BoxMeetsCircle(const Geo& box, float x, float y, float radius) {
    const float dx = x - box.x, dy = y - box.y;
    const float lx = box.cos * dx + box.sin * dy, ly = box.cos * dy - box.sin * dx;
    const float ox = std::fabs(lx) - box.hx, oy = std::fabs(ly) - box.hy;
    const float gx = std::max(ox, 0.0f), gy = std::max(oy, 0.0f);
    const float reach = radius + b2_polygonRadius + 10.0f * b2_epsilon;
    return gx * gx + gy * gy < reach * reach;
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

void Consider(const TriggerRecords& w, Asker& q, const GridItem& item, bool inCell) {
    const b2AABB& box = q.g.bounds;
    bool meet = inCell & (item.bounds.lowerBound.x <= box.upperBound.x) &
                (item.bounds.lowerBound.y <= box.upperBound.y) &
                (box.lowerBound.x <= item.bounds.upperBound.x) &
                (box.lowerBound.y <= item.bounds.upperBound.y) & (!q.sameLayer | (item.slot > q.self));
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
        // A box asking about a circle has all it needs in hand (the item carries the circle), so
        // a slash or a ray lying in a crowd reads no record per monster; the box's own rule has
        // no global state, so it runs on worker threads too. Two boxes go to Box2D.
        if (q.g.radius < 0 && item.radius >= 0)
            q.n += BoxMeetsCircle(q.g, item.x, item.y, item.radius);
        else if (q.g.radius >= 0)
            q.n += BoxMeetsCircle(w.geo[item.slot], q.g.x, q.g.y, q.g.radius);
        else if (q.boxes)
            q.boxes->push_back(q.out[q.n]);
        else if (TouchExactly(w, q.self, item.slot))
            ++q.n;
    }
}

// Tests the collider in `self` against the grid's colliders whose bounds meet its own (in a
// layer paired with itself, only those in later slots, so each pair is tested once).
void AskGrid(const TriggerRecords& w, const LayerSet& set, uint32_t self, bool sameLayer, Output& out) {
    Asker q{self,      w.geo[self],
            sameLayer, out.Room(set.items.size() + set.oversize.size()),
            out.count, out.deferBoxes ? &out.boxes : nullptr};
    const b2AABB box = q.g.bounds;
    for (const GridItem& item : set.oversize) Consider(w, q, item, true);
    // A hair over half a cell, so rounding at a cell edge never loses a neighbour.
    const float reach = set.cell * 0.5f * 1.001f;
    const float inverse = 1.0f / set.cell;
    const int32_t x0 = CellOf(box.lowerBound.x - reach, inverse),
                  x1 = CellOf(box.upperBound.x + reach, inverse);
    const int32_t y0 = CellOf(box.lowerBound.y - reach, inverse),
                  y1 = CellOf(box.upperBound.y + reach, inverse);
    if ((int64_t{x1} - x0 + 1) * (int64_t{y1} - y0 + 1) > static_cast<int64_t>(set.items.size())) {
        // An asker far larger than the grid's cells reads the whole grid once instead.
        for (const GridItem& item : set.items) Consider(w, q, item, true);
    } else {
        for (int32_t cy = y0; cy <= y1; ++cy) {
            for (int32_t cx = x0; cx <= x1; ++cx) {
                uint32_t h = Bucket(cx, cy, set.bucketMask);
                // Other cells share the bucket; each item is taken in its own cell only.
                for (uint32_t i = set.bucketStart[h], end = set.bucketStart[h + 1]; i < end; ++i)
                    Consider(w, q, set.items[i], (set.items[i].cx == cx) & (set.items[i].cy == cy));
            }
        }
    }
    out.count = q.n;
    out.candidates += q.candidates;
}

// Tests the collider in `self` against every collider of a layer (in its own layer, those in
// later slots only).
void ScanLayer(const TriggerRecords& w, const LayerSet& set, uint32_t self, bool sameLayer, Output& out) {
    Asker q{self,      w.geo[self],
            sameLayer, out.Room(set.members.size()),
            out.count, out.deferBoxes ? &out.boxes : nullptr};
    for (uint32_t idx : set.members) {
        const Geo& g = w.geo[idx];
        Consider(w, q, GridItem{g.bounds, g.x, g.y, g.radius, 0, 0, idx}, true);
    }
    out.count = q.n;
    out.candidates += q.candidates;
}

}  // namespace

bool TouchExactly(const TriggerRecords& w, uint32_t a, uint32_t b) {
    const Geo& ga = w.geo[a];
    const Geo& gb = w.geo[b];
    if ((ga.radius < 0) != (gb.radius < 0))
        return ga.radius < 0 ? BoxMeetsCircle(ga, gb.x, gb.y, gb.radius)
                             : BoxMeetsCircle(gb, ga.x, ga.y, ga.radius);
    return b2TestOverlap(w.Geometry(a), 0, w.Geometry(b), 0, w.geo[a].Xf(), w.geo[b].Xf());
}

// Every pair of layers in use that test each other, each once; a layer with itself only
// when it does not ignore itself. The smaller side asks the other side's grid, or, when it
// is only a handful (the hero), walks the other side's colliders. The grids are built
// first; then the askers of all layer pairs are split into a few ranges, each searched and
// sorted into its own list, on the worker threads when there are enough of them.
void FindPairs(TriggerRecords& w, WorkerPool& pool) {
    w.stamp = static_cast<uint32_t>(w.steps);
    w.profile.candidates = 0;
    w.profile.touching = 0;
    w.profile.entered = 0;
    w.profile.exited = 0;
    w.searches.clear();
    size_t askers = 0;
    // The grid is built on this thread, the searches shared among the workers in a big world.
    // The smaller side asks, with or without workers: asked, a layer of projectiles in a crowd
    // (cells the size of its largest, oversized rays and auras tested against every asker) made
    // the crowd's searches several times the whole step.
    for (int la = 0; la < PhysicsLayers::kCount; ++la) {
        if (w.layerSets[la].members.empty()) continue;
        for (int lb = la; lb < PhysicsLayers::kCount; ++lb) {
            if (w.layerSets[lb].members.empty() || w.layers.Ignores(la, lb)) continue;
            const size_t na = w.layerSets[la].members.size(), nb = w.layerSets[lb].members.size();
            const bool aAsks = na <= nb;
            LayerSet& asking = aAsks ? w.layerSets[la] : w.layerSets[lb];
            LayerSet& asked = aAsks ? w.layerSets[lb] : w.layerSets[la];
            const bool scan = w.scanAllPairs || (la != lb && asking.members.size() <= kScanAskers);
            if (!scan) BuildGrid(w, asked);
            w.searches.push_back({&asking, &asked, la == lb, scan, askers});
            askers += asking.members.size();
        }
    }
    // Alone, the caller searches in one part: parts would only add lists to sort and merge.
    int parts = 1;
    if (askers >= kParallelAskers && pool.concurrency() > 1)
        parts = std::min<int>(4 * pool.concurrency(), static_cast<int>(askers / (kParallelAskers / 8)));
    const bool shared = parts > 1;
    ChooseRanges(w, shared ? static_cast<size_t>(2 * pool.concurrency()) : 1);
    // One more list for the deferred box tests.
    if (w.outputs.size() < static_cast<size_t>(parts) + 1) w.outputs.resize(static_cast<size_t>(parts) + 1);
    w.usedOutputs = static_cast<size_t>(parts);
    auto searchPart = [&](int part) {
        Output& out = w.outputs[static_cast<size_t>(part)];
        out.count = 0;
        out.candidates = 0;
        out.deferBoxes = shared;
        out.boxes.clear();
        const size_t from = askers * static_cast<size_t>(part) / static_cast<size_t>(parts);
        const size_t to = askers * static_cast<size_t>(part + 1) / static_cast<size_t>(parts);
        for (const Search& search : w.searches) {
            const size_t first = search.firstAsker, last = first + search.asking->members.size();
            for (size_t k = std::max(from, first); k < std::min(to, last); ++k) {
                const uint32_t idx = search.asking->members[k - first];
                if (search.scan)
                    ScanLayer(w, *search.asked, idx, search.sameLayer, out);
                else
                    AskGrid(w, *search.asked, idx, search.sameLayer, out);
            }
        }
        GroupByRange(w, out);
    };
    if (shared)
        pool.Run(parts, searchPart);
    else
        searchPart(0);
    for (size_t i = 0; i < w.usedOutputs; ++i) w.profile.candidates += w.outputs[i].candidates;
    if (shared) {
        Output& late = w.outputs[w.usedOutputs];
        late.count = 0;
        for (size_t i = 0; i < w.usedOutputs; ++i) {
            for (uint64_t key : w.outputs[i].boxes) {
                if (TouchExactly(w, static_cast<uint32_t>(key >> 32), static_cast<uint32_t>(key))) {
                    late.Room(1)[late.count] = key;
                    ++late.count;
                }
            }
        }
        if (late.count > 0) {
            GroupByRange(w, late);
            ++w.usedOutputs;
        }
    }
}

}  // namespace engine::trigger
