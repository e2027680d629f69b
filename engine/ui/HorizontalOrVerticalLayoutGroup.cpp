/*
 * Measures and places children along one line, for rows and columns alike. ChildSizes gives the
 * minimum, preferred and flexible size of one child, Totals combines them for the whole group, and
 * the size queries each return one of those totals. SetLayout uses the same two helpers, so the
 * sizes it hands out agree with the sizes the group reports. On each axis it either fits every
 * child separately (across the line) or shares the room between them (along the line).
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

void HorizontalOrVerticalLayoutGroup::Reflect(FieldTable<HorizontalOrVerticalLayoutGroup>& t) {
    t.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform* child, int axis, float& min,
                                                 float& pref, float& flex) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // A child the group does not control counts with its current size as both minimum and
    // preferred, so it cannot be squeezed.
    if (!control) {
        Rect r = child->rect();
        min = pref = axis == 0 ? r.width : r.height;
        flex = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        pref = LayoutUtility::GetPreferredSize(child, axis);
        flex = LayoutUtility::GetFlexibleSize(child, axis);
    }
    // Force-expand also applies to uncontrolled children: their slot grows while they keep their
    // size. A larger flexibility, such as 3, is left as it is.
    if (expand) flex = std::max(flex, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::Totals(int axis, float& min, float& pref, float& flex) const {
    float pad = static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    // True for the axis at right angles to the line: the height of a row, the width of a column.
    // There the largest child decides; along the line the sizes add up.
    bool across = isVertical() != (axis == 1);
    min = pref = pad;
    flex = 0;
    const auto& children = RectChildren();
    for (RectTransform* c : children) {
        float cmin, cpref, cflex;
        ChildSizes(c, axis, cmin, cpref, cflex);
        if (across) {
            min = std::max(min, cmin + pad);
            pref = std::max(pref, cpref + pad);
            flex = std::max(flex, cflex);
        } else {
            min += cmin + spacing;
            pref += cpref + spacing;
            flex += cflex;
        }
    }
    // The loop added a gap after every child, one too many. Three children of 50 with spacing 10
    // and padding 20 give 200 - 10 = 190.
    if (!across && !children.empty()) {
        min -= spacing;
        pref -= spacing;
    }
    // A child may prefer less than its minimum, so the total is raised to keep min <= pref.
    pref = std::max(min, pref);
}

float HorizontalOrVerticalLayoutGroup::MinSize(int axis) const {
    float min, pref, flex;
    Totals(axis, min, pref, flex);
    return min;
}

float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const {
    float min, pref, flex;
    Totals(axis, min, pref, flex);
    return pref;
}

float HorizontalOrVerticalLayoutGroup::FlexibleSize(int axis) const {
    float min, pref, flex;
    Totals(axis, min, pref, flex);
    return flex;
}

void HorizontalOrVerticalLayoutGroup::SetLayout() {
    const auto& kids = RectChildren();
    // Works on a copy, so reversing the order leaves the list from RectChildren untouched; the
    // member's storage is reused between layouts.
    ordered_.assign(kids.begin(), kids.end());
    auto& children = ordered_;
    // Children that size themselves do it first, so the group places them at their new size.
    for (RectTransform* c : children)
        if (auto* fitter = c->GetComponent<ContentSizeFitter>(); fitter && fitter->enabled()) fitter->Apply();
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    Rect r = self->rect();

    // Width is done before height, so the children's heights are asked after their widths have
    // been set.
    for (int axis = 0; axis < 2; ++axis) {
        float size = axis == 0 ? r.width : r.height;
        bool control = axis == 0 ? childControlWidth : childControlHeight;
        float align = AlignmentOnAxis(axis);
        bool across = isVertical() != (axis == 1);
        float inner = size - static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());

        if (across) {
            for (RectTransform* c : children) {
                float min, pref, flex;
                ChildSizes(c, axis, min, pref, flex);
                // Fills the inner room only if flexible, otherwise stops at the preferred size.
                // With inner 80, min 20 and pref 50 the result is 50, or 80 when flexible. An
                // inner room of 10 gives 20, and the child overflows. The inner max keeps the
                // clamp's upper bound from falling below its lower one.
                float required = std::clamp(inner, min, std::max(min, flex > 0 ? size : pref));
                float start = StartOffset(axis, required);
                if (control) {
                    SetChildAlongAxis(c, axis, start, required);
                } else {
                    Rect cr = c->rect();
                    float own = axis == 0 ? cr.width : cr.height;
                    // The child keeps its size and is only shifted within its slot: a slot of 80,
                    // a size of 50 and an align of 0.5 move it by 15.
                    SetChildAlongAxis(c, axis, start + (required - own) * align, -1);
                }
            }
            continue;
        }

        float totalMin, totalPref, totalFlex;
        Totals(axis, totalMin, totalPref, totalFlex);
        float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
        float flexMultiplier = 0;
        // totalPref already contains the padding, so it is compared with the full size. Spare room
        // either moves the whole line, when nothing is flexible, or is split by flexibility: 60
        // spare over a total of 3 gives 20 per unit.
        float surplus = size - totalPref;
        if (surplus > 0) {
            if (totalFlex == 0)
                pos = StartOffset(axis, totalPref - static_cast<float>(axis == 0 ? padding.horizontal()
                                                                                 : padding.vertical()));
            else
                flexMultiplier = surplus / totalFlex;
        }
        // How far the children get from minimum to preferred: totals of 100 and 200 in a size of
        // 150 give 0.5. Below the total minimum it stays 0 and the line overflows. Equal totals
        // are handled apart to avoid dividing by zero.
        float lerp = totalMin != totalPref ? Mathf::Clamp01((size - totalMin) / (totalPref - totalMin)) : 0;
        for (RectTransform* c : children) {
            float min, pref, flex;
            ChildSizes(c, axis, min, pref, flex);
            float childSize = Mathf::LerpUnclamped(min, pref, lerp) + flex * flexMultiplier;
            if (control) {
                SetChildAlongAxis(c, axis, pos, childSize);
            } else {
                Rect cr = c->rect();
                float own = axis == 0 ? cr.width : cr.height;
                SetChildAlongAxis(c, axis, pos + (childSize - own) * align, -1);
            }
            // Advances by the slot, not by the child's own size, so uncontrolled children keep
            // even slots.
            pos += childSize + spacing;
        }
    }
}

}  // namespace engine
