#pragma once
// A pressable widget: a press and a release on it, with no drag between, is a click, and each
// click of a usable button calls the onClick listeners.

#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
    OSTRA_COMPONENT(Button, Selectable)
public:
    using ButtonClickedEvent = UiEvent<>;

    /// Calls onClick when the button is usable; derived buttons may refuse or add to it.
    void OnPointerClick(PointerEventData& eventData) override;

    ButtonClickedEvent onClick;
};

}  // namespace engine
