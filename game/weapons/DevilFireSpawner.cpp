/*
 * Gives each launched ball its start direction and keeps the place in the cycle between launches.
 */
#include "game/weapons/DevilFireSpawner.h"

#include "game/weapons/BulletDefines.h"
#include "game/weapons/DevilFireTrack.h"

#include "engine/core/GameObject.h"

namespace ostra {

OSTRA_BULLET_SPAWNER(BulletType::DevilFire, DevilFireSpawner);

void DevilFireSpawner::OnSpawnOne(engine::GameObject* bulletGo, int) {
    if (DevilFireTrack* track = bulletGo ? bulletGo->GetComponent<DevilFireTrack>() : nullptr)
        track->SetDir(dirList[static_cast<size_t>(index)]);
    // Advances even when no track was found; after 3 comes 4 % 4 = 0, inside dirList.
    index = (index + 1) % static_cast<int>(dirList.size());
    PlaySound("Fire");
}

}  // namespace ostra
