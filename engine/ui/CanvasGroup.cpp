/*
 * Combines the groups on an object and above it, walking up the parents afresh at each query.
 * WalkGroups sets the order and the stopping rule, and each query passes it a visitor that gathers
 * the answer.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

void CanvasGroup::Reflect(FieldTable<CanvasGroup>& t) {
    t.Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {
// Walks the enabled groups from `go` upwards until one ignores its parents; `visit` returns
// false to stop early.
template <class F>
void WalkGroups(const GameObject* go, F&& visit) {
    for (const GameObject* g = go; g; g = g->parentObject())
        for (const auto& c : g->components()) {
            if (!c->IsA(CanvasGroup::StaticType()) || !c->enabled()) continue;
            const auto* group = static_cast<const CanvasGroup*>(c.get());
            // The ignoring group is visited before the walk ends, so its own settings still count.
            if (!visit(*group) || group->ignoreParentGroups) return;
        }
}
}  // namespace

float CanvasGroup::AlphaOf(const GameObject* go) {
    float a = 1;
    WalkGroups(go, [&](const CanvasGroup& g) {
        // Clamped per group, so an alpha of 2 cannot make up for a parent's 0.5.
        a *= Mathf::Clamp01(g.alpha);
        return true;
    });
    return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    bool ok = true;
    // The assignment is also the visitor's result: the first refusal ends the walk and stays in
    // `ok`.
    WalkGroups(go, [&](const CanvasGroup& g) { return ok = g.interactable; });
    return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
    bool ok = true;
    WalkGroups(go, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts; });
    return ok;
}

}  // namespace engine
