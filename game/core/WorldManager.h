#pragma once
// Holder of the battle world's root: the scene object under which the hero and the damage
// numbers are placed. Wired in the game scene; it has no behaviour of its own.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace ostra {

class WorldManager : public engine::Component {
    OSTRA_COMPONENT(WorldManager, engine::Component)
public:
    engine::Ref<engine::GameObject> worldRoot;

    static void Reflect(engine::FieldTable<WorldManager>& t);
};

}  // namespace ostra
