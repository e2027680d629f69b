#pragma once
// The one place where engine code gives the processor hints about memory and waiting. A hint
// changes when memory is fetched or how a wait spins, never what a program computes, and the
// portable path (built with OSTRA_MEMORY_HINTS off, as the sanitizer preset does, and on any
// processor without the instructions) does nothing at all. Null or stale pointers are fine:
// nothing is read through them.

#include <cstddef>
#include <cstdint>

#if OSTRA_MEMORY_HINTS && defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::hints {

namespace detail {
// GCC takes a prefetch for free of side effects: a helper made only of prefetches then counts
// as a pure function, and its calls are dropped as unused. An empty asm that names the address
// (and touches no memory) keeps every hint where it was written.
inline void Keep(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __asm__ __volatile__("" : : "r"(p));
#else
    (void)p;
#endif
}
}  // namespace detail

/// Asks for the cache line that holds `p`.
inline void Prefetch(const void* p) {
#if OSTRA_MEMORY_HINTS && (defined(__GNUC__) || defined(__clang__))
    __builtin_prefetch(p);
    detail::Keep(p);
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
    detail::Keep(p);
#else
    (void)p;
    (void)bytes;
#endif
}

/// Tells the processor that the calling thread is spinning on a value another thread will
/// change (lets a sibling hardware thread run and saves power while it waits). For the engine's
/// spinning waits (the worker pool's).
inline void SpinPause() {
#if OSTRA_MEMORY_HINTS && defined(__SSE2__)
    _mm_pause();
#elif OSTRA_MEMORY_HINTS && (defined(__aarch64__) || defined(__arm__)) && \
    (defined(__GNUC__) || defined(__clang__))
    __asm__ __volatile__("yield");
#endif
}

}  // namespace engine::hints
