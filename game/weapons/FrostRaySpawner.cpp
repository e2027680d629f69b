/*
 * Ties the FrostRay bullet type to its spawner; each ray plays one sound.
 */
#include "game/weapons/FrostRaySpawner.h"

#include "game/weapons/BulletDefines.h"

namespace ostra {

OSTRA_BULLET_SPAWNER(BulletType::FrostRay, FrostRaySpawner);

void FrostRaySpawner::OnSpawnOne(engine::GameObject*, int) { PlaySound("Freeze"); }

}  // namespace ostra
