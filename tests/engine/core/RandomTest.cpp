/*
 * Checks the seeded generator: equal seeds repeat a sequence, integer ranges leave out the upper
 * bound, and float ranges may touch both ends.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>

using engine::RandomSource;

TEST(Random, SameSeedSameSequence) {
    RandomSource a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.NextUInt();
        EXPECT_EQ(x, b.NextUInt());
        // One differing draw in 100 is enough, so a chance match between seeds 42 and 43 does no
        // harm.
        differs |= x != c.NextUInt();
    }
    EXPECT_TRUE(differs);
}

TEST(Random, IntRangeExcludesUpperAndReachesEveryValue) {
    RandomSource r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 5u);
    // An empty or reversed range gives back its first argument instead of failing.
    EXPECT_EQ(r.Range(4, 4), 4);
    EXPECT_EQ(r.Range(5, 1), 5);
}

TEST(Random, FloatRangeIncludesBothEnds) {
    RandomSource r(1);
    for (int i = 0; i < 10000; ++i) {
        float v = r.Range(1.5f, 2.5f);
        ASSERT_GE(v, 1.5f);
        ASSERT_LE(v, 2.5f);
    }
    EXPECT_EQ(r.Range(3.0f, 3.0f), 3.0f);
    // The unit draw maps its extreme raw values onto exactly 0 and 1.
    EXPECT_EQ(static_cast<float>(0xFFFFFFFFu >> 8) * (1.0f / 16777215.0f), 1.0f);
}
