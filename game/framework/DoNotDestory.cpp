/*
 * Has the engine keep this component's object across scene loads.
 */
#include "game/framework/DoNotDestory.h"

#include "engine/core/Objects.h"

namespace ostra {

void DoNotDestory::Awake() { engine::DontDestroyOnLoad(gameObject()); }

}  // namespace ostra
