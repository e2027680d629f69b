#pragma once
// The hero loader as the battle session calls it. The game scene's RoleManager (game/hero)
// derives from this, and GameManager::roleManager is wired to it in the scene; the session
// never names the hero's own classes, so the hero builds on the session and not the reverse.

#include "game/data/RoleType.h"

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace ostra {

class IRoleManager : public engine::Component {
    OSTRA_COMPONENT(IRoleManager, engine::Component)
public:
    /// Sets up the hero's battle numbers for `kind`, then (re)creates the hero object; null
    /// when no hero object could be made.
    virtual engine::GameObject* LoadRole(RoleType kind) = 0;
    /// Removes the hero object, if there is one.
    virtual void DestroyRole() = 0;
    /// The hero object (the hero controller's), null while there is none.
    virtual engine::GameObject* RoleObject() const = 0;
    /// The camera object loaded for the hero, null while there is none.
    virtual engine::GameObject* RoleCameraObject() const = 0;
};

}  // namespace ostra
