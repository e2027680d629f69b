#pragma once
// Sizes its own RectTransform to what its content asks (its layout group's or graphic's minimum
// or preferred size), per axis; the layout pass applies it before laying out the children.

#include "engine/core/Component.h"

namespace engine {

class ContentSizeFitter final : public Component {
    OSTRA_COMPONENT(ContentSizeFitter, Component)
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    static void Reflect(FieldTable<ContentSizeFitter>& t);

    /// Sets the RectTransform's size on the fitted axes.
    void Apply();

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace engine
