#pragma once
// Spiral: a shot that starts at the hero's centre and winds outward on a widening spiral. The
// step is measured against 60 frames a second, so the spiral has the same size and pace at any
// frame rate.

#include "game/weapons/BulletTrack.h"

#include "engine/core/Math.h"

namespace ostra {

class SpiralTrack : public BulletTrack {
    OSTRA_COMPONENT(SpiralTrack, BulletTrack)
public:
    /// Frames a second the spiral's step is measured in.
    static constexpr float ReferenceFps = 60.0f;

    engine::Vector2 dir{};
    float alpha = 1;
    float beta = 1;
    float time = 0;
    float r = 0;

    void StartMove() override;
    void StopMove() override;
    void Move() override;

    static void Reflect(engine::FieldTable<SpiralTrack>& t);
};

}  // namespace ostra
