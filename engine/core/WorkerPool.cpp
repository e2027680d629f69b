#include "engine/core/WorkerPool.h"

#include "engine/core/Config.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>

#if defined(__linux__)
#include <sched.h>
#endif

namespace engine {
namespace {

// How long the caller looks for the last parts of a run to finish before it sleeps until they
// have: about one part's time in the trigger step, so a helper that is working is waited for
// on the spot, and one that lost its core is not spun for.
constexpr auto kCallerSpin = std::chrono::microseconds(50);

// A short pause in a spin: lets the other thread of the core run and saves power.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#else
    std::this_thread::yield();
#endif
}

constexpr uint64_t Tag(uint32_t run, int part) { return uint64_t{run} << 32 | static_cast<uint32_t>(part); }

int HelpersFromSettings() {
    const int wanted = Config::GetInt("engine.workerThreads", WorkerPool::kDefaultHelpers);
    if (wanted < 0 || wanted > 64) {
        Log::Warning("engine.workerThreads must be 0 to 64 (got " + std::to_string(wanted) + "); using " +
                     std::to_string(WorkerPool::kDefaultHelpers));
        return WorkerPool::kDefaultHelpers;
    }
    // Never more threads than cores: a helper that has to share a core with the caller only
    // slows it.
    return std::min(wanted, WorkerPool::UsableCores() - 1);
}

}  // namespace

int WorkerPool::UsableCores() {
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

WorkerPool::WorkerPool(Engine&) { Start(HelpersFromSettings()); }

WorkerPool::WorkerPool(int helpers) { Start(std::max(helpers, 0)); }

void WorkerPool::Start(int helpers) {
    lanes_ = std::make_unique<Lane[]>(static_cast<size_t>(helpers) + 1);
    threads_.reserve(static_cast<size_t>(helpers));
    for (int i = 0; i < helpers; ++i) threads_.emplace_back([this, i] { HelperLoop(i + 1); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        run_.fetch_add(1, std::memory_order_release);
    }
    run_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void WorkerPool::RunErased(int parts, void* ctx, Fn fn) {
    if (parts <= 0) return;
    if (running_ || threads_.empty() || parts == 1) {
        // Nested, alone or too small to share: on the spot, with the same error rule.
        std::exception_ptr first;
        for (int i = 0; i < parts; ++i) {
            try {
                fn(ctx, i);
            } catch (...) {
                if (!first) first = std::current_exception();
            }
        }
        if (first) std::rethrow_exception(first);
        return;
    }
    running_ = true;
    const Job job{ctx, fn, parts};
    uint32_t run;
    {
        // Every part of the last run has finished, so nobody holds a part: a helper still
        // looking at the lanes with the last run's number takes nothing.
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = job;
        // A number never repeats within any helper's lifetime in practice (2^32 runs).
        run = run_.load(std::memory_order_relaxed) + 1;
        const int lanes = concurrency();
        for (int t = 0; t < lanes; ++t) {
            const int first = static_cast<int>(int64_t{parts} * t / lanes);
            lanes_[t].next.store(Tag(run, first), std::memory_order_relaxed);
        }
        finished_.store(0, std::memory_order_relaxed);
        run_.store(run, std::memory_order_release);
    }
    run_.notify_all();
    Work(job, run, 0);
    WaitForParts(parts);
    running_ = false;
    std::exception_ptr error;
    {
        std::lock_guard<std::mutex> lock(errorMutex_);
        error.swap(error_);
    }
    if (error) std::rethrow_exception(error);
}

void WorkerPool::WaitForParts(int parts) {
    // What is left are parts that helpers have taken and are working on.
    int done = finished_.load(std::memory_order_acquire);
    if (done == parts) return;
    const auto until = std::chrono::steady_clock::now() + kCallerSpin;
    for (int i = 1; done < parts; ++i) {
        CpuRelax();
        done = finished_.load(std::memory_order_acquire);
        if ((i & 63) == 0 && std::chrono::steady_clock::now() >= until) break;
    }
    while (done < parts) {
        finished_.wait(done, std::memory_order_acquire);
        done = finished_.load(std::memory_order_acquire);
    }
}

void WorkerPool::Work(const Job& job, uint32_t run, int lane) {
    const int lanes = concurrency();
    for (int k = 0; k < lanes; ++k) {
        const int t = (lane + k) % lanes;
        std::atomic<uint64_t>& next = lanes_[t].next;
        const int end = static_cast<int>(int64_t{job.parts} * (t + 1) / lanes);
        uint64_t word = next.load(std::memory_order_relaxed);
        for (;;) {
            if (static_cast<uint32_t>(word >> 32) != run) return;  // that run is over
            const int part = static_cast<int>(static_cast<uint32_t>(word));
            if (part >= end) break;
            if (!next.compare_exchange_weak(word, word + 1, std::memory_order_relaxed)) continue;
            try {
                job.fn(job.ctx, part);
            } catch (...) {
                std::lock_guard<std::mutex> lock(errorMutex_);
                if (!error_) error_ = std::current_exception();
            }
            // The caller may be asleep on the count once the rest is taken.
            if (finished_.fetch_add(1, std::memory_order_acq_rel) + 1 == job.parts) finished_.notify_one();
            word = next.load(std::memory_order_relaxed);
        }
    }
}

void WorkerPool::HelperLoop(int lane) {
    uint32_t seen = 0;
    for (;;) {
        run_.wait(seen, std::memory_order_acquire);
        Job job;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_) return;
            seen = run_.load(std::memory_order_relaxed);
            job = job_;
        }
        // The copy may be of a run that is over by now; Work then takes nothing.
        Work(job, seen, lane);
    }
}

}  // namespace engine
