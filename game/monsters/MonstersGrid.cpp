/*
 * Answers which monsters are nearest to a point without looking at the whole crowd. Build sorts
 * the nodes into square cells; Nearest walks rings of cells outwards and hands each node to Offer,
 * which keeps the best k in order, and Write copies them out. Build must run again after monsters
 * move, since the nodes are copies. The const queries share the buffer best_, so one grid cannot
 * serve two queries at the same time.
 */
#include "game/monsters/MonstersGrid.h"

#include <algorithm>
#include <cmath>

namespace ostra {

void MonstersGrid::Build(const MonsterNode* nodes, int count) {
    count_ = count;
    // The buffers only grow, so nodes_ may hold old entries past the end; count_ marks the valid
    // ones.
    if (nodes_.size() < static_cast<size_t>(count)) nodes_.resize(static_cast<size_t>(count));
    std::copy(nodes, nodes + count, nodes_.begin());
    // The cell arrays stay as they were, which is harmless because the queries answer nothing
    // while count_ is 0.
    if (count == 0) return;
    float minX = nodes[0].key.x, maxX = minX, minY = nodes[0].key.y, maxY = minY;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, nodes[i].key.x);
        maxX = std::max(maxX, nodes[i].key.x);
        minY = std::min(minY, nodes[i].key.y);
        maxY = std::max(maxY, nodes[i].key.y);
    }
    // A crowd on one point or one line has no width or height; the small minimum keeps the area
    // and the divisions above 0.
    const float w = std::max(maxX - minX, 1e-3f), h = std::max(maxY - minY, 1e-3f);
    // About two monsters per cell; at most 1024 cells a side.
    const float targetCells = std::max(1.0f, static_cast<float>(count) * 0.5f);
    // 200 monsters in a 40 by 10 box aim at 100 cells, so the side is sqrt(400 / 100) = 2, with 21
    // columns and 6 rows.
    cell_ = std::max(std::sqrt(w * h / targetCells), 1e-3f);
    gx_ = std::clamp(static_cast<int>(w / cell_) + 1, 1, 1024);
    gy_ = std::clamp(static_cast<int>(h / cell_) + 1, 1, 1024);
    // The side is fitted again to the final column and row counts, because the limit of 1024 may
    // have cut them and the cells must still span the box. In the example it becomes 40 / 21,
    // about 1.9. The slight excess keeps the largest key inside the last cell.
    cell_ = std::max(w / static_cast<float>(gx_), h / static_cast<float>(gy_)) * 1.0001f;
    inv_ = 1.0f / cell_;
    minX_ = minX;
    minY_ = minY;
    const size_t cells = static_cast<size_t>(gx_) * static_cast<size_t>(gy_);
    cellStart_.assign(cells + 1, 0);
    if (cellOf_.size() < static_cast<size_t>(count)) cellOf_.resize(static_cast<size_t>(count));
    if (sorted_.size() < static_cast<size_t>(count)) sorted_.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        int cx = std::clamp(static_cast<int>((nodes[i].key.x - minX_) * inv_), 0, gx_ - 1);
        int cy = std::clamp(static_cast<int>((nodes[i].key.y - minY_) * inv_), 0, gy_ - 1);
        int c = cy * gx_ + cx;
        cellOf_[static_cast<size_t>(i)] = c;
        // Counted one place higher, so that the sums below turn counts into starts. Counts of 2, 0
        // and 1 are stored as 0, 2, 0, 1 and become 0, 2, 2, 3: cell c owns the places from
        // cellStart_[c] up to cellStart_[c + 1].
        ++cellStart_[static_cast<size_t>(c) + 1];
    }
    for (size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
    // Stable: within a cell the nodes keep their creation order.
    std::vector<int32_t>& fill = cellOf_;  // reused as the write cursor after the sort key is read
    for (int i = 0; i < count; ++i) {
        int c = fill[static_cast<size_t>(i)];
        sorted_[static_cast<size_t>(cellStart_[static_cast<size_t>(c)]++)] = i;
    }
    // The cursors moved every start one cell on; shift back.
    for (size_t c = cells; c > 0; --c) cellStart_[c] = cellStart_[c - 1];
    cellStart_[0] = 0;
}

void MonstersGrid::Offer(Hit h, int k) const {
    // The list is sorted, so its last entry is the worst. With k = 2 and squared distances 1 and
    // 4, an offer of 2.25 drives out the 4. k must be at least 1, which both queries ensure first.
    if (static_cast<int>(best_.size()) == k) {
        if (!(h < best_.back())) return;
        best_.pop_back();
    }
    auto at = std::upper_bound(best_.begin(), best_.end(), h);
    best_.insert(at, h);
}

int MonstersGrid::Write(std::vector<MonsterNode>& out) const {
    out.clear();
    for (const Hit& h : best_) out.push_back(nodes_[static_cast<size_t>(h.order)]);
    return static_cast<int>(out.size());
}

