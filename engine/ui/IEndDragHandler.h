#pragma once
// Implemented by components that want the release that ends a drag this object began.

#include "engine/ui/PointerEventData.h"

namespace engine {

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    /// Called for the release that ends a drag this object began.
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
