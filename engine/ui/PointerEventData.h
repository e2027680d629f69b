#pragma once
// The state of one pointer (the mouse or a finger) as the event system tracks it between press
// and release; handlers receive it with every pointer event. Positions are window pixels,
// origin bottom-left, y up.

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

struct PointerEventData {
    int pointerId = -1;
    Vector2 position;
    /// Movement since the previous event of this pointer.
    Vector2 delta;
    Vector2 pressPosition;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    /// The object that took the press (a down handler, or else a click handler); null after a
    /// drag has taken the pointer over.
    Ref<GameObject> pointerPress;
    /// The object actually under the pointer at the press.
    Ref<GameObject> rawPointerPress;
    /// The object that receives drag events.
    Ref<GameObject> pointerDrag;
    /// A release now would be a click of pointerPress.
    bool eligibleForClick = false;
    bool dragging = false;
    /// Drags begin only after the pointer moved the event system's threshold.
    bool useDragThreshold = true;
    /// Set by a handler that consumed the event.
    bool used = false;

    /// Marks the event as consumed.
    void Use() { used = true; }
    /// True when the pointer moved since its last event.
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
};

}  // namespace engine
