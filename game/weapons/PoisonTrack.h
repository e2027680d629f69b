#pragma once
// A poison cloud: it appears at a random point of a small ellipse about the hero's centre (up
// to 4 units across in x and in y, the hero's centre itself included) at the weapon's size and
// stays there, hurting what stands in it, until it is used up.
//
// Its z scale is 1, not 0: a flat z would make the object's world matrix singular, and anything
// placed in world space under it would land on NaN.

#include "game/weapons/BulletTrack.h"

#include "engine/core/Math.h"

namespace ostra {

class PoisonTrack : public BulletTrack {
    OSTRA_COMPONENT(PoisonTrack, BulletTrack)
public:
    engine::Vector2 forward{};
    float moveSpeed = 0;

    void StartMove() override;
    void Move() override {}
    void UpdateSpeed() override;
};

}  // namespace ostra
