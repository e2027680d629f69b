#pragma once
// ShellBlast: a blast that appears at a random point near the hero's centre (up to 4 units out
// on each axis) and stays there, hurting what touches it until it is used up.

#include "game/weapons/BulletTrack.h"

#include "engine/core/Math.h"

namespace ostra {

class ShellBlastTrack : public BulletTrack {
    OSTRA_COMPONENT(ShellBlastTrack, BulletTrack)
public:
    engine::Vector2 forward{};
    float moveSpeed = 0;

    void StartMove() override;
    void Move() override {}
    void UpdateSpeed() override;
};

}  // namespace ostra
