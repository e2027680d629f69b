#pragma once
// An arrow: placed and aimed by its spawner, it flies straight, pointing where it goes, at five
// times the weapon's effective speed, which it reads every frame (a speed bonus gained in flight
// applies at once).

#include "game/weapons/BulletTrack.h"

#include "engine/core/Math.h"

namespace ostra {

class ArrowTrack : public BulletTrack {
    OSTRA_COMPONENT(ArrowTrack, BulletTrack)
public:
    /// Unit direction of flight (z 0); zero leaves the arrow where it is.
    engine::Vector3 dir{};

    /// Places the arrow.
    void SetPosition(engine::Vector3 position);
    /// Aims the arrow along `d` (its x and y) and turns it to point that way.
    void SetDir(engine::Vector3 d);

    void StartMove() override;
    void Move() override;
    void UpdateSpeed() override {}
};

}  // namespace ostra
