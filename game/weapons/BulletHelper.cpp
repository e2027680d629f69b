/*
 * Resolves the weapon side's look-ups afresh on each call, keeping no pointer between calls, so a
 * replaced hero object is picked up by the next call. The hero look-ups all start from
 * GetRoleObject and go on to a component of that object. A missing link gives null, or a fixed
 * fallback value in the position and facing methods.
 */
#include "game/weapons/BulletHelper.h"

#include "game/core/GameManager.h"
#include "game/core/IRoleManager.h"
#include "game/data/BulletTemplate.h"
#include "game/data/TemplateManager.h"
#include "game/hero/RoleController.h"
#include "game/hero/RoleLogic.h"
#include "game/persist/DataMng.h"
#include "game/weapons/BulletInfo.h"
#include "game/weapons/BulletObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace ostra {

const TBulletInfo* BulletHelper::GetBulletTemp(BulletType kind) {
    TemplateManager* tables = TemplateManager::Instance();
    BulletTemplate* table = tables ? tables->GetTemp<BulletTemplate>() : nullptr;
    return table ? table->GetTBulletInfo(static_cast<int>(kind)) : nullptr;
}

// The cast gives null both for a kind not carried and for a record that is no BulletObject, so
// callers check one result.
BulletObject* BulletHelper::GetBullet(BulletType kind) {
    // Every stat record the hero carries is made by the weapon model's factory.
    return dynamic_cast<BulletObject*>(DataMng::Instance()->RoleData.GetBullet(kind));
}

engine::GameObject* BulletHelper::GetRoleObject() {
    GameManager* game = GameManager::Instance();
    IRoleManager* roles = game ? game->roleManager.Get() : nullptr;
    return roles ? roles->RoleObject() : nullptr;
}

BulletInfo* BulletHelper::GetBulletInfo(BulletType kind) {
    engine::GameObject* hero = GetRoleObject();
    RoleLogic* logic = hero ? hero->GetComponent<RoleLogic>() : nullptr;
    return logic ? dynamic_cast<BulletInfo*>(logic->GetBulletInfo(kind)) : nullptr;
}

RoleController* BulletHelper::GetRoleController() {
    engine::GameObject* hero = GetRoleObject();
    return hero ? hero->GetComponent<RoleController>() : nullptr;
}

// Falls back in two steps: without a centre transform the hero object's own position serves, and
// without a controller the zero vector.
engine::Vector3 BulletHelper::CenterPosition() {
    RoleController* role = GetRoleController();
    if (!role) return {};
    if (engine::Transform* center = role->centerTrans.Get()) return center->position();
    return role->transform()->position();
}

engine::Vector3 BulletHelper::RolePosition() {
    engine::GameObject* hero = GetRoleObject();
    return hero ? hero->transform()->position() : engine::Vector3{};
}

engine::Vector2 BulletHelper::Forward() {
    RoleController* role = GetRoleController();
    return role ? role->forward : engine::Vector2{-1, 0};
}

// The fallback agrees with Forward(): 180 degrees has cosine -1 and sine 0, which is its (-1, 0).
float BulletHelper::ForwardAngle() {
    RoleController* role = GetRoleController();
    return role ? role->GetForwardAngle() : 180.0f;
}

}  // namespace ostra
