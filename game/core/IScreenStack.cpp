#include "game/core/IScreenStack.h"

#include "engine/core/Engine.h"
#include "engine/core/Objects.h"

namespace ostra {

IScreenStack* IScreenStack::Instance() {
    // The cached one while it is active and enabled; else the first one in the scene.
    if (IScreenStack* found = instance_.Get(); found && found->isActiveAndEnabled()) return found;
    instance_ = engine::Engine::CurrentOrNull() ? engine::FindObjectOfType<IScreenStack>() : nullptr;
    return instance_.Get();
}

}  // namespace ostra
