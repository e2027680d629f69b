/*
 * Ties the Poison bullet type to its spawner; each cloud plays one sound.
 */
#include "game/weapons/PoisonSpawner.h"

#include "game/weapons/BulletDefines.h"

namespace ostra {

OSTRA_BULLET_SPAWNER(BulletType::Poison, PoisonSpawner);

void PoisonSpawner::OnSpawnOne(engine::GameObject*, int) { PlaySound("Posion"); }

}  // namespace ostra
