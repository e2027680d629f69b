#pragma once
// Fireball: a ball launched from the hero's centre that flies straight along the direction its
// spawner gave it at the weapon's speed.

#include "game/weapons/BulletTrack.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
}

namespace ostra {

class FireballTrack : public BulletTrack {
    OSTRA_COMPONENT(FireballTrack, BulletTrack)
public:
    engine::Ref<engine::ParticleSystem> particle;
    engine::Vector2 forward{};
    float moveSpeed = 0;
    engine::Vector2 dir{};

    void StartMove() override;
    void Move() override;
    void UpdateSpeed() override;
    void SetDir(engine::Vector2 direction) { dir = direction; }

    static void Reflect(engine::FieldTable<FireballTrack>& t);
};

}  // namespace ostra
