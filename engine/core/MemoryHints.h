#pragma once
// The one place where the trigger step speaks to the processor about memory. Every function here
// is a hint: it changes when memory is fetched, never what a program computes, and the portable
// path (built with OSTRA_MEMORY_HINTS off, as the sanitizer build does, and on any processor
// without the instructions) does nothing at all. Null or stale pointers are fine: nothing is read.

#include <cstddef>
#include <cstdint>

#if OSTRA_MEMORY_HINTS && defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::hints {

/// True when the hints below do something in this build.
constexpr bool kEnabled =
#if OSTRA_MEMORY_HINTS && (defined(__GNUC__) || defined(__clang__))
    true;
#else
    false;
#endif

/// Asks for the cache line that holds `p`.
inline void Prefetch(const void* p) {
#if OSTRA_MEMORY_HINTS && (defined(__GNUC__) || defined(__clang__))
    __builtin_prefetch(p);
#else
    (void)p;
#endif
}

/// Asks for every cache line that the `bytes` bytes from `p` touch.
inline void Prefetch(const void* p, size_t bytes) {
#if OSTRA_MEMORY_HINTS && (defined(__GNUC__) || defined(__clang__))
    const uintptr_t first = reinterpret_cast<uintptr_t>(p) & ~uintptr_t{63};
    const uintptr_t last = (reinterpret_cast<uintptr_t>(p) + (bytes > 0 ? bytes - 1 : 0)) & ~uintptr_t{63};
    for (uintptr_t line = first; line <= last; line += 64)
        __builtin_prefetch(reinterpret_cast<const void*>(line));
#else
    (void)p;
    (void)bytes;
#endif
}

/// Tells the processor that the calling thread is spinning on a value another thread will
/// change (lets a sibling hardware thread run and saves power while it waits).
inline void SpinPause() {
#if OSTRA_MEMORY_HINTS && defined(__SSE2__)
    _mm_pause();
#elif OSTRA_MEMORY_HINTS && (defined(__aarch64__) || defined(__arm__)) && \
    (defined(__GNUC__) || defined(__clang__))
    __asm__ __volatile__("yield");
#endif
}

}  // namespace engine::hints
