#pragma once
// Fires DevilFire: the base volley, each ball starting on the next of four directions (right,
// left, up, down) in a cycle that runs on across volleys, with the "Fire" sound for each.

#include "game/weapons/BulletSpawner.h"

#include "engine/core/Math.h"

#include <array>

namespace ostra {

class DevilFireSpawner : public BulletSpawner {
public:
    std::array<engine::Vector2, 4> dirList{engine::Vector2{1, 0}, engine::Vector2{-1, 0},
                                           engine::Vector2{0, 1}, engine::Vector2{0, -1}};
    int index = 0;

    using BulletSpawner::BulletSpawner;
    void OnSpawnOne(engine::GameObject* bulletGo, int spawnIndex) override;
};

}  // namespace ostra
