#pragma once
// Base of the components that place their children (the active ones with a RectTransform that
// do not ignore layout) inside their own rectangle, minus padding. The layout pass runs them
// parent first, every frame, before the children's rectangles are computed. Placed children
// are anchored to the group's upper-left corner.

#include "engine/core/Component.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

#include <vector>

namespace engine {

class RectTransform;

class LayoutGroup : public Component {
    OSTRA_COMPONENT(LayoutGroup, Component)
public:
    static void Reflect(FieldTable<LayoutGroup>& t);

    /// Places the children inside the group's current rectangle.
    virtual void SetLayout() = 0;
    /// What the group needs along `axis` (0 horizontal, 1 vertical) to fit its children.
    virtual float MinSize(int axis) const = 0;
    /// What the group would like along `axis`.
    virtual float PreferredSize(int axis) const = 0;
    /// How much of any spare room the group would take along `axis`.
    virtual float FlexibleSize(int /*axis*/) const { return 0; }

    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

protected:
    /// The children taking part in the layout, in sibling order (valid until the next call).
    const std::vector<RectTransform*>& RectChildren() const;
    /// Puts a child at `pos` (from the group's upper-left inner edge, growing right or down)
    /// with `size` along `axis`; a negative size keeps the child's current size.
    void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const;
    /// Where a block of `size` starts along `axis` when aligned in the group's inner space.
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    /// The alignment fraction along `axis` (0 left / top, 1 right / bottom).
    float AlignmentOnAxis(int axis) const;

private:
    // Refilled on every call, kept so that a steady frame allocates nothing.
    mutable std::vector<RectTransform*> children_;
};

}  // namespace engine
