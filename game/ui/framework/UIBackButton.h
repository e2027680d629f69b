#pragma once
// Marks the button that backs out of its screen (close, return, pause): the Escape key and the
// gamepad's B and Start buttons press it while its screen is the top one (UIFocusNavigator).

#include "engine/core/Component.h"

namespace ostra {

class UIBackButton : public engine::Component {
    OSTRA_COMPONENT(UIBackButton, engine::Component)
};

}  // namespace ostra
