#pragma once
// Base of widgets the player presses (buttons, input fields). It tints its target graphic for
// the normal, pressed and disabled looks, and answers whether it may be used now: interactable
// itself and inside canvas groups that allow interaction.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine {

class Graphic;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
    OSTRA_COMPONENT(Selectable, Component)
public:
    enum class Transition { None = 0, ColorTint = 1 };

    static void Reflect(FieldTable<Selectable>& t);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

    /// Interactable, and no canvas group above forbids interaction.
    bool IsInteractable() const;
    /// Active, enabled and interactable: a press now would count.
    bool IsUsable() const { return isActiveAndEnabled() && IsInteractable(); }
    /// True between a press on this widget and its release (or the drag that took it over).
    bool isPressed() const { return pressed_; }

    /// The event system selected this widget (it gets keyboard text, say).
    virtual void OnSelect() {}
    /// The selection moved elsewhere.
    virtual void OnDeselect() {}

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    /// The graphic tinted for the looks; the Graphic on the same object when unset.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

protected:
    /// Sets the tint for the current state.
    void RefreshLook();

private:
    bool pressed_ = false;
};

}  // namespace engine
