#pragma once
// Fires Arrow: the base volley, each arrow shot from the hero's centre along the facing with a
// random deviation that widens with the number of arrows a volley holds (capped at twenty), so
// a large volley fans out instead of stacking on one line.

#include "game/weapons/BulletSpawner.h"

namespace ostra {

class ArrowSpawner : public BulletSpawner {
public:
    /// Volleys beyond this many arrows fan out no wider.
    static constexpr int MaxFanCount = 20;

    using BulletSpawner::BulletSpawner;
    void OnSpawnOne(engine::GameObject* bulletGo, int spawnIndex) override;
};

}  // namespace ostra
