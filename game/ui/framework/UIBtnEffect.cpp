#include "game/ui/framework/UIBtnEffect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/ScrollRect.h"

namespace ostra {

void UIBtnEffect::Reflect(engine::FieldTable<UIBtnEffect>& t) {
    t.Field("scaleX", &UIBtnEffect::scaleX)
        .Field("scaleY", &UIBtnEffect::scaleY)
        .Field("offset", &UIBtnEffect::offset)
        .Field("btn", &UIBtnEffect::btn)
        .Field("dragTarget", &UIBtnEffect::dragTarget);
}

void UIBtnEffect::Awake() {
    if (!btn) btn = GetComponent<engine::Button>();
}

bool UIBtnEffect::Refuses() const { return btn && (!btn->isActiveAndEnabled() || !btn->IsInteractable()); }

void UIBtnEffect::Restore() {
    engine::Vector3 s = transform()->localScale();
    if (s.x != 1 || s.y != 1 || s.z != 1) transform()->SetLocalScale({1, 1, 1});
    if (downDealed) {
        transform()->SetLocalPosition(pos);
        downDealed = false;
    }
}

void UIBtnEffect::OnPointerDown(engine::PointerEventData&) {
    if (dragTarget)
        if (auto* scroll = dragTarget->GetComponent<engine::ScrollRect>()) scroll->StopMovement();
    if (Refuses()) return;
    pos = transform()->localPosition();
    engine::Vector3 s = transform()->localScale();
    transform()->SetLocalScale({scaleX, scaleY, s.z});
    transform()->SetLocalPosition(pos + offset);
    downDealed = true;
}

void UIBtnEffect::OnPointerUp(engine::PointerEventData&) {
    if (Refuses()) return;
    Restore();
}

void UIBtnEffect::LateUpdate() {
    // Disabled while held: no release will come through, so the press look is undone here.
    if (downDealed && Refuses()) Restore();
}

void UIBtnEffect::OnDisable() {
    if (downDealed) Restore();
}

engine::GameObject* UIBtnEffect::DragReceiver() const {
    if (dragTarget) return dragTarget.Get();
    engine::GameObject* parent = gameObject()->parentObject();
    return parent ? engine::ExecuteEvents::GetEventHandler<engine::IDragHandler>(parent) : nullptr;
}

void UIBtnEffect::OnBeginDrag(engine::PointerEventData& eventData) {
    // Being a drag handler, the button would keep the drag (and click at its end); the drag is
    // handed to the scroll view instead, which also releases the button and cancels its click.
    // Without a receiver the drag stays here and changes nothing, as on a plain button.
    engine::GameObject* receiver = DragReceiver();
    if (!receiver) return;
    eventData.pointerDrag = receiver;
    engine::ExecuteEvents::Execute<engine::IBeginDragHandler>(
        receiver, [&](engine::IBeginDragHandler& h) { h.OnBeginDrag(eventData); });
}

void UIBtnEffect::OnDrag(engine::PointerEventData& eventData) {
    if (engine::GameObject* receiver = DragReceiver())
        engine::ExecuteEvents::Execute<engine::IDragHandler>(
            receiver, [&](engine::IDragHandler& h) { h.OnDrag(eventData); });
}

void UIBtnEffect::OnEndDrag(engine::PointerEventData& eventData) {
    if (engine::GameObject* receiver = DragReceiver())
        engine::ExecuteEvents::Execute<engine::IEndDragHandler>(
            receiver, [&](engine::IEndDragHandler& h) { h.OnEndDrag(eventData); });
}

}  // namespace ostra
