#pragma once
// The monster projectile's motion: a straight line along its direction, one world unit per
// second of game time (the stored speed is carried, not used), standing still while paused.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace ostra {

class MPointTrack : public engine::Component {
    OSTRA_COMPONENT(MPointTrack, engine::Component)
public:
    virtual void StartMove() { canMove = true; }
    virtual void Move();
    virtual void StopMove() {
        canMove = false;
        existTime = 0;
    }
    /// Stores the speed (the motion does not read it).
    void Initialize(float speed) { this->speed = speed; }
    /// Takes the direction and places the projectile two units out along it and one unit above
    /// the monster's position.
    void SetMonsterPos(engine::Vector2 monsterPos, engine::Vector2 dir);

    engine::Vector2 Dir() const { return dir; }
    bool CanMove() const { return canMove; }
    float Speed() const { return speed; }
    float ExistTime() const { return existTime; }

    void Update() override;

private:
    engine::Vector2 dir{};
    bool canMove = false;
    float speed = 0;
    float existTime = 0;
};

}  // namespace ostra
