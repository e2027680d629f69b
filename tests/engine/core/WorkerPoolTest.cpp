#include "engine/core/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

using engine::WorkerPool;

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
            for (int i = 0; i < parts; ++i) ASSERT_EQ(hits[static_cast<size_t>(i)].load(), 1) << helpers << " helpers, run " << run;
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
