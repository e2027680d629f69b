#pragma once
// A button that takes one click: after its first click it refuses (calling grayHandler instead)
// until ResetButton. With oneClick off it is a plain button.

#include "game/ui/framework/OrvEvent.h"

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace engine {
class Text;
}

namespace ostra {

class OrvButton : public engine::Button {
    OSTRA_COMPONENT(OrvButton, engine::Button)
public:
    static void Reflect(engine::FieldTable<OrvButton>& t);
    void OnPointerClick(engine::PointerEventData& eventData) override;
    /// Accepts one more click.
    void ResetButton() { isClick = false; }
    OrvEvent<>& ButtonGrayHandler() { return grayHandler; }

    /// Called for each refused click.
    OrvEvent<> grayHandler;
    bool oneClick = true;
    engine::Ref<engine::Text> buttonTxt;
    bool isClick = false;
};

}  // namespace ostra
