#pragma once
// Point and ForwardPoint: a shot that starts at the hero's centre and drifts one world unit per
// second, whatever the weapon's speed: in a random direction, or (isForward) along the facing
// with a little scatter.

#include "game/weapons/BulletTrack.h"

#include "engine/core/Math.h"

namespace ostra {

class PointTrack : public BulletTrack {
    OSTRA_COMPONENT(PointTrack, BulletTrack)
public:
    bool isForward = false;
    engine::Vector2 dir{};

    void StartMove() override;
    void Move() override;

    /// The unit vector of ((a - 90) / 90, (b - 90) / 90) for two random whole numbers from 0
    /// to 179, drawn a then b (zero when both are 90).
    static engine::Vector2 RandomDir();

    static void Reflect(engine::FieldTable<PointTrack>& t);
};

}  // namespace ostra
