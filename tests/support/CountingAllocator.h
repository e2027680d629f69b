#pragma once
// Counts every heap allocation of a test program, as the benchmarks' counter does, by replacing
// the global allocation functions: include it in exactly one file of a test program. Every form
// that pairs with a plain free is replaced, so that the sanitizers' own forms never meet ours.

#include <atomic>
#include <cstdlib>
#include <new>

namespace ostra_test {
inline std::atomic<long> g_allocations{0};
/// Allocations made so far by this process.
inline long AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
inline void* CountedAllocation(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
}  // namespace ostra_test

// The replacements pair malloc with free; GCC cannot see that they are one pair once inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    if (void* p = ostra_test::CountedAllocation(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = ostra_test::CountedAllocation(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return ostra_test::CountedAllocation(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return ostra_test::CountedAllocation(n);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
