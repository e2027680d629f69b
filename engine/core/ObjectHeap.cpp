/*
 * Hands out memory in size classes carved from large blocks and keeps freed pieces on per-class
 * lists for reuse. Small requests use granule-sized steps, larger arrays use powers of two, and on
 * Linux arrays beyond the last class get a mapping of their own. One mutex guards the lists, the
 * current block and the statistics. Frees find the class from the size alone, so the caller must
 * pass the size it allocated with. The free functions at the end choose between this heap and
 * operator new.
 */
#include "engine/core/ObjectHeap.h"

#include <algorithm>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer tracks separate allocations, and pieces reused inside one block would hide
// stale accesses from it, so its builds use operator new.
#define OSTRA_OBJECT_HEAP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OSTRA_OBJECT_HEAP 0
#endif
#endif
#ifndef OSTRA_OBJECT_HEAP
#define OSTRA_OBJECT_HEAP 1
#endif

namespace engine::detail {
namespace {

// The mask works because kBlock is a power of two; with 2 MB blocks, 3 MB becomes 4 MB.
std::size_t RoundToBlocks(std::size_t size) {
    return (size + BlockHeap::kBlock - 1) & ~(BlockHeap::kBlock - 1);
}

}  // namespace

BlockHeap::~BlockHeap() {
    // Only carved blocks are on this list. Arrays with their own mapping are released by
    // FreeArray.
    for (Mapping* m = blocks_; m;) {
        Mapping* next = m->next;
        if (m->mapped)
            Unmap(m->at, m->bytes);
        else
            ::operator delete(m->at);
        delete m;
        m = next;
    }
}

// `bytes` (a multiple of 2 MB) on a 2 MB boundary, so that the kernel can back it with huge
// pages; null when the system will not map it.
char* BlockHeap::MapHuge(std::size_t bytes) {
#if defined(__linux__)
    // One extra block guarantees an aligned range inside. If the mapping starts at 3 MB for a 2 MB
    // request, it spans 3 to 7; the parts 3 to 4 and 6 to 7 are unmapped, leaving 4 to 6.
    void* raw = mmap(nullptr, bytes + kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kBlock - 1) & ~(kBlock - 1);
    if (aligned > start) munmap(raw, aligned - start);
    const std::uintptr_t tail = aligned + bytes;
    const std::uintptr_t mappedEnd = start + bytes + kBlock;
    if (mappedEnd > tail) munmap(reinterpret_cast<void*>(tail), mappedEnd - tail);
    stats_.reserved += bytes;
    // The advice is optional: if refused, the memory still works with ordinary pages and is just
    // not counted here.
    if (madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE) == 0) stats_.hugePageBytes += bytes;
    return reinterpret_cast<char*>(aligned);
#else
    (void)bytes;
    return nullptr;
#endif
}

void BlockHeap::Unmap(void* p, std::size_t bytes) noexcept {
#if defined(__linux__)
    munmap(p, bytes);
#else
    (void)p;
    (void)bytes;
#endif
}

char* BlockHeap::NewBlock() {
    char* block = MapHuge(kBlock);
    const bool mapped = block != nullptr;
    if (!mapped) {
        block = static_cast<char*>(::operator new(kBlock));
        stats_.reserved += kBlock;
    }
    // The mapped flag records which release call the destructor must use.
    blocks_ = new Mapping{block, kBlock, mapped, blocks_};
    return block;
}

// `bytes` from the current block (a new one when it has too little left), aligned to
// `align`. The rest of an old block stays unused: less than the largest piece carved.
void* BlockHeap::Carve(std::size_t bytes, std::size_t align) {
    auto at = (reinterpret_cast<std::uintptr_t>(next_) + align - 1) & ~(align - 1);
    if (next_ == nullptr || at + bytes > reinterpret_cast<std::uintptr_t>(end_)) {
        next_ = NewBlock();
        end_ = next_ + kBlock;
        at = reinterpret_cast<std::uintptr_t>(next_);
    }
    next_ = reinterpret_cast<char*>(at + bytes);
    return reinterpret_cast<void*>(at);
}

