/*
 * Makes normal monsters from a prefab and lets the split and transfer kinds leave new monsters
 * behind when they despawn. Both splitting kinds copy an id and a count from their record at
 * set-up, then pass them to the monster manager after the base despawn.
 */
#include "game/core/GameManager.h"
#include "game/data/MonsterTemplate.h"
#include "game/framework/OrvResManager.h"
#include "game/monsters/MonsterManager.h"
#include "game/monsters/NormalMonster.h"
#include "game/monsters/SplitMonster.h"
#include "game/monsters/TransferMonster.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Transform.h"

namespace ostra {

engine::GameObject* NormalMonster::Create() {
    const ostra::MonsterInfo* info = MonsterInfo;
    OrvResManager* res = OrvResManager::Instance();
    // A missing record, resource manager or template all lead to the same null result, so the
    // caller has one case to check.
    engine::GameObject* templ = info && res ? res->LoadTemplate(info->prefabPath()) : nullptr;
    if (!templ) return nullptr;
    GameManager* game = GameManager::Instance();
    engine::GameObject* root = game ? game->GetWorldRoot() : nullptr;
    return engine::Instantiate(templ, root ? root->transform() : nullptr);
}

namespace {
template <class M>
void SplitInit(M& m) {
    // Without a record both values become 0, and a later split then creates nothing.
    m.SplitMonsterId = m.MonsterInfo ? m.MonsterInfo->splitMonsterId() : 0;
    m.SplitMonsterNum = m.MonsterInfo ? m.MonsterInfo->splitNum() : 0;
}
}  // namespace

void SplitMonster::InitInfo(int id) {
    MonsterBase::InitInfo(id);
    // SplitInit reads MonsterInfo, so it has to follow the base set-up.
    SplitInit(*this);
}

void SplitMonster::Despawn() {
    MonsterBase::Despawn();
    if (MonsterManager* manager = MonsterManager::Instance())
        manager->RandomSplitMonster(SplitMonsterId, SplitMonsterNum, transform()->position(), SplitRadius);
}

void TransferMonster::InitInfo(int id) {
    MonsterBase::InitInfo(id);
    SplitInit(*this);
}

void TransferMonster::Despawn() {
    MonsterBase::Despawn();
    if (MonsterManager* manager = MonsterManager::Instance())
        manager->RandomSplitMonster(SplitMonsterId, SplitMonsterNum, transform()->position(), SplitRadius);
}

}  // namespace ostra
