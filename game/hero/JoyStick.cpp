/*
 * Converts UI drag callbacks into knob movement and bus events. The handlers only pass the pointer
 * position on to BeginDragAt, DragTo and EndDrag, which rely on that order: the begin stores the
 * origin for later offsets, and the end restores the knob and hides the widget. Each step sends
 * its event last, after the widget and drag state are updated, and still sends it when the visual
 * references are empty.
 */
#include "game/hero/JoyStick.h"

#include "game/framework/OrvEventManager.h"
#include "game/framework/OrvEventName.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace ostra {

void JoyStick::Reflect(engine::FieldTable<JoyStick>& t) {
    t.Field("joyStickShow", &JoyStick::joyStickShow).Field("coreRectTrans", &JoyStick::coreRectTrans);
}

void JoyStick::Awake() {
    if (engine::GameObject* show = joyStickShow.Get()) {
        joyStickShowRectTrans = show->transform();
        show->SetActive(false);
    }
    // Read before a drag can move the knob: DragTo adds its offset to this position and EndDrag
    // returns to it.
    if (engine::Transform* knob = coreRectTrans.Get()) beginCoreLocalPosition = knob->localPosition();
}

void JoyStick::OnBeginDrag(engine::PointerEventData& eventData) { BeginDragAt(eventData.position); }

void JoyStick::OnDrag(engine::PointerEventData& eventData) { DragTo(eventData.position); }

void JoyStick::OnEndDrag(engine::PointerEventData&) { EndDrag(); }

void JoyStick::BeginDragAt(engine::Vector2 p) {
    if (engine::GameObject* show = joyStickShow.Get(); show && !show->activeSelf()) {
        show->SetActive(true);
        // Laid out once now that it shows, so the layout keeps the places set below (a widget
        // placed while it was hidden would be put back at its anchored place).
        engine::RectTransform::ForceUpdateRectTransforms();
    }
    if (engine::Transform* place = joyStickShowRectTrans.Get()) place->SetPosition({p.x, p.y, 0});
    beginDragPosition = p;
    dragging = true;
    OrvEventManager::Instance()->SendEventMessage(OrvEventName::OstraOnJoyStickBeginDrag);
}

void JoyStick::DragTo(engine::Vector2 p) {
    engine::Vector2 offset = p - beginDragPosition;
    const float length = std::sqrt(offset.sqrMagnitude());
    // Only the knob is clamped. A drag from (100, 100) to (160, 180) has offset (60, 80) and
    // length 100, so the knob moves by (30, 40).
    if (length > MaxKnobOffset) offset = offset * (MaxKnobOffset / length);
    if (engine::Transform* knob = coreRectTrans.Get())
        knob->SetLocalPosition(beginCoreLocalPosition + engine::Vector3{offset.x, offset.y, 0});
    // Taken from the raw drag, (0.6, 0.8) in that example; the length test avoids dividing by
    // zero.
    const engine::Vector2 dir = length > 0 ? (p - beginDragPosition) / length : engine::Vector2{};
    params_.dir = SerializableVector2(dir);
    params_.offset = SerializableVector2();
    OrvEventManager::Instance()->SendEventMessage(OrvEventName::OstraOnJoyStickDrag, &params_);
}

void JoyStick::EndDrag() {
    if (engine::Transform* knob = coreRectTrans.Get()) knob->SetLocalPosition(beginCoreLocalPosition);
    if (engine::GameObject* show = joyStickShow.Get()) show->SetActive(false);
    dragging = false;
    OrvEventManager::Instance()->SendEventMessage(OrvEventName::OstraOnJoyStickEndDrag);
}

}  // namespace ostra
