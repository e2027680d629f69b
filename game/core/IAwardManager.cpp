#include "game/core/IAwardManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Objects.h"

namespace ostra {

IAwardManager* IAwardManager::Instance() {
    // The cached one while it is active and enabled; else the first one in the scene.
    if (IAwardManager* found = instance_.Get(); found && found->isActiveAndEnabled()) return found;
    instance_ = engine::Engine::CurrentOrNull() ? engine::FindObjectOfType<IAwardManager>() : nullptr;
    return instance_.Get();
}

}  // namespace ostra
