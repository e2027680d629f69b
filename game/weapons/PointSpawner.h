#pragma once
// Fires Point, ForwardPoint, Spiral and ShellBlast: the base volley (FTrackCount projectiles
// spread over spawnOnceTime) every FCd seconds, with the "ShellBlast" sound for each.

#include "game/weapons/BulletSpawner.h"

namespace ostra {

class PointSpawner : public BulletSpawner {
public:
    using BulletSpawner::BulletSpawner;
    void OnSpawnOne(engine::GameObject* bulletGo, int spawnIndex) override;
};

}  // namespace ostra
