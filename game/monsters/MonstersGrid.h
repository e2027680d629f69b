#pragma once
// The index behind MonstersTree: the living monsters of this frame hashed by position into a
// uniform grid (one stable counting sort per frame, about two monsters per cell), asked for
// the k nearest by widening rings of cells around the point until no unseen cell can hold a
// nearer one. Ties of distance go to the earlier created monster, so the answers are those of
// sorting every monster by (squared distance, creation order). Building and asking allocate
// nothing once the buffers have grown to the crowd.
//
// Measured against a k-d tree built in place and a plain scan (design.md, the monster step).

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
}

namespace ostra {

/// One node: the monster's key (x, y) and its scene object.
struct MonsterNode {
    engine::Vector2 key{};
    engine::GameObject* value = nullptr;
};

class MonstersGrid {
public:
    /// Replaces the content with `nodes` (creation order: index = order).
    void Build(const MonsterNode* nodes, int count);
    /// Empties the index.
    void Clear() { count_ = 0; }
    int Count() const { return count_; }
    const MonsterNode& Node(int i) const { return nodes_[static_cast<size_t>(i)]; }

    /// Writes the up to `findCount` nodes nearest to `p` into `out`, nearest first; answers
    /// how many were written (0 for a count of 0 or less).
    int Nearest(engine::Vector2 p, int findCount, std::vector<MonsterNode>& out) const;

    /// The same answer by looking at every node (the reference the grid is tested against).
    int NearestByScan(engine::Vector2 p, int findCount, std::vector<MonsterNode>& out) const;

private:
    struct Hit {
        float d2;
        int32_t order;
        bool operator<(const Hit& o) const { return d2 < o.d2 || (d2 == o.d2 && order < o.order); }
    };
    void Offer(Hit h, int k) const;
    int Write(std::vector<MonsterNode>& out) const;

    std::vector<MonsterNode> nodes_;
    std::vector<int32_t> cellStart_;  // cellCount + 1 prefix sums
    std::vector<int32_t> sorted_;     // node indices by cell, creation order within a cell
    std::vector<int32_t> cellOf_;
    int count_ = 0;
    int gx_ = 1, gy_ = 1;
    float minX_ = 0, minY_ = 0, cell_ = 1, inv_ = 1;
    mutable std::vector<Hit> best_;
};

}  // namespace ostra
