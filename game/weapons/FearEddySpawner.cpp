/*
 * Launches an eddy from Prepare itself, without waiting for Tick.
 */
#include "game/weapons/FearEddySpawner.h"

#include "game/weapons/BulletDefines.h"

namespace ostra {

OSTRA_BULLET_SPAWNER(BulletType::FearEddy, FearEddySpawner);

void FearEddySpawner::Prepare() {
    BulletSpawner::Prepare();
    // Comes after the base call, because without the loaded template SpawnOneGo returns null.
    SpawnOneGo(1);
}

}  // namespace ostra
