#pragma once
// An axis-aligned box in the object's own axes: it turns and scales with the transform.

#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D final : public Collider2D {
    OSTRA_COMPONENT(BoxCollider2D, Collider2D)
public:
    static void Reflect(FieldTable<BoxCollider2D>& t);

    /// Full width and height before scaling; a change is picked up at the next step.
    Vector2 size{1, 1};

    /// The box as the world tests it.
    ColliderShape Shape() const override;
};

}  // namespace engine
