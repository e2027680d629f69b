#include "engine/core/WorkerPool.h"

#include "engine/core/Config.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>

namespace engine {
namespace {

constexpr int kMaxHelpers = 7;
// Helpers keep looking for a new run this long before they sleep: the physics step hands out
// work several times per step with a little work of the caller's own between, and waking a
// sleeping thread costs tens of microseconds.
constexpr auto kSpin = std::chrono::microseconds(1000);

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

int HelpersFromSettings() {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int fallback = std::min(cores - 1, kMaxHelpers);
    const int wanted = Config::GetInt("engine.workerThreads", fallback);
    if (wanted < 0 || wanted > 64) {
        Log::Warning("engine.workerThreads must be 0 to 64 (got " + std::to_string(wanted) + "); using " +
                     std::to_string(fallback));
        return fallback;
    }
    return wanted;
}

}  // namespace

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
        runSeen_.fetch_add(1);
    }
    wake_.notify_all();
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
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // A helper that copied the last job late may still be looking at the counters.
        while (busy_.load(std::memory_order_acquire) > 0) std::this_thread::yield();
        job_ = job;
        const int lanes = concurrency();
        for (int t = 0; t < lanes; ++t) {
            lanes_[t].next.store(static_cast<int>(int64_t{parts} * t / lanes), std::memory_order_relaxed);
            lanes_[t].end = static_cast<int>(int64_t{parts} * (t + 1) / lanes);
        }
        finished_.store(0, std::memory_order_relaxed);
        ++run_;
        runSeen_.store(run_, std::memory_order_release);
    }
    wake_.notify_all();
    Work(job, 0);
    while (finished_.load(std::memory_order_acquire) < parts) CpuRelax();
    running_ = false;
    std::exception_ptr error;
    {
        std::lock_guard<std::mutex> lock(errorMutex_);
        error.swap(error_);
    }
    if (error) std::rethrow_exception(error);
}

void WorkerPool::Work(const Job& job, int lane) {
    const int lanes = concurrency();
    for (int k = 0; k < lanes; ++k) {
        Lane& l = lanes_[(lane + k) % lanes];
        const int end = l.end;
        for (;;) {
            // Past the end the counter only grows, which is harmless: the next run resets it.
            const int part = l.next.fetch_add(1, std::memory_order_relaxed);
            if (part >= end) break;
            try {
                job.fn(job.ctx, part);
            } catch (...) {
                std::lock_guard<std::mutex> lock(errorMutex_);
                if (!error_) error_ = std::current_exception();
            }
            finished_.fetch_add(1, std::memory_order_release);
        }
    }
}

void WorkerPool::HelperLoop(int lane) {
    uint64_t seen = 0;
    for (;;) {
        // Spin a little for the next run, then sleep until it comes.
        const auto until = std::chrono::steady_clock::now() + kSpin;
        for (int i = 0; runSeen_.load(std::memory_order_acquire) == seen; ++i) {
            CpuRelax();
            if ((i & 63) == 0 && std::chrono::steady_clock::now() >= until) break;
        }
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [&] { return stop_ || run_ != seen; });
            if (stop_) return;
            seen = run_;
            job = job_;
            busy_.fetch_add(1, std::memory_order_acq_rel);
        }
        // Even a copy taken after its run ended is harmless: every part is handed out by then,
        // and the caller does not reset the counters while this helper is busy.
        Work(job, lane);
        busy_.fetch_sub(1, std::memory_order_acq_rel);
    }
}

}  // namespace engine
