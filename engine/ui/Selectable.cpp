/*
 * Turns a widget's state into the look of its target graphic. Pointer and enable callbacks end in
 * RefreshLook, which reads the current fields afresh, and LateUpdate repeats it, so code that
 * changes a field needs no setter. The pressed flag is the only input the callbacks themselves
 * keep.
 */
#include "engine/ui/Selectable.h"

#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

void Selectable::Reflect(FieldTable<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable)
        .Field("transition", &Selectable::transition)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Field("pressedSprite", &Selectable::pressedSprite);
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { RefreshLook(); }

void Selectable::OnDisable() {
    // Without this, a press cut short by disabling would still show when the widget is enabled
    // again.
    pressed_ = false;
    RefreshLook();
}

// The look follows interactable and canvas groups, which may change at any time.
void Selectable::LateUpdate() { RefreshLook(); }

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::OnPointerDown(PointerEventData& /*eventData*/) {
    // A press on an unusable widget isn't remembered, so the widget won't look pressed if it
    // becomes usable while held.
    pressed_ = IsUsable();
    RefreshLook();
}

void Selectable::OnPointerUp(PointerEventData& /*eventData*/) {
    pressed_ = false;
    RefreshLook();
}

void Selectable::RefreshLook() {
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    if (transition == Transition::None) {
        g->SetTint(Color::white());
        return;
    }
    bool usable = isActiveAndEnabled() && IsInteractable();
    if (transition == Transition::SpriteSwap) {
        g->SetTint(usable ? Color::white() : disabledColor);
        Image* img = g->As<Image>();
        if (!img) return;
        // Must run before the assignment below, or pressedSprite could be kept as the normal one.
        // A flag marks it because null is a valid sprite.
        if (!normalSpriteTaken_) {
            normalSprite_ = img->sprite;
            normalSpriteTaken_ = true;
        }
        Sprite* want = pressed_ && usable && pressedSprite ? pressedSprite : normalSprite_;
        if (img->sprite != want) img->sprite = want;
        return;
    }
    // Disabled wins over pressed.
    g->SetTint(!usable ? disabledColor : pressed_ ? pressedColor : normalColor);
}

}  // namespace engine
