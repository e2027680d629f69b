#pragma once
// Fires FrostRay: the base volley of rays along the facing, with the "Freeze" sound for each.

#include "game/weapons/BulletSpawner.h"

namespace ostra {

class FrostRaySpawner : public BulletSpawner {
public:
    using BulletSpawner::BulletSpawner;
    void OnSpawnOne(engine::GameObject* bulletGo, int spawnIndex) override;
};

}  // namespace ostra
