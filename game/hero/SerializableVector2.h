#pragma once
// A 2D vector as a plain record of two floats, for event payloads.

#include "engine/core/Math.h"

namespace ostra {

struct SerializableVector2 {
    float x = 0;
    float y = 0;

    SerializableVector2() = default;
    SerializableVector2(float x_, float y_) : x(x_), y(y_) {}
    explicit SerializableVector2(engine::Vector2 v) : x(v.x), y(v.y) {}

    engine::Vector2 ToVector2() const { return {x, y}; }
};

}  // namespace ostra
