#pragma once
// Loads and removes the hero object of the battle: sets up the hero's numbers, creates the hero
// from its template "Prefab/Role/Role_<Kind>" under the battle world's root, and keeps its
// controller and upkeep. GameManager reaches it as its roleManager (IRoleManager).

#include "game/core/IRoleManager.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <string>

namespace ostra {

class RoleController;
class RoleLogic;

class RoleManager : public IRoleManager {
    OSTRA_COMPONENT(RoleManager, IRoleManager)
public:
    /// The current hero object's controller and upkeep; null while there is none.
    engine::Ref<ostra::RoleController> roleController;
    engine::Ref<ostra::RoleLogic> roleLogic;

    /// RoleData.Init(kind), then LoadRole().
    engine::GameObject* LoadRole(RoleType kind) override;
    /// (Re)creates the hero object for RoleData.type; null when its template is missing.
    engine::GameObject* LoadRole();
    /// Removes the hero object this manager created, if any.
    void DestroyRole() override;
    /// The hero object, or null.
    engine::GameObject* RoleObject() const override { return roleObject_.Get(); }
    /// The camera object the controller loaded, or null.
    engine::GameObject* RoleCameraObject() const override;
    /// The hero object's world position (the origin while there is none).
    engine::Vector3 rolePosition() const;

    /// "Prefab/Role/Role_" + the kind's name.
    static std::string RolePath(RoleType kind);

    void OnDestroy() override;

private:
    // What LoadRole created, controller or not: DestroyRole must not leave it behind.
    engine::Ref<engine::GameObject> roleObject_;
};

}  // namespace ostra
