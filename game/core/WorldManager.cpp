/*
 * Registers worldRoot under its field name so scene data can set it.
 */
#include "game/core/WorldManager.h"

#include "engine/core/GameObject.h"

namespace ostra {

void WorldManager::Reflect(engine::FieldTable<WorldManager>& t) {
    t.Field("worldRoot", &WorldManager::worldRoot);
}

}  // namespace ostra
