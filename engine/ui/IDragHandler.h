#pragma once
// Implemented by components that want each movement of a drag this object began.

#include "engine/ui/PointerEventData.h"

namespace engine {

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    /// Called for each movement of a drag this object began.
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
