#pragma once
// Settings for a whole subtree of UI: an alpha that multiplies into everything drawn below it,
// whether the widgets below accept interaction, and whether they can be hit by the pointer at all.
// Nested groups combine (alphas multiply, any refusal wins) unless a group ignores its parents.

#include "engine/core/Component.h"

namespace engine {

class CanvasGroup final : public Component {
    OSTRA_COMPONENT(CanvasGroup, Component)
public:
    static void Reflect(FieldTable<CanvasGroup>& t);

    /// The combined alpha of the enabled groups on `go` and above it.
    static float AlphaOf(const GameObject* go);
    /// False when an enabled group on `go` or above it is not interactable.
    static bool AllowsInteraction(const GameObject* go);
    /// False when an enabled group on `go` or above it does not block raycasts.
    static bool AllowsRaycasts(const GameObject* go);

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

}  // namespace engine
