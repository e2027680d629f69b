/*
 * Swaps the hero object of the battle. Loading removes the previous hero, instantiates the
 * template for RoleData's kind, hangs it under the world root and keeps references to its
 * controller and logic, which the camera and position queries read. Removal clears the references
 * at once, so those queries answer null or the origin until the next load.
 */
#include "game/hero/RoleManager.h"

#include "game/base/OstraDebug.h"
#include "game/core/GameManager.h"
#include "game/framework/OrvResManager.h"
#include "game/hero/RoleController.h"
#include "game/hero/RoleHelper.h"
#include "game/hero/RoleLogic.h"
#include "game/persist/DataMng.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Transform.h"

namespace ostra {

std::string RoleManager::RolePath(RoleType kind) {
    return "Prefab/Role/Role_" + std::string(RoleHelper::GetRoleTypeName(kind));
}

engine::GameObject* RoleManager::LoadRole(RoleType kind) {
    // Must come first: the overload below picks its template by RoleData.type.
    DataMng::Instance()->RoleData.Init(kind);
    return LoadRole();
}

engine::GameObject* RoleManager::LoadRole() {
    // Runs before the template lookup, so a missing template leaves no hero rather than the old
    // one.
    DestroyRole();
    const std::string path = RolePath(DataMng::Instance()->RoleData.type);
    OstraDebug::Log("开始加载角色 " + path);
    engine::GameObject* original = OrvResManager::Instance()->LoadTemplate(path);
    if (!original) return nullptr;
    engine::GameObject* hero = engine::Instantiate(original);
    GameManager* game = GameManager::Instance();
    if (engine::GameObject* root = game ? game->GetWorldRoot() : nullptr)
        hero->transform()->SetParent(root->transform(), false);
    roleObject_ = hero;
    roleController = hero->GetComponent<RoleController>();
    roleLogic = hero->GetComponent<RoleLogic>();
    return hero;
}

void RoleManager::DestroyRole() {
    if (engine::GameObject* hero = roleObject_.Get()) {
        // Out of the battle at once; the object itself goes at the end of the frame.
        hero->SetActive(false);
        engine::Destroy(hero);
    }
    roleObject_ = nullptr;
    roleController = nullptr;
    roleLogic = nullptr;
}

engine::GameObject* RoleManager::RoleCameraObject() const {
    RoleController* controller = roleController.Get();
    return controller ? controller->Camera.Get() : nullptr;
}

engine::Vector3 RoleManager::rolePosition() const {
    RoleController* controller = roleController.Get();
    // Read through the controller, so a hero object without a RoleController also reports the
    // origin.
    return controller ? controller->transform()->position() : engine::Vector3{};
}

void RoleManager::OnDestroy() { DestroyRole(); }

}  // namespace ostra
