/*
 * Launches shadows at nearby monsters and spreads them out by keeping a claim on each target.
 * OnSpawnOne adds the chosen monster's id to targets, and Recycle takes one such id out when the
 * shadow returns.
 */
#include "game/weapons/BlackShadowSpawner.h"

#include "game/weapons/BlackShadowTrack.h"
#include "game/weapons/BulletDefines.h"
#include "game/weapons/BulletHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace ostra {

OSTRA_BULLET_SPAWNER(BulletType::BlackShadow, BlackShadowSpawner);

bool BlackShadowSpawner::CheckSpawn() {
    const std::vector<engine::GameObject*>& nearest = NearestMonstersToHero(1);
    if (nearest.empty() || !nearest.front()) return false;
    const engine::Vector3 hero = BulletHelper::RolePosition();
    return engine::Vector3::Distance(nearest.front()->transform()->position(), hero) <= attackRange;
}

int BlackShadowSpawner::TargetCount(int32_t monsterId) const {
    return static_cast<int>(std::count(targets.begin(), targets.end(), monsterId));
}

void BlackShadowSpawner::OnSpawnOne(engine::GameObject* bulletGo, int) {
    BlackShadowTrack* track = bulletGo ? bulletGo->GetComponent<BlackShadowTrack>() : nullptr;
    // A reused shadow may still hold its last monster; clearing it leaves no target when none is
    // found.
    if (track) track->SetTarget(nullptr);
    const std::vector<engine::GameObject*>& nearest = NearestMonstersToHero(ChoiceCount);
    engine::GameObject* chosen = nullptr;
    for (engine::GameObject* monster : nearest) {
        if (monster && TargetCount(monster->GetInstanceID()) == 0) {
            chosen = monster;
            break;
        }
    }
    // All candidates are claimed, so the shadow doubles up on the nearest one.
    if (!chosen && !nearest.empty()) chosen = nearest.front();
    if (chosen) {
        if (track) track->SetTarget(chosen->transform());
        targets.push_back(chosen->GetInstanceID());
    }
    PlaySound("Shadow");
}

void BlackShadowSpawner::Recycle(engine::GameObject* go) {
    if (!go) return;
    BlackShadowTrack* track = go->GetComponent<BlackShadowTrack>();
    // Read before SetTarget(nullptr), which resets the id to 0 and would leave the claim in place.
    const int32_t id = track ? track->TargetId() : 0;
    if (track) track->SetTarget(nullptr);
    BulletSpawner::Recycle(go);
    if (id == 0) return;
    auto it = std::find(targets.begin(), targets.end(), id);
    // Order in targets does not matter, so the last id fills the gap: removing 8 from 8, 5, 3
    // leaves 3, 5.
    if (it != targets.end()) {
        *it = targets.back();
        targets.pop_back();
    }
}

}  // namespace ostra
