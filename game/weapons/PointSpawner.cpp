/*
 * Ties four bullet types to one spawner class, so a change to the sound here is heard for all of
 * them.
 */
#include "game/weapons/PointSpawner.h"

#include "game/weapons/BulletDefines.h"

namespace ostra {

OSTRA_BULLET_SPAWNER(BulletType::Point, PointSpawner);
OSTRA_BULLET_SPAWNER(BulletType::ForwardPoint, PointSpawner);
OSTRA_BULLET_SPAWNER(BulletType::Spiral, PointSpawner);
OSTRA_BULLET_SPAWNER(BulletType::ShellBlast, PointSpawner);

void PointSpawner::OnSpawnOne(engine::GameObject*, int) { PlaySound("ShellBlast"); }

}  // namespace ostra
