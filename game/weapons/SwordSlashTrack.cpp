/*
 * Sets a slash in front of the hero at launch and starts its particles. Size is handled apart, in
 * UpdateScale, which leaves the scale alone without weapon data.
 */
#include "game/weapons/SwordSlashTrack.h"

#include "game/weapons/BulletHelper.h"
#include "game/weapons/BulletObject.h"

#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace ostra {

void SwordSlashTrack::Reflect(engine::FieldTable<SwordSlashTrack>& t) {
    t.Field("slashParticle", &SwordSlashTrack::slashParticle);
}

void SwordSlashTrack::StartMove() {
    BulletTrack::StartMove();
    const engine::Vector3 centre = BulletHelper::CenterPosition();
    const engine::Vector2 f = BulletHelper::Forward();
    transform()->SetPosition({centre.x + 2 * f.x, centre.y + 2 * f.y, centre.z});
    transform()->SetLocalEulerAngles({0, 0, BulletHelper::ForwardAngle()});
    if (engine::ParticleSystem* fx = slashParticle.Get()) fx->Play();
}

void SwordSlashTrack::UpdateScale() {
    if (!bulletData) return;
    const float s = bulletData->FScale();
    // Turning to face left would leave the slash upside down; a negative y mirrors it back. Facing
    // (-1, 0) at size 1.5 gives (1.5, -1.5, 1.5).
    const float y = BulletHelper::Forward().x < 0 ? -s : s;
    transform()->SetLocalScale({s, y, s});
}

}  // namespace ostra
