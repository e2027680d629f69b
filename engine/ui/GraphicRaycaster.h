#pragma once
// Raycast settings of a canvas. Every canvas is hit-tested whether or not it carries one; a
// canvas whose raycaster is present but disabled is skipped by pointer raycasts.

#include "engine/core/Component.h"

namespace engine {

class GraphicRaycaster final : public Component {
    OSTRA_COMPONENT(GraphicRaycaster, Component)
public:
    static void Reflect(FieldTable<GraphicRaycaster>& t);

    /// Skips graphics turned to face away (a half turn about x or y).
    bool ignoreReversedGraphics = true;
};

}  // namespace engine
