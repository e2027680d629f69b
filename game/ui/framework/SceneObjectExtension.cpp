/*
 * Shows or hides through the alpha of a canvas group, added on first use and kept; a null object
 * is ignored.
 */
#include "game/ui/framework/SceneObjectExtension.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace ostra {

void SceneObjectExtension::SetVisible(engine::GameObject* go, bool isVisible) {
    if (!go) return;
    auto* group = go->GetComponent<engine::CanvasGroup>();
    if (!group) group = go->AddComponent<engine::CanvasGroup>();
    group->alpha = isVisible ? 1.0f : 0.0f;
}

}  // namespace ostra
