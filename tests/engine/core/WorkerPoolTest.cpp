#include "engine/core/WorkerPool.h"

#include "engine/core/Config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <stdexcept>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

using engine::WorkerPool;

namespace {

double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

}  // namespace

TEST(WorkerPool, EveryPartRunsExactlyOnceWhateverTheHelpers) {
    for (int helpers : {0, 1, 3}) {
        WorkerPool pool(helpers);
        EXPECT_EQ(pool.concurrency(), helpers + 1);
        // Many short runs back to back: a helper that wakes late must never take a part of a
        // run it did not copy.
        for (int run = 0; run < 500; ++run) {
            const int parts = 1 + run % 9;
            std::vector<std::atomic<int>> hits(static_cast<size_t>(parts));
            pool.Run(parts, [&](int part) { hits[static_cast<size_t>(part)].fetch_add(1); });
            for (int i = 0; i < parts; ++i)
                ASSERT_EQ(hits[static_cast<size_t>(i)].load(), 1) << helpers << " helpers, run " << run;
        }
        pool.Run(0, [](int) { FAIL() << "no parts, no calls"; });
    }
}

TEST(WorkerPool, TheFirstErrorComesBackAfterEveryPartHasRun) {
    WorkerPool pool(3);
    std::atomic<int> ran{0};
    EXPECT_THROW(pool.Run(8,
                          [&](int part) {
                              ran.fetch_add(1);
                              if (part % 3 == 1) throw std::runtime_error("part failed");
                          }),
                 std::runtime_error);
    EXPECT_EQ(ran.load(), 8);
    // Still usable.
    std::atomic<int> again{0};
    pool.Run(4, [&](int) { again.fetch_add(1); });
    EXPECT_EQ(again.load(), 4);
}

TEST(WorkerPool, ARunInsideAPartRunsOnTheSpot) {
    WorkerPool pool(2);
    std::atomic<int> inner{0};
    pool.Run(3, [&](int) { pool.Run(4, [&](int) { inner.fetch_add(1); }); });
    EXPECT_EQ(inner.load(), 12);
}

TEST(WorkerPool, TheCallerTakesTheLanesOfAHelperThatCannotGoOn) {
    // The helper that takes a part is held in it until every other part is done: as a helper
    // that lost its core would be. The caller must not wait for that helper's lane to move,
    // but take the rest of it itself (else this waits out the hang guard).
    WorkerPool pool(1);
    const std::thread::id caller = std::this_thread::get_id();
    for (int round = 0; round < 50; ++round) {
        constexpr int kParts = 16;
        std::atomic<int> done{0}, byCaller{0}, stuck{0};
        std::vector<std::atomic<int>> hits(kParts);
        pool.Run(kParts, [&](int part) {
            hits[static_cast<size_t>(part)].fetch_add(1);
            if (std::this_thread::get_id() == caller) {
                byCaller.fetch_add(1);
            } else {
                const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                while (done.load() < kParts - 1)
                    if (std::chrono::steady_clock::now() > guard) {
                        stuck.fetch_add(1);
                        break;
                    }
            }
            done.fetch_add(1);
        });
        ASSERT_EQ(stuck.load(), 0) << "round " << round;
        EXPECT_GE(byCaller.load(), kParts - 1) << "round " << round;
        for (int i = 0; i < kParts; ++i)
            ASSERT_EQ(hits[static_cast<size_t>(i)].load(), 1) << "round " << round << ", part " << i;
    }
}

TEST(WorkerPool, IdleHelpersSleep) {
    WorkerPool pool(3);
    std::atomic<int> ran{0};
    for (int run = 0; run < 20; ++run) pool.Run(8, [&](int) { ran.fetch_add(1); });
    EXPECT_EQ(ran.load(), 160);
    // Three helpers spinning for the next run would burn about three times the pause.
    const double before = ProcessCpuSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const double spent = ProcessCpuSeconds() - before;
    EXPECT_LT(spent, 0.1) << "CPU seconds spent while no run came";
}

TEST(WorkerPool, NeverMoreThreadsThanTheCoresTheProcessMayUse) {
#if defined(__linux__)
    // The affinity, not the machine: pinned to one core (as `taskset -c N` would), the pool
    // counts one core, and an engine's pool runs everything on the caller even when the
    // settings ask for helpers.
    cpu_set_t all;
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(WorkerPool::UsableCores(), CPU_COUNT(&all));
    int first = 0;
    while (!CPU_ISSET(first, &all)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int pinned = WorkerPool::UsableCores();
    engine::Config::Set("engine.workerThreads", "3");
    int concurrency = 0;
    {
        engine::Engine engine;
        concurrency = engine.Service<WorkerPool>().concurrency();
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    EXPECT_EQ(pinned, 1);
    EXPECT_EQ(concurrency, 1);
    {
        // With the cores back, the helpers asked for, as far as there are cores for them.
        engine::Engine engine;
        EXPECT_EQ(engine.Service<WorkerPool>().concurrency(), std::min(3, CPU_COUNT(&all) - 1) + 1);
    }
    engine::Config::Clear();
#else
    EXPECT_GE(WorkerPool::UsableCores(), 1);
#endif
}
