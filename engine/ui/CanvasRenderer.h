#pragma once
// Marks an object as drawn by its canvas. Graphics draw without it; templates and code that add
// one (as common engines require) keep working, and `cull` hides the object's graphics.

#include "engine/core/Component.h"

namespace engine {

class CanvasRenderer final : public Component {
    OSTRA_COMPONENT(CanvasRenderer, Component)
public:
    static void Reflect(FieldTable<CanvasRenderer>& t);

    /// Graphics on this object are not drawn while set.
    bool cull = false;
};

}  // namespace engine
