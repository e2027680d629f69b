#pragma once
// Children in a grid of equal cells, filled from a start corner along rows or columns. The
// column count follows the width (Flexible) or is fixed directly or through a fixed row count.

#include "engine/core/Math.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup final : public LayoutGroup {
    OSTRA_COMPONENT(GridLayoutGroup, LayoutGroup)
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    static void Reflect(FieldTable<GridLayoutGroup>& t);

    void SetLayout() override;
    float MinSize(int axis) const override;
    float PreferredSize(int axis) const override;

    /// Columns and rows the grid would use for `count` children in its current width.
    void CellCounts(int count, int& columns, int& rows) const;

    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
};

}  // namespace engine
