#pragma once
// Implemented by components that want a press and a release on this object, with no drag between.

#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    /// Called for a press and a release on this object, with no drag between.
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace engine
