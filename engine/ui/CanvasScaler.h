#pragma once
// Scales a root canvas to the window. With ScaleWithScreenSize the canvas keeps a reference
// resolution (720 x 1280 portrait) and matches the window's width (match 0), height (match 1) or
// a blend between, taken in log space so that halving one side and doubling the other cancel.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CanvasScaler final : public Component {
    OSTRA_COMPONENT(CanvasScaler, Component)
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

    static void Reflect(FieldTable<CanvasScaler>& t);

    /// The canvas scale for a window of `width` x `height` pixels.
    float ComputeScaleFactor(float width, float height) const;

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    /// The scale in ConstantPixelSize mode.
    float scaleFactor = 1;
    Vector2 referenceResolution{720, 1280};
    float matchWidthOrHeight = 0;
};

}  // namespace engine
