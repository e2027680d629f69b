/*
 * Runs a PairTable and a std::unordered_map through the same seeded stream of sets, erases and
 * lookups, comparing answers and sizes as it goes, then checks clearing and a fresh table.
 */
#include "engine/physics/PairTable.h"

#include <gtest/gtest.h>

#include <random>
#include <unordered_map>

using engine::PairTable;

TEST(PairTable, AgreesWithAReferenceMapUnderMixedInsertsAndErases) {
    // Few distinct slots make long probe runs and many erasures inside them, which is where
    // backward-shift deletion can go wrong.
    std::mt19937 rng(7);
    // The 91 slots give 91 * 92 / 2 = 4186 unordered pairs, equal slots included, so 50000 rounds
    // keep hitting the same keys.
    std::uniform_int_distribution<uint32_t> slot(0, 90);
    std::uniform_int_distribution<int> op(0, 2);
    PairTable table;
    std::unordered_map<uint64_t, uint32_t> reference;
    for (int i = 0; i < 50000; ++i) {
        uint32_t a = slot(rng), b = slot(rng);
        uint64_t key = PairTable::PairKey(a, b);
        ASSERT_EQ(key, PairTable::PairKey(b, a));
        switch (op(rng)) {
            case 0:
                table.Set(key, static_cast<uint32_t>(i));
                reference[key] = static_cast<uint32_t>(i);
                break;
            case 1:
                ASSERT_EQ(table.Erase(key), reference.erase(key) == 1);
                break;
            default: {
                auto it = reference.find(key);
                ASSERT_EQ(table.Find(key), it == reference.end() ? PairTable::kNone : it->second);
            }
        }
        ASSERT_EQ(table.size(), reference.size());
    }
    // A full sweep catches entries lost without being looked up since.
    for (auto& [key, value] : reference) ASSERT_EQ(table.Find(key), value);
    table.Clear();
    EXPECT_EQ(table.size(), 0u);
    // The reference is not cleared, so this key was still stored just before Clear.
    EXPECT_EQ(table.Find(reference.begin()->first), PairTable::kNone);
    EXPECT_FALSE(PairTable().Erase(1));
    EXPECT_EQ(PairTable().Find(1), PairTable::kNone);
}
