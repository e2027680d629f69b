#pragma once
// An on/off switch: a tap flips it (with the button sound), moves the knob to OpenPos or
// ClosePos, shows OpenBG or CloseBG and raises onChange with the new state. Setting Status
// shows a state without raising onChange.

#include "game/ui/framework/OrvEvent.h"

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace ostra {

class Switch : public engine::Button {
    OSTRA_COMPONENT(Switch, engine::Button)
public:
    static void Reflect(engine::FieldTable<Switch>& t);
    Switch();
    void Awake() override;

    bool Status() const { return isOpen; }
    void SetStatus(bool value);
    /// A tap.
    void Change();

    engine::Ref<engine::GameObject> IconObj;
    engine::Ref<engine::Transform> ClosePos;
    engine::Ref<engine::Transform> OpenPos;
    engine::Ref<engine::GameObject> CloseBG;
    engine::Ref<engine::GameObject> OpenBG;
    OrvEvent<bool> onChange;
    bool isOpen = false;

private:
    void ShowBackgrounds();
    void PlaceKnob();
};

}  // namespace ostra
