/*
 * Registers size as a field and reports it, unscaled, as a box whose radius stays 0.
 */
#include "engine/physics/BoxCollider2D.h"

namespace engine {

void BoxCollider2D::Reflect(FieldTable<BoxCollider2D>& t) { t.Field("size", &BoxCollider2D::size); }

ColliderShape BoxCollider2D::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = size;
    return s;
}

}  // namespace engine
