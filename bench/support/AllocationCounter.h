#pragma once
// Counts every heap allocation made through operator new, so a benchmark can report
// allocations per step. It replaces the global allocation functions: include it in exactly one
// file of a benchmark program (each bench/*.cpp is a program of its own).
//
// To find where the counted allocations come from, a benchmark calls TraceFrom() where its
// measured part starts and TraceEnd() where it ends; with OSTRA_BENCH_ALLOC_TRACE=<file> set,
// the call stack of every allocation in between is written to <file> at exit (a block of
// "module(+offset)" frames per allocation; tools/alloc_stacks.py groups and names them).

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <execinfo.h>
#include <sys/mman.h>
#include <unistd.h>

namespace ostra_bench {
inline std::atomic<long> g_allocations{0};
/// Allocations made so far by this process.
inline long AllocationCount() { return g_allocations.load(std::memory_order_relaxed); }

namespace trace {
constexpr int kDepth = 48;
constexpr std::size_t kRecords = 1 << 18;
inline std::atomic<bool> on{false};
inline std::atomic<bool> inside{false};
inline void** frames = nullptr;  // kRecords records of kDepth + 1 slots (the depth first)
inline std::atomic<std::size_t> used{0};
inline const char* path = nullptr;

inline void Record() {
    bool expected = false;
    if (!inside.compare_exchange_strong(expected, true)) return;  // one thread at a time
    const std::size_t i = used.load(std::memory_order_relaxed);
    if (i < kRecords) {
        void** slot = frames + i * (kDepth + 1);
        const int n = backtrace(slot + 1, kDepth);
        slot[0] = reinterpret_cast<void*>(static_cast<std::intptr_t>(n));
        used.store(i + 1, std::memory_order_relaxed);
    }
    inside.store(false);
}

inline void Dump() {
    on.store(false);
    std::FILE* f = std::fopen(path, "w");
    if (!f) return;
    const int fd = fileno(f);
    for (std::size_t i = 0; i < used.load(); ++i) {
        void** slot = frames + i * (kDepth + 1);
        const int n = static_cast<int>(reinterpret_cast<std::intptr_t>(slot[0]));
        std::fflush(f);
        dprintf(fd, "@@ %zu\n", i);
        backtrace_symbols_fd(slot + 1, n, fd);
    }
    std::fclose(f);
}
}  // namespace trace

/// Starts recording the allocations' call stacks, when OSTRA_BENCH_ALLOC_TRACE names a file.
inline void TraceFrom() {
    if (!trace::path && !(trace::path = std::getenv("OSTRA_BENCH_ALLOC_TRACE"))) return;
    if (!trace::frames) {
        const std::size_t bytes = trace::kRecords * (trace::kDepth + 1) * sizeof(void*);
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return;
        trace::frames = static_cast<void**>(p);
        void* warm[4];
        backtrace(warm, 4);  // its first call loads the unwinder (which allocates)
        std::atexit(trace::Dump);
    }
    trace::on.store(true);
}
/// Stops recording (the measured part is over).
inline void TraceEnd() { trace::on.store(false); }
}  // namespace ostra_bench

// The replacements pair malloc with free; GCC cannot see that they are one pair once inlined.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    ostra_bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (ostra_bench::trace::on.load(std::memory_order_relaxed)) ostra_bench::trace::Record();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
