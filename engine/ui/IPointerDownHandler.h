#pragma once
// Implemented by components that want a press on this object (or a child without its own handler).

#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    /// Called for a press on this object (or a child without its own handler).
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

}  // namespace engine
