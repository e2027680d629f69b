#pragma once
// A marker that templates may carry; screens adapt to the window through the canvas scaler.

#include "engine/core/Component.h"

namespace ostra {

class ScreenAdjustor : public engine::Component {
    OSTRA_COMPONENT(ScreenAdjustor, engine::Component)
};

}  // namespace ostra
