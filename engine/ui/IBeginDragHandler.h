#pragma once
// Implemented by components that want the pointer moved past the drag threshold after a press.

#include "engine/ui/PointerEventData.h"

namespace engine {

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    /// Called for the pointer moved past the drag threshold after a press.
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
