#pragma once
// Base of widgets the player presses (buttons, input fields). It tints its target graphic for
// the normal, pressed and disabled looks (or, with SpriteSwap, shows pressedSprite on its target
// image while pressed and tints only the disabled look), and answers whether it may be used now: interactable
// itself and inside canvas groups that allow interaction.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine {

class Graphic;
class Sprite;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
    OSTRA_COMPONENT(Selectable, Component)
public:
    enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2 };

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
    /// SpriteSwap: the target image's sprite while pressed (its own sprite otherwise).
    Sprite* pressedSprite = nullptr;

protected:
    /// Sets the tint for the current state.
    void RefreshLook();

private:
    bool pressed_ = false;
    // The target image's own sprite, taken at the first swap.
    Sprite* normalSprite_ = nullptr;
    bool normalSpriteTaken_ = false;
};

}  // namespace engine
