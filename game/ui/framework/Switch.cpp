/*
 * Holds the state in isOpen and derives the knob's place and the backgrounds from it. A tap
 * reaches Change through onClick, while SetStatus writes the state directly.
 */
#include "game/ui/framework/Switch.h"

#include "game/framework/AudioMng.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace ostra {

void Switch::Reflect(engine::FieldTable<Switch>& t) {
    t.Field("IconObj", &Switch::IconObj)
        .Field("ClosePos", &Switch::ClosePos)
        .Field("OpenPos", &Switch::OpenPos)
        .Field("CloseBG", &Switch::CloseBG)
        .Field("OpenBG", &Switch::OpenBG)
        .Field("isOpen", &Switch::isOpen);
}

Switch::Switch() {
    onClick.AddListener([this] { Change(); });
}

void Switch::Awake() {
    engine::Button::Awake();
    // Template copies may carry listeners from elsewhere; a switch only flips.
    onClick.RemoveAllListeners();
    // Needed again because the constructor's listener was just removed; adding without removing
    // would flip twice per tap. Listeners put on onClick before Awake are lost, those on onChange
    // stay.
    onClick.AddListener([this] { Change(); });
}

void Switch::SetStatus(bool value) {
    isOpen = value;
    PlaceKnob();
    ShowBackgrounds();
}

void Switch::Change() {
    if (AudioMng* audio = AudioMng::Instance()) audio->PlaySound("ui_button");
    isOpen = !isOpen;
    ShowBackgrounds();
    // Listeners already read the new state here. If one calls SetStatus, the knob still ends up
    // right, since PlaceKnob reads isOpen afterwards.
    onChange.Invoke(isOpen);
    PlaceKnob();
}

void Switch::ShowBackgrounds() {
    if (CloseBG) CloseBG->SetActive(!isOpen);
    if (OpenBG) OpenBG->SetActive(isOpen);
}

void Switch::PlaceKnob() {
    if (!IconObj) return;
    engine::Transform* target = isOpen ? OpenPos.Get() : ClosePos.Get();
    if (target) IconObj->transform()->SetLocalPosition(target->localPosition());
}

}  // namespace ostra
