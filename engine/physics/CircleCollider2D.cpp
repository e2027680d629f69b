/*
 * Registers radius as a field and reports it, unscaled, as a circle whose size keeps its default.
 */
#include "engine/physics/CircleCollider2D.h"

namespace engine {

void CircleCollider2D::Reflect(FieldTable<CircleCollider2D>& t) {
    t.Field("radius", &CircleCollider2D::radius);
}

ColliderShape CircleCollider2D::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Circle;
    s.radius = radius;
    return s;
}

}  // namespace engine
