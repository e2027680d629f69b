#pragma once
// A devil fire ball: it circles the hero's centre (following the hero as it walks) on a
// widening spiral, r = alpha + time x beta at the angle of its start direction plus time (in
// radians), where time runs at the weapon's effective speed, read every frame.

#include "game/weapons/BulletTrack.h"

#include "engine/core/Math.h"

namespace ostra {

class DevilFireTrack : public BulletTrack {
    OSTRA_COMPONENT(DevilFireTrack, BulletTrack)
public:
    engine::Vector2 dir{1, 0};
    float alpha = 1;
    float beta = 1;
    float time = 0;
    float r = 0;

    static void Reflect(engine::FieldTable<DevilFireTrack>& t);
    void SetDir(engine::Vector2 direction) { dir = direction; }
    void StartMove() override;
    void StopMove() override;
    void Move() override;
};

}  // namespace ostra
