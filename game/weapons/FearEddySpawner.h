#pragma once
// Fires FearEddy: one eddy made as soon as the weapon is prepared, which then lasts (its weapon
// record gives it no lifetime and no interval); further volleys, should the weapon ever get an
// interval, follow the base rule. No sound.

#include "game/weapons/BulletSpawner.h"

namespace ostra {

class FearEddySpawner : public BulletSpawner {
public:
    using BulletSpawner::BulletSpawner;
    void Prepare() override;
    void OnSpawnOne(engine::GameObject*, int) override {}
};

}  // namespace ostra
