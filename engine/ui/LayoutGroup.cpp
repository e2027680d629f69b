/*
 * Gives layout groups their shared placing arithmetic. It gathers the children that take part,
 * finds where an aligned block starts inside the padding, and turns a position measured right or
 * down from the upper-left corner into a child's anchors, size and anchored position. The child
 * list is one member refilled by each call, so a reference to it must not be held across another
 * call on the same group.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

namespace engine {

void LayoutGroup::Reflect(FieldTable<LayoutGroup>& t) {
    // Padding is written {"left": 0, "right": 0, "top": 0, "bottom": 0}; missing sides are 0.
    FieldInfo f;
    f.name = "padding";
    f.read = [](Component& c, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_object()) {
            ctx.Fail("padding must be an object with left, right, top and bottom");
            return false;
        }
        // Filled aside and assigned only after all four sides have been read, so a failed read
        // leaves the component's padding as it was.
        RectOffset p;
        int* sides[4] = {&p.left, &p.right, &p.top, &p.bottom};
        const char* names[4] = {"left", "right", "top", "bottom"};
        for (int i = 0; i < 4; ++i) {
            auto it = j.find(names[i]);
            if (it == j.end()) continue;
            if (!it->is_number()) {
                ctx.Fail(std::string("padding.") + names[i] + " must be a number");
                return false;
            }
            // Range-checked like every int field: 1e300 or 4294967297 is an error, not a wrap.
            if (!detail::ReadValue(*it, *sides[i], ctx)) return false;
        }
        static_cast<LayoutGroup&>(c).padding = p;
        return true;
    };
    f.copy = [](Component& dst, const Component& src, const ObjectRemap&) {
        static_cast<LayoutGroup&>(dst).padding = static_cast<const LayoutGroup&>(src).padding;
    };
    t.Custom(std::move(f));
    t.Field("childAlignment", &LayoutGroup::childAlignment);
}

const std::vector<RectTransform*>& LayoutGroup::RectChildren() const {
    children_.clear();
    for (Transform* child : transform()->children()) {
        auto* rt = child->GetComponent<RectTransform>();
        // TakesPart also rejects null, which drops children that have no RectTransform.
        if (LayoutUtility::TakesPart(rt)) children_.push_back(rt);
    }
    return children_;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    // The vertical fraction is flipped because positions on axis 1 grow downwards, so top must be
    // 0.
    return axis == 0 ? TextAnchors::Horizontal(childAlignment) : 1.0f - TextAnchors::Vertical(childAlignment);
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    auto* self = GetComponent<RectTransform>();
    Rect r = self ? self->rect() : Rect{};
    float required = requiredSpaceWithoutPadding +
                     static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    float available = axis == 0 ? r.width : r.height;
    // With width 200, padding 10 on each side and a block of 100, the surplus is 80; centred, the
    // block starts at 10 + 40 = 50. A block too large gives a negative surplus, so it overhangs
    // the side away from its alignment, or both sides when centred.
    float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const {
    if (!child) return;
    // The size is read before the anchors are collapsed below, so a stretched child keeps the size
    // it has now.
    if (size < 0) {
        Rect r = child->rect();
        size = axis == 0 ? r.width : r.height;
    }
    // Tells the child's next SyncTransform to keep the position set here instead of taking back a
    // moved Transform; that call clears the flag again.
    child->driven_ = true;
    // Anchored at the group's upper-left corner; positions grow rightwards and downwards.
    Vector2 aMin = child->anchorMin_, aMax = child->anchorMax_, sizeDelta = child->sizeDelta_;
    Vector2 at = child->anchoredPosition_;
    // Only the given axis changes, so placing a child fully takes one call per axis. With pos 10,
    // size 40 and a centred pivot, x becomes 10 + 20 = 30 and y becomes -10 - 20 = -30.
    if (axis == 0) {
        aMin.x = aMax.x = 0;
        sizeDelta.x = size;
        at.x = pos + size * child->pivot_.x;
    } else {
        aMin.y = aMax.y = 1;
        sizeDelta.y = size;
        at.y = -pos - size * (1 - child->pivot_.y);
    }
    // Through the setters: only a value that changed makes kept rectangles stale.
    child->SetAnchors(aMin, aMax);
    child->SetSizeDelta(sizeDelta);
    child->SetAnchoredPosition(at);
}

}  // namespace engine
