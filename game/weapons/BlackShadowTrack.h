#pragma once
// A black shadow: it leaves the hero's position turned toward its monster and stretches that way
// (shadowTrans, whose x scale grows at the weapon's effective speed) while it may hurt. It
// follows neither the hero nor the monster after launch. Without a monster it just lies there
// until its lifetime ends.
//
// The growth is FSpeed x 0.002 per 1/60 s, scaled by the frame time, so the shadow reaches as
// far in a second at any frame rate.

#include "game/weapons/BulletTrack.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace ostra {

class BulletController;

class BlackShadowTrack : public BulletTrack {
    OSTRA_COMPONENT(BlackShadowTrack, BulletTrack)
public:
    /// Growth of shadowTrans's x scale per unit of speed per 1/60 s.
    static constexpr float GrowthPerFrame = 0.002f;
    static constexpr float ReferenceFps = 60;

    engine::Ref<engine::Transform> shadowTrans;
    engine::Vector2 forward{};
    float moveSpeed = 0;
    engine::Ref<BulletController> bulletController;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> monsterTrans;

    static void Reflect(engine::FieldTable<BlackShadowTrack>& t);
    /// The monster to stretch toward (null: none); remembered by its object's instance id too.
    void SetTarget(engine::Transform* target);
    /// Instance id of the target's object; 0 without one.
    int32_t TargetId() const { return targetId_; }

    void StartMove() override;
    void Move() override;
    void UpdateSpeed() override;

private:
    int32_t targetId_ = 0;
};

}  // namespace ostra
