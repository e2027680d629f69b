#pragma once
// A frost ray: it leaves half a unit in front of the hero's centre along the facing and stays
// there; its stream of ice (rayParticle) is as wide as the weapon's size, and its hit box waits
// for a quarter second where the template put it, then runs outward along the ray from 5 units
// at 40 units a second.
//
// The box goes back to its template offset and size at every launch: a pooled ray taken again
// would otherwise hurt, during its first quarter second, where its previous launch ended. While
// it waits it spans the template's length (the ray's near part); once it runs it is
// `runningLength` long, which still leaves no gap between physics steps at 40 units a second and
// keeps a ray through a crowd from touching every monster along it at once.

#include "game/weapons/BulletTrack.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class BoxCollider2D;
class ParticleSystem;
}  // namespace engine

namespace ostra {

class FrostRayTrack : public BulletTrack {
    OSTRA_COMPONENT(FrostRayTrack, BulletTrack)
public:
    /// Seconds the box waits before it runs.
    static constexpr float BoxDelay = 0.25f;
    /// Where along the ray the box starts running, and how fast (units, units a second).
    static constexpr float BoxStart = 5;
    static constexpr float BoxSpeed = 40;

    engine::Ref<engine::ParticleSystem> rayParticle;
    engine::Ref<engine::BoxCollider2D> boxCollider2D;
    engine::Vector2 forward{};
    float moveSpeed = 0;
    float scale = 0;
    /// Length of the box along the ray once it runs (units of the ray's own axes).
    float runningLength = 2;

    static void Reflect(engine::FieldTable<FrostRayTrack>& t);
    void Awake() override;
    void StartMove() override;
    void Move() override;
    void UpdateSpeed() override;

private:
    engine::Vector2 boxHome_{};
    engine::Vector2 boxHomeSize_{1, 1};
};

}  // namespace ostra
