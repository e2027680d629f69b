/*
 * Aims each arrow of a volley along the hero's facing with a random offset, then hands position
 * and direction to its ArrowTrack.
 */
#include "game/weapons/ArrowSpawner.h"

#include "game/weapons/ArrowTrack.h"
#include "game/weapons/BulletDefines.h"
#include "game/weapons/BulletHelper.h"
#include "game/weapons/BulletObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

#include <algorithm>

namespace ostra {

OSTRA_BULLET_SPAWNER(BulletType::Arrow, ArrowSpawner);

void ArrowSpawner::OnSpawnOne(engine::GameObject* bulletGo, int) {
    BulletObject* data = BulletData();
    const int count = data ? data->FTrackCount() : 1;
    // The offset on each axis reaches 0.1 * n * 0.2: up to 0.1 for 5 arrows, and 0.4 from 20 on.
    const float n = static_cast<float>(std::min(count, MaxFanCount));
    const engine::Vector2 facing = BulletHelper::Forward();
    const float r1 = engine::Random::Range(-0.1f, 0.1f);
    const float dx = r1 * n * 0.2f;
    const float r2 = engine::Random::Range(-0.1f, 0.1f);
    const float dy = r2 * n * 0.2f;
    // Normalized so the offset changes only the angle; ArrowTrack multiplies this vector by its
    // step.
    const engine::Vector2 dir = engine::Vector2{facing.x + dx, facing.y + dy}.normalized();
    if (ArrowTrack* track = bulletGo ? bulletGo->GetComponent<ArrowTrack>() : nullptr) {
        track->SetPosition(BulletHelper::CenterPosition());
        track->SetDir(engine::Vector3{dir.x, dir.y, 0});
    }
    PlaySound("Arrow");
}

}  // namespace ostra
