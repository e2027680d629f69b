#pragma once
// Fireball: each ball is aimed from the hero at the spawnIndex-th nearest monster. With fewer
// monsters than that it takes the farthest of those there are (the last one the query gives),
// so a volley still spreads over what is in play; with none it flies along the facing.

#include "game/weapons/BulletSpawner.h"

namespace ostra {

class FireballSpawner : public BulletSpawner {
public:
    using BulletSpawner::BulletSpawner;
    void OnSpawnOne(engine::GameObject* bulletGo, int spawnIndex) override;
};

}  // namespace ostra
