// The nearest-monster index: the same answers as sorting every monster by distance and then by
// creation order, for counts from nothing to more than there are.

#include "game/monsters/MonstersGrid.h"

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using ostra::MonsterNode;
using ostra::MonstersGrid;

namespace {

engine::GameObject* Tag(int i) {
    return reinterpret_cast<engine::GameObject*>(static_cast<uintptr_t>(i + 1) * 16);
}

std::vector<engine::GameObject*> Values(const std::vector<MonsterNode>& nodes) {
    // Drops the positions, so a comparison checks which monsters came back and in what order.
    std::vector<engine::GameObject*> v;
    for (const MonsterNode& n : nodes) v.push_back(n.value);
    return v;
}

// The reference: every node sorted by (squared distance, creation order).
std::vector<engine::GameObject*> Sorted(const std::vector<MonsterNode>& all, engine::Vector2 p, int k) {
    std::vector<int> idx(all.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
    // Squared distance gives the same order as distance, so no square root is needed.
    auto d2 = [&](int i) {
        const float dx = all[static_cast<size_t>(i)].key.x - p.x,
                    dy = all[static_cast<size_t>(i)].key.y - p.y;
        return dx * dx + dy * dy;
    };
    // The sort has to be stable: idx starts in creation order, and equal distances must keep it.
    std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) { return d2(a) < d2(b); });
    std::vector<engine::GameObject*> v;
    // A negative k runs no rounds and a k above the node count stops at the last node, which is
    // what the index must also do.
    for (int i = 0; i < std::min<int>(k, static_cast<int>(idx.size())); ++i)
        v.push_back(all[static_cast<size_t>(idx[static_cast<size_t>(i)])].value);
    return v;
}

}  // namespace

TEST(NearestMonsters, CountsFromNothingToMoreThanThereAre) {
    std::vector<MonsterNode> nodes{{{3, 0}, Tag(0)}, {{1, 0}, Tag(1)}};
    MonstersGrid grid;
    grid.Build(nodes.data(), 2);
    // Tag(99) is in no grid, so finding it after a query would mean that old contents were kept,
    // even for a count of -3 or 0.
    std::vector<MonsterNode> out{{{9, 9}, Tag(99)}};  // the caller's buffer, replaced
    struct Case {
        int count;
        std::vector<engine::GameObject*> want;
    } cases[] = {{-3, {}},
                 {0, {}},
                 {1, {Tag(1)}},
                 {2, {Tag(1), Tag(0)}},
                 {3, {Tag(1), Tag(0)}},
                 {100, {Tag(1), Tag(0)}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.count);
        EXPECT_EQ(grid.Nearest({0, 0}, k.count, out), static_cast<int>(k.want.size()));
        EXPECT_EQ(Values(out), k.want);
    }
    grid.Clear();
    // The buffer still holds two nodes from the count of 100, so an emptied grid has to clear it
    // as well as return 0.
    EXPECT_EQ(grid.Nearest({0, 0}, 5, out), 0);
    EXPECT_TRUE(out.empty());
}

TEST(NearestMonsters, TiesGoToTheEarlierCreated) {
    // Four at the same distance, two on the same spot.
    std::vector<MonsterNode> nodes{
        {{0, 2}, Tag(0)}, {{2, 0}, Tag(1)}, {{-2, 0}, Tag(2)}, {{2, 0}, Tag(3)}, {{5, 5}, Tag(4)}};
    MonstersGrid grid;
    grid.Build(nodes.data(), static_cast<int>(nodes.size()));
    std::vector<MonsterNode> out;
    // Tags 0 to 3 all lie at squared distance 4 and Tag(4) at 50. A count of 3 cuts through the
    // tie, so the last created of the four, Tag(3), is left out.
    grid.Nearest({0, 0}, 3, out);
    EXPECT_EQ(Values(out), (std::vector<engine::GameObject*>{Tag(0), Tag(1), Tag(2)}));
    // Tag(1) and Tag(3) are both at distance zero here, and the earlier one comes first.
    grid.Nearest({2, 0}, 2, out);
    EXPECT_EQ(Values(out), (std::vector<engine::GameObject*>{Tag(1), Tag(3)}));
}

TEST(NearestMonsters, AnswersAsSortingEveryMonsterInCrowdsOfEveryShape) {
    // The fixed seed gives the same crowds and queries on each run, so a failure can be repeated.
    engine::RandomSource rnd(11);
    struct Case {
        const char* name;
        int n;
        float spread;
        bool grid;  // positions on a lattice: many exact ties
    } cases[] = {
        {"one", 1, 10, false},      {"few", 7, 10, false},      {"ring", 300, 15, false},
        {"crowd", 3000, 20, false}, {"lattice", 900, 10, true}, {"one spot", 50, 0, false},
        {"a line", 400, 30, false},
    };
    MonstersGrid grid;
    std::vector<MonsterNode> out;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<MonsterNode> nodes;
        for (int i = 0; i < k.n; ++i) {
            float x = rnd.Range(-k.spread, k.spread), y = rnd.Range(-k.spread, k.spread);
            // Rounding leaves 21 x 21 = 441 places for 900 monsters, so some must share a spot.
            if (k.grid) x = std::round(x), y = std::round(y);
            if (std::string(k.name) == "a line") y = 0;
            nodes.push_back({{x, y}, Tag(i)});
        }
        // The same grid serves each shape in turn, so Build must replace what the last case left
        // behind.
        grid.Build(nodes.data(), k.n);
        for (int q = 0; q < 60; ++q) {
            // Queries reach well outside the crowd: a spread of 15 gives -35 to 35, and a spread
            // of 0 still gives -5 to 5.
            engine::Vector2 p{rnd.Range(-2 * k.spread - 5, 2 * k.spread + 5),
                              rnd.Range(-2 * k.spread - 5, 2 * k.spread + 5)};
            // Half a step in x puts the query midway between two columns: from 0.5, columns 0 and
            // 1 are equally far, which forces ties.
            if (k.grid) p = {std::round(p.x) + 0.5f, std::round(p.y)};
            // 80 is more than the smallest crowds hold, so those queries must return everyone.
            for (int count : {1, 5, 20, 80}) {
                grid.Nearest(p, count, out);
                ASSERT_EQ(Values(out), Sorted(nodes, p, count)) << "query " << q << " count " << count;
            }
        }
    }
}
