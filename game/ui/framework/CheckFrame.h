#pragma once
// Counts frames and removes itself on its second frame.

#include "engine/core/Component.h"

namespace ostra {

class CheckFrame : public engine::Component {
    OSTRA_COMPONENT(CheckFrame, engine::Component)
public:
    void Update() override;
    int frameCnt = 0;
};

}  // namespace ostra