int MonstersGrid::Nearest(engine::Vector2 p, int findCount, std::vector<MonsterNode>& out) const {
    best_.clear();
    if (findCount <= 0 || count_ == 0) return Write(out);
    const int k = std::min(findCount, count_);
    // Asking for most of the crowd: looking at everyone is as fast and simpler.
    if (k * 4 >= count_ || k > 64) return NearestByScan(p, k, out);
    if (best_.capacity() < static_cast<size_t>(k) + 1) best_.reserve(static_cast<size_t>(k) + 1);
    // A point outside the box starts from the nearest border cell.
    const int cx = std::clamp(static_cast<int>(std::floor((p.x - minX_) * inv_)), 0, gx_ - 1);
    const int cy = std::clamp(static_cast<int>(std::floor((p.y - minY_) * inv_)), 0, gy_ - 1);
    // The ring that reaches the farthest edge of the grid; by then every cell has been visited.
    const int maxR = std::max({cx, gx_ - 1 - cx, cy, gy_ - 1 - cy});
    auto visit = [&](int x, int y) {
        const int c = y * gx_ + x;
        for (int32_t s = cellStart_[static_cast<size_t>(c)]; s < cellStart_[static_cast<size_t>(c) + 1];
             ++s) {
            const int32_t i = sorted_[static_cast<size_t>(s)];
            const float dx = nodes_[static_cast<size_t>(i)].key.x - p.x;
            const float dy = nodes_[static_cast<size_t>(i)].key.y - p.y;
            Offer({dx * dx + dy * dy, i}, k);
        }
    };
    for (int r = 0; r <= maxR; ++r) {
        const int x0 = cx - r, x1 = cx + r, y0 = cy - r, y1 = cy + r;
        for (int y = std::max(y0, 0); y <= std::min(y1, gy_ - 1); ++y) {
            // The top and bottom rows of a ring are walked in full, the rows between only at their
            // two ends, so no cell is visited twice.
            if (y == y0 || y == y1) {
                for (int x = std::max(x0, 0); x <= std::min(x1, gx_ - 1); ++x) visit(x, y);
            } else {
                if (x0 >= 0) visit(x0, y);
                if (x1 < gx_ && x1 != x0) visit(x1, y);
            }
        }
        if (static_cast<int>(best_.size()) < k) continue;
        // The nearest a node in a cell not yet seen can be: the gap to the seen block's sides
        // that still have cells beyond them.
        float gap = INFINITY;
        // With cells of side 2 from minX_ = 0, a point at x = 5 and a ring reaching from column 1,
        // unseen nodes on the left are at least 5 - 2 = 3 away.
        if (x0 > 0) gap = std::min(gap, std::max(0.0f, p.x - (minX_ + static_cast<float>(x0) * cell_)));
        if (x1 < gx_ - 1)
            gap = std::min(gap, std::max(0.0f, minX_ + static_cast<float>(x1 + 1) * cell_ - p.x));
        if (y0 > 0) gap = std::min(gap, std::max(0.0f, p.y - (minY_ + static_cast<float>(y0) * cell_)));
        if (y1 < gy_ - 1)
            gap = std::min(gap, std::max(0.0f, minY_ + static_cast<float>(y1 + 1) * cell_ - p.y));
        // Strictly beyond: an unseen node at exactly the same distance may be older.
        if (gap == INFINITY || gap * gap * 0.999f > best_.back().d2) break;
    }
    return Write(out);
}

int MonstersGrid::NearestByScan(engine::Vector2 p, int findCount, std::vector<MonsterNode>& out) const {
    best_.clear();
    if (findCount <= 0 || count_ == 0) return Write(out);
    const int k = std::min(findCount, count_);
    if (k <= 64) {
        if (best_.capacity() < static_cast<size_t>(k) + 1) best_.reserve(static_cast<size_t>(k) + 1);
        for (int i = 0; i < count_; ++i) {
            const float dx = nodes_[static_cast<size_t>(i)].key.x - p.x;
            const float dy = nodes_[static_cast<size_t>(i)].key.y - p.y;
            Offer({dx * dx + dy * dy, i}, k);
        }
        return Write(out);
    }
    // For a large k, inserting into a sorted list would move many entries per node, so all
    // distances are collected and only the first k are sorted.
    best_.resize(static_cast<size_t>(count_));
    for (int i = 0; i < count_; ++i) {
        const float dx = nodes_[static_cast<size_t>(i)].key.x - p.x;
        const float dy = nodes_[static_cast<size_t>(i)].key.y - p.y;
        best_[static_cast<size_t>(i)] = {dx * dx + dy * dy, i};
    }
    std::partial_sort(best_.begin(), best_.begin() + k, best_.end());
    best_.resize(static_cast<size_t>(k));
    return Write(out);
}

}  // namespace ostra
