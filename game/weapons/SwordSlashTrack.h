#pragma once
// SwordSlash: a slash two units in front of the hero's centre, turned to the facing and flipped
// upright when it points left. It does not move.

#include "game/weapons/BulletTrack.h"

#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
}

namespace ostra {

class SwordSlashTrack : public BulletTrack {
    OSTRA_COMPONENT(SwordSlashTrack, BulletTrack)
public:
    engine::Ref<engine::ParticleSystem> slashParticle;

    void StartMove() override;
    void Move() override {}
    void UpdateScale() override;
    void UpdateSpeed() override {}

    static void Reflect(engine::FieldTable<SwordSlashTrack>& t);
};

}  // namespace ostra
