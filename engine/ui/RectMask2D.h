#pragma once
// Clips the drawing and the pointer hits of everything below it to its own rectangle (the
// axis-aligned bounds of its corners on screen). Scroll views put one on their viewport.

#include "engine/core/Component.h"

namespace engine {

class RectMask2D final : public Component {
    OSTRA_COMPONENT(RectMask2D, Component)
};

}  // namespace engine
