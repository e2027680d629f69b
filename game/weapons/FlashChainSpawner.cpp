/*
 * Launches one chain per volley and picks the monsters it links. StartSpawn fires only with a
 * monster within attackRange of the hero. The targets are chosen later, in OnSpawnOne, once the
 * projectile's wait is over, so they reflect the monsters of that moment.
 */
#include "game/weapons/FlashChainSpawner.h"

#include "game/core/GameManager.h"
#include "game/monsters/MonsterBase.h"
#include "game/monsters/MonsterManager.h"
#include "game/weapons/BulletDefines.h"
#include "game/weapons/BulletHelper.h"
#include "game/weapons/BulletObject.h"
#include "game/weapons/FlashChainTrack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace ostra {

OSTRA_BULLET_SPAWNER(BulletType::FlashChain, FlashChainSpawner);

namespace {

MonsterBase* Living(engine::GameObject* go) {
    MonsterBase* monster = go ? go->GetComponent<MonsterBase>() : nullptr;
    return monster && !monster->bDeath ? monster : nullptr;
}

/// Monsters in play in the session's monster manager (0 without one).
int MonstersInPlay() {
    GameManager* game = GameManager::Instance();
    auto* manager = game ? dynamic_cast<MonsterManager*>(game->monsterManager.Get()) : nullptr;
    return manager ? manager->LivingCount() : 0;
}

}  // namespace

bool FlashChainSpawner::CheckSpawn() {
    const std::vector<engine::GameObject*>& nearest = NearestMonstersToHero(1);
    if (nearest.empty() || !nearest.front()) return false;
    const engine::Vector3 hero = BulletHelper::RolePosition();
    return engine::Vector3::Distance(nearest.front()->transform()->position(), hero) <= attackRange;
}

void FlashChainSpawner::StartSpawn() {
    // One projectile, whatever the record's track count. When the check fails, Tick restarts its
    // interval all the same, so the next look comes a full interval later.
    if (CheckSpawn()) StartSpawnOne();
}

void FlashChainSpawner::OnSpawnOne(engine::GameObject* bulletGo, int) {
    if (FlashChainTrack* track = bulletGo ? bulletGo->GetComponent<FlashChainTrack>() : nullptr)
        ChooseTargets(*track);
}

void FlashChainSpawner::ChooseTargets(FlashChainTrack& track) {
    // A pooled track may still hold an earlier launch's targets; with no living first monster it
    // stays empty.
    track.ClearTargets();
    MonsterBase* first = nullptr;
    for (engine::GameObject* go : NearestMonstersToHero(FirstChoiceCount)) {
        if ((first = Living(go))) break;
    }
    if (!first) return;
    const BulletObject* data = BulletData();
    const int limit = data && data->hurtCount > 0 ? data->hurtCount : MonstersInPlay();
    const engine::Vector3 from = first->transform()->position();
    // This query refills the buffer the loop above read; first stays usable because it points at
    // the monster, not into the list. Dead entries use up the limit: 5 with one dead gives at most
    // 4 targets.
    for (engine::GameObject* go : NearestMonsters(from, limit)) {
        if (!go) continue;
        // Nearest first, so once one entry is beyond connectRange the rest are too.
        if (engine::Vector3::Distance(go->transform()->position(), from) > connectRange) break;
        if (MonsterBase* monster = Living(go)) track.AddTarget(monster);
    }
}

}  // namespace ostra
