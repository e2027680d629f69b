/*
 * Answers how much room an object asks for along one axis by trying its components in a fixed
 * order and stopping at the first that gives a value. Disabled elements and groups count as
 * absent. TakesPart accepts null, while the size queries need a valid RectTransform.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine::LayoutUtility {

namespace {
const LayoutElement* ElementOf(const RectTransform* rt) {
    auto* e = rt->GetComponent<LayoutElement>();
    return e && e->enabled() ? e : nullptr;
}
const LayoutGroup* GroupOf(const RectTransform* rt) {
    auto* g = rt->GetComponent<LayoutGroup>();
    return g && g->enabled() ? g : nullptr;
}
// Takes the largest wish among the object's enabled graphics, or 0 when there are none.
float GraphicPreferred(const RectTransform* rt, int axis) {
    float v = 0;
    for (Graphic* g : rt->gameObject()->GetComponents<Graphic>())
        if (g->enabled()) v = std::max(v, axis == 0 ? g->preferredWidth() : g->preferredHeight());
    return v;
}
}  // namespace

bool TakesPart(const RectTransform* rt) {
    // Looks at the object's own active flag, not at its ancestors'.
    if (!rt || !rt->gameObject()->activeSelf()) return false;
    const LayoutElement* e = ElementOf(rt);
    return !(e && e->ignoreLayout);
}

float GetMinSize(const RectTransform* rt, int axis) {
    if (const LayoutElement* e = ElementOf(rt)) {
        float v = axis == 0 ? e->minWidth : e->minHeight;
        // Zero is a real setting here; only a negative value falls through to the group.
        if (v >= 0) return v;
    }
    if (const LayoutGroup* g = GroupOf(rt)) return g->MinSize(axis);
    return 0;
}

float GetPreferredSize(const RectTransform* rt, int axis) {
    float pref = -1;
    if (const LayoutElement* e = ElementOf(rt)) pref = axis == 0 ? e->preferredWidth : e->preferredHeight;
    // When a group is present the graphics are not asked, even if the group wants less.
    if (pref < 0) {
        if (const LayoutGroup* g = GroupOf(rt))
            pref = g->PreferredSize(axis);
        else
            pref = GraphicPreferred(rt, axis);
    }
    // A preferred size of 50 with a minimum of 80 gives 80.
    return std::max(pref, GetMinSize(rt, axis));
}

float GetFlexibleSize(const RectTransform* rt, int axis) {
    if (const LayoutElement* e = ElementOf(rt)) {
        float v = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        if (v >= 0) return v;
    }
    if (const LayoutGroup* g = GroupOf(rt)) return g->FlexibleSize(axis);
    return 0;
}

}  // namespace engine::LayoutUtility
