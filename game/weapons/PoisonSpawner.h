#pragma once
// Fires Poison: the base volley of clouds near the hero, with the "Posion" sound for each.

#include "game/weapons/BulletSpawner.h"

namespace ostra {

class PoisonSpawner : public BulletSpawner {
public:
    using BulletSpawner::BulletSpawner;
    void OnSpawnOne(engine::GameObject* bulletGo, int spawnIndex) override;
};

}  // namespace ostra
