#include "engine/physics/step/PairMerge.h"

#include "engine/core/WorkerPool.h"

namespace engine::trigger {
namespace {

// A radix sort of the range's keys, skipping the bytes all keys share (the high bytes of
// small slot numbers).
void SortKeys(Range& r) {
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

void MergeRange(TriggerRecords& w, size_t q) {
    Range& r = w.ranges[q];
    r.keys.resize(r.count);
    size_t n = 0;
    for (size_t i = 0; i < w.usedOutputs; ++i) {
        const Output& out = w.outputs[i];
        std::copy(out.byRange.begin() + out.rangeStart[q], out.byRange.begin() + out.rangeStart[q + 1],
                  r.keys.begin() + static_cast<std::ptrdiff_t>(n));
        n += out.rangeStart[q + 1] - out.rangeStart[q];
    }
    SortKeys(r);
    r.exits.clear();
    r.entered = 0;
    r.exited = 0;
    r.quietExits = 0;
    Pair* out = w.merged.data() + r.offset;
    size_t i = r.lastFrom, j = 0;
    const size_t np = r.lastTo, nf = r.count;
    const uint64_t* found = r.keys.data();
    while (i < np || j < nf) {
        if (i < np && w.pairs[i].dead) {
            ++i;
            continue;
        }
        uint64_t lastKey = i < np ? w.pairs[i].Key() : UINT64_MAX;
        uint64_t nowKey = j < nf ? found[j] : UINT64_MAX;
        if (i < np && lastKey == nowKey) {
            *out = w.pairs[i];
            out->announced = w.AnnouncedSides(i);
            ++i;
            ++out;
            ++j;
        } else if (j < nf && (i == np || nowKey < lastKey)) {
            auto a = static_cast<uint32_t>(nowKey >> 32), b = static_cast<uint32_t>(nowKey);
            *out = {a, b, w.tally[a].serial, w.tally[b].serial, 0, 0};
            ++out;
            ++r.entered;
            ++j;
        } else {
            const Pair& p = w.pairs[i];
            const uint32_t sides = w.AnnouncedSides(i++);
            ++r.exited;
            if (sides != 0) {
                const bool quiet = w.DeafToExit(p.a, p.serialA) && w.DeafToExit(p.b, p.serialB);
                r.exits.push_back({w.tally[p.a].ref, w.tally[p.b].ref, p.a, p.b, p.serialA, p.serialB,
                                   static_cast<uint8_t>(sides), quiet});
                r.quietExits += quiet;
            }
        }
    }
}

}  // namespace

// Splits the key space into `count` ranges by the smaller slot, at quantiles of the last
// step's pairs (so each range gets about as many pairs), evenly over the slots at first.
void ChooseRanges(TriggerRecords& w, size_t count) {
    if (w.ranges.size() < count) w.ranges.resize(count);
    w.usedRanges = count;
    const auto slots = static_cast<uint32_t>(w.track.size());
    for (size_t q = 0; q < count; ++q) {
        uint32_t first;
        if (q == 0)
            first = 0;
        else if (w.pairs.size() >= 16 * count)
            first = std::max(w.ranges[q - 1].firstA, w.pairs[w.pairs.size() * q / count].a);
        else
            first = static_cast<uint32_t>(uint64_t{slots} * q / count);
        w.ranges[q].firstA = first;
        if (q > 0) w.ranges[q - 1].endA = first;
    }
    w.ranges[count - 1].endA = UINT32_MAX;
    w.rangeOfSlot.resize(slots);
    for (size_t q = 0; q < count; ++q)
        for (uint32_t a = w.ranges[q].firstA; a < std::min(w.ranges[q].endA, slots); ++a)
            w.rangeOfSlot[a] = static_cast<uint16_t>(q);
}

// Puts the part's keys into the order of the ranges (one counting pass).
void GroupByRange(const TriggerRecords& w, Output& out) {
    Array<uint32_t>& fill = out.fill;
    out.rangeStart.assign(w.usedRanges + 1, 0);
    for (size_t k = 0; k < out.count; ++k) ++out.rangeStart[w.rangeOfSlot[out.keys[k] >> 32] + 1u];
    for (size_t q = 0; q < w.usedRanges; ++q) out.rangeStart[q + 1] += out.rangeStart[q];
    out.byRange.resize(out.count);
    fill.assign(out.rangeStart.begin(), out.rangeStart.end() - 1);
    for (size_t k = 0; k < out.count; ++k)
        out.byRange[fill[w.rangeOfSlot[out.keys[k] >> 32]]++] = out.keys[k];
}

// This step's pairs, put in slot order, against the last step's (kept in that order): per
// range, one merge of two sorted lists finds the new, the lasting and the lost pairs
// without a lookup per pair, the ranges side by side on the worker threads in a big world.
// Slot order is mostly creation and so memory order, which the callbacks then walk far
// more cache-friendly than the order pairs happened to be found in. The Exits are snapshots,
// checked again as they go out.
void MergeWithLastStep(TriggerRecords& w, WorkerPool& pool) {
    size_t total = 0;
    for (size_t q = 0; q < w.usedRanges; ++q) {
        Range& r = w.ranges[q];
        r.count = 0;
        for (size_t i = 0; i < w.usedOutputs; ++i)
            r.count += w.outputs[i].rangeStart[q + 1] - w.outputs[i].rangeStart[q];
        r.offset = total;
        total += r.count;
        auto bound = [&](uint32_t a) {
            return static_cast<size_t>(
                std::lower_bound(w.pairs.begin(), w.pairs.end(), uint64_t{a} << 32,
                                 [](const Pair& p, uint64_t key) { return p.Key() < key; }) -
                w.pairs.begin());
        };
        r.lastFrom = q == 0 ? 0 : w.ranges[q - 1].lastTo;
        r.lastTo = q + 1 == w.usedRanges ? w.pairs.size() : bound(r.endA);
    }
    w.merged.resize(total);
    w.profile.touching = static_cast<int>(total);
    if (w.usedRanges > 1) {
        pool.Run(static_cast<int>(w.usedRanges), [&](int q) { MergeRange(w, static_cast<size_t>(q)); });
    } else {
        MergeRange(w, 0);
    }
    for (size_t q = 0; q < w.usedRanges; ++q) {
        Range& r = w.ranges[q];
        w.profile.entered += r.entered;
        w.profile.exited += r.exited;
        w.exits.insert(w.exits.end(), r.exits.begin(), r.exits.end());
        w.quietExits += r.quietExits;
    }
    w.pairs.swap(w.merged);
    w.announcedBelow = 0;
    w.livePairs = w.pairs.size();
    w.pairsByBValid = false;
    w.listenersChanged = false;
}

}  // namespace engine::trigger
