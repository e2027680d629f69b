/*
 * Moves a projectile in a straight line by adding dir times the frame's game time, once
 * SetMonsterPos has aimed it and movement is on.
 */
#include "game/monsters/MPointTrack.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace ostra {

void MPointTrack::SetMonsterPos(engine::Vector2 monsterPos, engine::Vector2 dir) {
    this->dir = dir;
    transform()->SetPosition({monsterPos.x + 2 * dir.x, monsterPos.y + 2 * dir.y + 1, 0});
}

void MPointTrack::Move() {
    const float dt = engine::Time::deltaTime();
    engine::Transform* t = transform();
    engine::Vector3 p = t->position();
    p.x += dir.x * dt;
    p.y += dir.y * dt;
    t->SetPosition(p);
}

void MPointTrack::Update() {
    const float dt = engine::Time::deltaTime();
    // existTime grows even while canMove is false, but not on a paused frame.
    if (dt <= 0) return;
    existTime += dt;
    if (canMove) Move();
}

}  // namespace ostra
