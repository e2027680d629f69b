/*
 * Ties the SwordSlash bullet type to its spawner; each slash plays its sound once.
 */
#include "game/weapons/SwordSlashSpawner.h"

#include "game/weapons/BulletDefines.h"

namespace ostra {

OSTRA_BULLET_SPAWNER(BulletType::SwordSlash, SwordSlashSpawner);

void SwordSlashSpawner::OnSpawnOne(engine::GameObject*, int) { PlaySound("Sword"); }

}  // namespace ostra
