/*
 * Aims each ball once, as it leaves the pool, and hands the direction to its track, so later steps
 * of the monster do not bend the flight.
 */
#include "game/weapons/FireballSpawner.h"

#include "game/weapons/BulletDefines.h"
#include "game/weapons/BulletHelper.h"
#include "game/weapons/FireballTrack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace ostra {

OSTRA_BULLET_SPAWNER(BulletType::Fireball, FireballSpawner);

void FireballSpawner::OnSpawnOne(engine::GameObject* bulletGo, int spawnIndex) {
    FireballTrack* track = bulletGo ? bulletGo->GetComponent<FireballTrack>() : nullptr;
    const std::vector<engine::GameObject*>& nearest = NearestMonstersToHero(spawnIndex);
    engine::Vector2 dir = BulletHelper::Forward();
    // The list runs nearest first, so back() is the wanted monster: spawnIndex 3 with only two in
    // play takes the second.
    if (!nearest.empty() && nearest.back()) {
        const engine::Vector3 d =
            (nearest.back()->transform()->position() - BulletHelper::RolePosition()).normalized();
        dir = {d.x, d.y};
    }
    if (track) track->SetDir(dir);
    PlaySound("MagicBall");
}

}  // namespace ostra
