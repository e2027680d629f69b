#pragma once
// SwordSlash: the base volley, with the "Sword" sound for each slash.

#include "game/weapons/BulletSpawner.h"

namespace ostra {

class SwordSlashSpawner : public BulletSpawner {
public:
    using BulletSpawner::BulletSpawner;
    void OnSpawnOne(engine::GameObject* bulletGo, int spawnIndex) override;
};

}  // namespace ostra