void* BlockHeap::AllocateObject(std::size_t size) {
    // Sizes 1 to kGranule share class 0, and kGranule + 1 starts class 1. Size 0 also takes class
    // 0, so it still gets a distinct piece.
    const std::size_t cls = size == 0 ? 0 : (size - 1) / kGranule;
    std::lock_guard<std::mutex> lock(mutex_);
    if (FreeNode* node = free_[cls]) {
        free_[cls] = node->next;
        return node;
    }
    // Carves the full class size, not the requested one, so that the piece can later serve any
    // size in its class.
    return Carve((cls + 1) * kGranule, kGranule);
}

void BlockHeap::FreeObject(void* p, std::size_t size) noexcept {
    if (!p) return;
    const std::size_t cls = size == 0 ? 0 : (size - 1) / kGranule;
    std::lock_guard<std::mutex> lock(mutex_);
    // The list link is written into the freed memory itself, overwriting the object's first bytes.
    auto* node = static_cast<FreeNode*>(p);
    node->next = free_[cls];
    free_[cls] = node;
}

namespace {
// Finds the smallest power of two that holds size: starting from 12, 5000 exceeds 4096 and yields
// 13, or 8192 bytes.
int ArrayShift(std::size_t size, int first) {
    int shift = first;
    while ((std::size_t{1} << shift) < size) ++shift;
    return shift;
}
}  // namespace

void* BlockHeap::AllocateArray(std::size_t size) {
    // Must come before the lock below, because AllocateObject takes the same non-recursive mutex.
    if (size <= kLargestObject) return AllocateObject(size);
    if (size > (std::size_t{1} << kLastArrayShift)) {
#if defined(__linux__)
        const std::size_t bytes = RoundToBlocks(size);
        std::lock_guard<std::mutex> lock(mutex_);
        if (char* p = MapHuge(bytes)) return p;
        throw std::bad_alloc();
#else
        return ::operator new(size);
#endif
    }
    const int shift = ArrayShift(size, kFirstArrayShift);
    std::lock_guard<std::mutex> lock(mutex_);
    FreeNode*& list = freeArrays_[shift - kFirstArrayShift];
    if (FreeNode* node = list) {
        list = node->next;
        return node;
    }
    return Carve(std::size_t{1} << shift, 64);
}

void BlockHeap::FreeArray(void* p, std::size_t size) noexcept {
    if (!p) return;
    // These size tests must mirror AllocateArray, or a piece would land on the wrong list.
    if (size <= kLargestObject) {
        FreeObject(p, size);
        return;
    }
    if (size > (std::size_t{1} << kLastArrayShift)) {
#if !defined(__linux__)
        ::operator delete(p);
        return;
#endif
        const std::size_t bytes = RoundToBlocks(size);
        Unmap(p, bytes);
        std::lock_guard<std::mutex> lock(mutex_);
        // The minimum keeps the unsigned counters from wrapping, for instance when a mapping never
        // counted as huge pages is released.
        stats_.reserved -= std::min(stats_.reserved, bytes);
        stats_.hugePageBytes -= std::min(stats_.hugePageBytes, bytes);
        return;
    }
    const int shift = ArrayShift(size, kFirstArrayShift);
    std::lock_guard<std::mutex> lock(mutex_);
    auto* node = static_cast<FreeNode*>(p);
    node->next = freeArrays_[shift - kFirstArrayShift];
    freeArrays_[shift - kFirstArrayShift] = node;
}

BlockHeap::Stats BlockHeap::stats() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return stats_;
}

BlockHeap* ObjectHeap() {
    if constexpr (!OSTRA_OBJECT_HEAP) return nullptr;
    static BlockHeap* heap = new BlockHeap;  // never destroyed, see the header
    return heap;
}

void* AllocateObject(std::size_t size) {
    // FreeObject repeats this size test, so both calls choose the same allocator.
    if (BlockHeap* heap = ObjectHeap(); heap && size <= BlockHeap::kLargestObject)
        return heap->AllocateObject(size);
    return ::operator new(size);
}

void FreeObject(void* p, std::size_t size) noexcept {
    if (BlockHeap* heap = ObjectHeap(); heap && size <= BlockHeap::kLargestObject)
        heap->FreeObject(p, size);
    else
        ::operator delete(p);
}

void* AllocateBlock(std::size_t size) {
    if (BlockHeap* heap = ObjectHeap()) return heap->AllocateArray(size);
    return ::operator new(size);
}

void FreeBlock(void* p, std::size_t size) noexcept {
    if (BlockHeap* heap = ObjectHeap())
        heap->FreeArray(p, size);
    else
        ::operator delete(p);
}

}  // namespace engine::detail
