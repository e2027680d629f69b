/*
 * Keeps the makers by weapon kind in one table, which registration and look-up both reach through
 * Map().
 */
#include "game/weapons/BulletDefines.h"

#include "game/weapons/BulletSpawner.h"

namespace ostra {

std::map<BulletType, BulletDefines::SpawnerMaker>& BulletDefines::Map() {
    // Built on the first call, so a registration during static initialisation finds the map
    // constructed whatever the file order.
    static std::map<BulletType, SpawnerMaker> map;
    return map;
}

const std::map<BulletType, BulletDefines::SpawnerMaker>& BulletDefines::BulletSpawners() { return Map(); }

bool BulletDefines::RegisterSpawner(BulletType kind, SpawnerMaker maker) {
    Map()[kind] = maker;
    return true;
}

}  // namespace ostra
