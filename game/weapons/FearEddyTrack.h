#pragma once
// A fear eddy: it sits on the hero object and goes with it every frame, taking the weapon's
// size afresh each frame, so a size bonus shows at once.
//
// It is launched while its weapon is being prepared, before the hero's upkeep knows the weapon:
// when it is used up (only an eddy given a lifetime is) the controller looks the holder up
// again, and without one puts the eddy straight back into the pool.

#include "game/weapons/BulletTrack.h"

#include "engine/core/Math.h"

namespace ostra {

class FearEddyTrack : public BulletTrack {
    OSTRA_COMPONENT(FearEddyTrack, BulletTrack)
public:
    engine::Vector2 forward{};
    float moveSpeed = 0;

    void StartMove() override;
    void Move() override;
    void UpdateSpeed() override;
};

}  // namespace ostra
