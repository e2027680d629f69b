#pragma once
// The component of a drop object (an experience gem or coins): the kind it was set up with and
// its flight to the hero. A drop rests where it fell until the hero's attraction reach takes it
// (FallItemManager decides), then hops once toward the hero, recoils up to 0.8 units away from it
// and chases it at AnimSpeed until it is inside the pickup reach. A step never carries the drop
// past the point it is heading for, so a long frame or a tiny pickup reach cannot make it swing
// across the hero.

#include "game/core/IPoolable.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace ostra {

class FallItemManager;

class FallItem : public engine::Component, public IPoolable {
    OSTRA_COMPONENT(FallItem, engine::Component)
public:
    /// Flight states.
    static constexpr int kResting = 0;
    static constexpr int kRecoiling = 1;
    static constexpr int kFlying = 2;
    static constexpr int kCollected = 3;
    /// How far beyond the drop, away from the hero, the recoil point lies.
    static constexpr float kRecoilDistance = 0.8f;

    /// The drop id of the record it was set up with.
    int Id() const { return id; }
    int id = 0;
    /// 0 resting, 1 recoiling, 2 flying to the hero, 3 collected.
    int AnimStatus = kResting;

    /// Sets the drop up after it was taken from its pool: its kind, resting.
    void Initialize(int ItemId);
    void Spawn() override {}
    /// Back in the pool: resting again.
    void Despawn() override;
    /// True exactly while resting: a drop already in flight is not started again.
    virtual bool CanPlayAnimation() const { return AnimStatus == kResting; }
    /// One frame of the flight (see the header comment); collects the drop through the scene's
    /// FallItemManager once it is inside the pickup reach, or has reached the hero.
    virtual void PlayPickUpAnim();

    float Speed() const { return AnimSpeed; }
    engine::Vector2 RecoilPoint() const { return AnimPos; }

    static void Reflect(engine::FieldTable<FallItem>& t);

private:
    friend class FallItemManager;
    float AnimSpeed = 9;
    engine::Vector2 AnimPos{};
    // The manager's record of this drop while it is in play, -1 otherwise.
    int32_t slot_ = -1;
};

}  // namespace ostra
