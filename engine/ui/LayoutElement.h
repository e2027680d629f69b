#pragma once
// Sizes a layout group uses for this object in place of what its content asks for. A negative
// value leaves that size to the content; ignoreLayout takes the object out of its parent's layout.

#include "engine/core/Component.h"

namespace engine {

class LayoutElement final : public Component {
    OSTRA_COMPONENT(LayoutElement, Component)
public:
    static void Reflect(FieldTable<LayoutElement>& t);

    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
};

}  // namespace engine
