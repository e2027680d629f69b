#pragma once
// Where engine objects (game objects, their components, assets) live. A battle walks thousands
// of them every step, and scattered over the general heap each visit costs a page-table walk
// as well as a cache miss; here they are packed, in the order they are made, into 2 MB blocks
// that the kernel is asked to back with huge pages, so an object, its transform and its
// components sit side by side and a whole crowd is covered by a handful of TLB entries.
// Small sizes come from per-size free lists; objects over 1 KB go to the general heap. The
// arrays that a step walks in full (the trigger world's records) take power-of-two blocks of
// up to 1 MB from the same blocks, larger ones huge-page blocks of their own.
//
// In builds with the address sanitizer, which must see every allocation to find use after
// free, everything goes to the general heap.

#include <cstddef>
#include <cstdint>
#include <mutex>

namespace engine::detail {

/// The heap itself; the engine uses one (ObjectHeap()), tests may make their own.
class BlockHeap {
public:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kLargestObject = 1024;
    static constexpr std::size_t kBlock = std::size_t{2} << 20;

    BlockHeap() = default;
    BlockHeap(const BlockHeap&) = delete;
    BlockHeap& operator=(const BlockHeap&) = delete;
    /// Gives back the blocks (the engine's heap is never destroyed: objects may be freed while
    /// static objects are torn down).
    ~BlockHeap();

    /// Up to kLargestObject bytes, 16-byte aligned.
    void* AllocateObject(std::size_t size);
    void FreeObject(void* p, std::size_t size) noexcept;
    /// Any size, 64-byte aligned above kLargestObject.
    void* AllocateArray(std::size_t size);
    void FreeArray(void* p, std::size_t size) noexcept;

    struct Stats {
        std::size_t reserved = 0;       // bytes of blocks taken
        std::size_t hugePageBytes = 0;  // of which the kernel was asked to back with huge pages
    };
    Stats stats() const;

private:
    static constexpr int kFirstArrayShift = 11;  // 2 KB
    static constexpr int kLastArrayShift = 20;   // 1 MB
    static constexpr std::size_t kClasses = kLargestObject / kGranule;
    static constexpr int kArrayClasses = kLastArrayShift - kFirstArrayShift + 1;
    struct FreeNode {
        FreeNode* next;
    };
    struct Mapping {
        void* at;
        std::size_t bytes;
        bool mapped;  // from mmap, else from the general heap
        Mapping* next;
    };

    char* MapHuge(std::size_t bytes);
    char* NewBlock();
    void* Carve(std::size_t bytes, std::size_t align);
    void Unmap(void* p, std::size_t bytes) noexcept;

    // Objects are made and freed on the main thread; the lock only keeps a stray worker from
    // corrupting the lists.
    mutable std::mutex mutex_;
    FreeNode* free_[kClasses] = {};
    FreeNode* freeArrays_[kArrayClasses] = {};
    char* next_ = nullptr;
    char* end_ = nullptr;
    Mapping* blocks_ = nullptr;  // every block, to give back in the destructor
    Stats stats_;
};

/// The engine's heap, or null in sanitizer builds.
BlockHeap* ObjectHeap();

void* AllocateObject(std::size_t size);
void FreeObject(void* p, std::size_t size) noexcept;
void* AllocateBlock(std::size_t size);
void FreeBlock(void* p, std::size_t size) noexcept;

}  // namespace engine::detail

namespace engine {

/// A standard allocator over the object heap's arrays: std::vector<T, HeapAllocator<T>>.
template <class T>
struct HeapAllocator {
    static_assert(alignof(T) <= 16, "the object heap aligns to 16 bytes");
    using value_type = T;
    HeapAllocator() = default;
    template <class U>
    HeapAllocator(const HeapAllocator<U>&) {}  // NOLINT: allocators convert implicitly
    T* allocate(std::size_t n) { return static_cast<T*>(detail::AllocateBlock(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { detail::FreeBlock(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const HeapAllocator<U>&) const {
        return true;
    }
};

}  // namespace engine
