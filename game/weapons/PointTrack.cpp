/*
 * Chooses a direction at launch and drifts along it. Move reads nothing but dir, so StartMove has
 * to set it on every launch.
 */
#include "game/weapons/PointTrack.h"

#include "game/weapons/BulletHelper.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace ostra {

void PointTrack::Reflect(engine::FieldTable<PointTrack>& t) { t.Field("isForward", &PointTrack::isForward); }

engine::Vector2 PointTrack::RandomDir() {
    // The components run from -1 to just under 1: a = 135, b = 90 gives (0.5, 0), which normalizes
    // to (1, 0).
    const int a = engine::Random::Range(0, 180);
    const int b = engine::Random::Range(0, 180);
    return engine::Vector2{(a - 90) / 90.0f, (b - 90) / 90.0f}.normalized();
}

void PointTrack::StartMove() {
    BulletTrack::StartMove();
    // From the hero's centre: the pool's origin is a point the hero has long left.
    transform()->SetPosition(BulletHelper::CenterPosition());
    if (isForward) {
        const engine::Vector2 f = BulletHelper::Forward();
        const float r1 = engine::Random::Range(-0.1f, 0.1f);
        const float r2 = engine::Random::Range(-0.1f, 0.1f);
        // Normalizing after the scatter keeps the length at one: facing (1, 0) with r1 = 0, r2 =
        // 0.1 turns about 5.7 degrees.
        dir = engine::Vector2{f.x + r1, f.y + r2}.normalized();
    } else {
        dir = RandomDir();
    }
}

void PointTrack::Move() {
    const float dt = engine::Time::deltaTime();
    MoveBy({dir.x * dt, dir.y * dt, 0});
}

}  // namespace ostra
