#pragma once
// A circle; under a non-uniform scale it takes the larger of the two axes' scales.

#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D final : public Collider2D {
    OSTRA_COMPONENT(CircleCollider2D, Collider2D)
public:
    static void Reflect(FieldTable<CircleCollider2D>& t);

    /// Radius before scaling; a change is picked up at the next step.
    float radius = 0.5f;

    /// The circle as the world tests it.
    ColliderShape Shape() const override;
};

}  // namespace engine
