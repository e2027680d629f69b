// The engine's own heap is switched off under the address sanitizer (the test build), so these
// tests drive a heap of their own.
#include "engine/core/ObjectHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <utility>
#include <vector>

using engine::detail::BlockHeap;

namespace {

// The size is the one asked for, kept because both free calls of the heap take it again. The mark
// is the byte written over the whole piece.
struct Piece {
    unsigned char* p;
    size_t size;
    unsigned char mark;
};

// Every live piece still holds its own mark: no two pieces overlap.
void ExpectIntact(const std::vector<Piece>& pieces) {
    // Samples each piece at every seventh byte from the first, so a 20-byte piece is read at 0, 7
    // and 14. A failed ASSERT leaves only this helper; the calling test goes on.
    for (const Piece& piece : pieces)
        for (size_t i = 0; i < piece.size; i += 7)
            ASSERT_EQ(piece.p[i], piece.mark) << "piece of " << piece.size << " bytes";
}

}  // namespace

TEST(ObjectHeap, PiecesOfMixedSizesNeverOverlapAndFreedOnesAreReused) {
    BlockHeap heap;
    // A fixed seed gives the same sizes and marks on every run, so a failure can be repeated.
    std::mt19937 rng(5);
    std::vector<Piece> pieces;
    auto make = [&](size_t size, bool array) {
        auto* p = static_cast<unsigned char*>(array ? heap.AllocateArray(size) : heap.AllocateObject(size));
        // Arrays above the object limit must start on a 64-byte boundary, everything else on a
        // 16-byte one.
        const uintptr_t align = array && size > BlockHeap::kLargestObject ? 64 : 16;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % align, 0u) << size;
        auto mark = static_cast<unsigned char>(rng());
        std::memset(p, mark, size);
        pieces.push_back({p, size, mark});
    };
    for (int i = 0; i < 3000; ++i) make(1 + rng() % BlockHeap::kLargestObject, false);
    // Each size here has to exceed kLargestObject: a Piece does not record which call made it, and
    // the loops below work that out from the size alone.
    for (size_t size : {1025u, 2048u, 5000u, 70000u, 1u << 20, (1u << 20) + 1, 5u << 20}) make(size, true);
    ExpectIntact(pieces);

    // Give back every other piece, then ask again for the same sizes: the freed places come back.
    std::set<unsigned char*> freed;
    std::vector<Piece> kept;
    for (size_t i = 0; i < pieces.size(); ++i) {
        bool array = pieces[i].size > BlockHeap::kLargestObject;
        // The arrays sit at indices 3000 to 3006, so 1025, 5000 and 1 MiB are freed here. The 5
        // MiB one has an even index too but is over the limit and is kept.
        if (i % 2 == 0 && pieces[i].size <= (1u << 20)) {
            if (array)
                heap.FreeArray(pieces[i].p, pieces[i].size);
            else
                heap.FreeObject(pieces[i].p, pieces[i].size);
            freed.insert(pieces[i].p);
        } else {
            kept.push_back(pieces[i]);
        }
    }
    // Read after the frees and before the new requests, so an equal value at the end means that
    // those requests reserved nothing more.
    const size_t reservedBefore = heap.stats().reserved;
    std::vector<Piece> again;
    // Must pick the same pieces as the freeing loop: even indices, none above 1 MiB. Any other
    // size could rightly come from new space and fail the check.
    for (size_t i = 0; i < pieces.size(); i += 2) {
        if (pieces[i].size > (1u << 20)) continue;
        bool array = pieces[i].size > BlockHeap::kLargestObject;
        auto* p = static_cast<unsigned char*>(array ? heap.AllocateArray(pieces[i].size)
                                                    : heap.AllocateObject(pieces[i].size));
        EXPECT_TRUE(freed.count(p)) << "a piece of " << pieces[i].size << " bytes came from new space";
        std::memset(p, 0x5A, pieces[i].size);
        again.push_back({p, pieces[i].size, 0x5A});
    }
    EXPECT_EQ(heap.stats().reserved, reservedBefore);
    ExpectIntact(kept);
    ExpectIntact(again);
    EXPECT_EQ(heap.stats().reserved % BlockHeap::kBlock, 0u);
}

TEST(ObjectHeap, ArraysLargerThanAPieceGetBlocksOfTheirOwnAndGiveThemBack) {
    BlockHeap heap;
    const size_t before = heap.stats().reserved;
    void* big = heap.AllocateArray(3u << 20);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(big) % BlockHeap::kBlock, 0u);
    // A 3 MiB request raises the reserved total by 4 MiB, so the reservation is larger than the
    // array itself.
    EXPECT_EQ(heap.stats().reserved, before + (4u << 20));
    std::memset(big, 1, 3u << 20);
    heap.FreeArray(big, 3u << 20);
    EXPECT_EQ(heap.stats().reserved, before);
}

TEST(ObjectHeap, VectorsGrowThroughTheAllocator) {
    std::vector<uint64_t, engine::HeapAllocator<uint64_t>> values;
    // The values end at 300000 * 8 = 2,400,000 bytes, so the buffer is moved many times on the
    // way, and a value lost in a move shows in the sampled check below.
    for (uint64_t i = 0; i < 300000; ++i) values.push_back(i * 3);
    for (uint64_t i = 0; i < values.size(); i += 997) ASSERT_EQ(values[i], i * 3);
    values.clear();
    // clear() keeps the capacity; this asks for the buffer itself to be given back.
    values.shrink_to_fit();
    EXPECT_TRUE(values.empty());
}
