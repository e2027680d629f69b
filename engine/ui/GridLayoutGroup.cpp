/*
 * Arranges children in a grid of equal cells and reports how much room that grid asks for.
 * CellCounts is the shared step: it turns a child count, the constraint and the current rectangle
 * into columns and rows, from which SetLayout places the cells and MinSize gets the height. A
 * Flexible grid filled along rows takes its column count from the current width, so the width must
 * be settled before its height is asked.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void GridLayoutGroup::Reflect(FieldTable<GridLayoutGroup>& t) {
    t.Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("startCorner", &GridLayoutGroup::startCorner)
        .Field("startAxis", &GridLayoutGroup::startAxis)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

namespace {
// Rounds up: 7 children in lines of 3 give (7 + 2) / 3 = 3 lines. A divisor of zero or less
// returns a instead of dividing.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }
}  // namespace

void GridLayoutGroup::CellCounts(int count, int& columns, int& rows) const {
    int fixed = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        columns = fixed;
        rows = std::max(1, CeilDiv(count, columns));
        return;
    }
    if (constraint == Constraint::FixedRowCount) {
        rows = fixed;
        columns = std::max(1, CeilDiv(count, rows));
        return;
    }
    auto* self = GetComponent<RectTransform>();
    Rect r = self ? self->rect() : Rect{};
    if (startAxis == Axis::Horizontal) {
        // n columns need only n - 1 gaps, so one extra spacing makes the division come out even:
        // width 320, cells of 100 and spacing 10 give 330 / 110 = 3. The 0.001 keeps rounding from
        // losing a column that just fits.
        float room = r.width - static_cast<float>(padding.horizontal()) + spacing.x + 0.001f;
        // The inner bound prevents a division by zero; the outer one keeps a column even when no
        // whole cell fits.
        columns = std::max(1, static_cast<int>(std::floor(room / std::max(1e-3f, cellSize.x + spacing.x))));
        rows = std::max(1, CeilDiv(count, columns));
    } else {
        float room = r.height - static_cast<float>(padding.vertical()) + spacing.y + 0.001f;
        rows = std::max(1, static_cast<int>(std::floor(room / std::max(1e-3f, cellSize.y + spacing.y))));
        columns = std::max(1, CeilDiv(count, rows));
    }
}

float GridLayoutGroup::MinSize(int axis) const {
    int count = static_cast<int>(RectChildren().size());
    int lines;
    if (axis == 0) {
        // A Flexible grid can shrink to a single column, so that is its minimum width.
        lines = constraint == Constraint::FixedColumnCount ? std::max(1, constraintCount)
                : constraint == Constraint::FixedRowCount  ? CeilDiv(count, std::max(1, constraintCount))
                                                           : 1;
        return static_cast<float>(padding.horizontal()) +
               (cellSize.x + spacing.x) * static_cast<float>(lines) - spacing.x;
    }
    int columns, rows;
    CellCounts(count, columns, rows);
    if (constraint == Constraint::FixedRowCount) rows = std::max(1, constraintCount);
    return static_cast<float>(padding.vertical()) + (cellSize.y + spacing.y) * static_cast<float>(rows) -
           spacing.y;
}

float GridLayoutGroup::PreferredSize(int axis) const {
    if (axis == 1 || constraint != Constraint::Flexible) return MinSize(axis);
    int count = static_cast<int>(RectChildren().size());
    // Aims at a roughly square grid: 10 children give ceil(3.16) = 4 columns.
    int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count)))));
    return static_cast<float>(padding.horizontal()) + (cellSize.x + spacing.x) * static_cast<float>(columns) -
           spacing.x;
}

void GridLayoutGroup::SetLayout() {
    const auto& children = RectChildren();
    int count = static_cast<int>(children.size());
    if (count == 0) return;
    int columns, rows;
    CellCounts(count, columns, rows);
    int perMain = startAxis == Axis::Horizontal ? columns : rows;
    int actualX, actualY;
    // Only columns and rows in use count towards the aligned block: 2 children where 5 columns fit
    // make actualX 2.
    if (startAxis == Axis::Horizontal) {
        actualX = std::clamp(columns, 1, count);
        actualY = std::clamp(rows, 1, CeilDiv(count, perMain));
    } else {
        actualY = std::clamp(rows, 1, count);
        actualX = std::clamp(columns, 1, CeilDiv(count, perMain));
    }
    float needX = static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x;
    float needY = static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y;
    float startX = StartOffset(0, needX), startY = StartOffset(1, needY);
    int corner = static_cast<int>(startCorner);
    for (int i = 0; i < count; ++i) {
        int x = startAxis == Axis::Horizontal ? i % perMain : i / perMain;
        int y = startAxis == Axis::Horizontal ? i / perMain : i % perMain;
        // Right corners have odd values and lower corners are 2 and 3, so remainder and quotient
        // tell which axes to mirror. With actualX 3, x 0 becomes 2.
        if (corner % 2 == 1) x = actualX - 1 - x;
        if (corner / 2 == 1) y = actualY - 1 - y;
        SetChildAlongAxis(children[i], 0, startX + (cellSize.x + spacing.x) * static_cast<float>(x),
                          cellSize.x);
        SetChildAlongAxis(children[i], 1, startY + (cellSize.y + spacing.y) * static_cast<float>(y),
                          cellSize.y);
    }
}

}  // namespace engine
