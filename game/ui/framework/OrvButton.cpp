/*
 * Filters clicks before the base button sees them, with isClick as the latch.
 */
#include "game/ui/framework/OrvButton.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"

namespace ostra {

void OrvButton::Reflect(engine::FieldTable<OrvButton>& t) {
    t.Field("oneClick", &OrvButton::oneClick).Field("buttonTxt", &OrvButton::buttonTxt);
}

void OrvButton::OnPointerClick(engine::PointerEventData& eventData) {
    if (oneClick && isClick) {
        grayHandler.Invoke();
        return;
    }
    // Latched before the base call, so that a listener calling ResetButton is not overruled
    // afterwards.
    if (oneClick) isClick = true;
    engine::Button::OnPointerClick(eventData);
}

}  // namespace ostra
