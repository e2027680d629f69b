#pragma once
// Implemented by components that want the release of a press this object took.

#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    /// Called for the release of a press this object took.
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

}  // namespace engine
