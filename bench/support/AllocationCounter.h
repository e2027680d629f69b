#pragma once
// Counts every heap allocation made through operator new, so a benchmark can report
// allocations per step. It replaces the global allocation functions: include it in exactly one
// file of a benchmark program (each bench/*.cpp is a program of its own).

#include <atomic>
#include <cstdlib>
#include <new>

namespace ostra_bench {
inline std::atomic<long> g_allocations{0};
/// Allocations made so far by this process.
inline long AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace ostra_bench

// The replacements pair malloc with free; GCC cannot see that they are one pair once inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ostra_bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
