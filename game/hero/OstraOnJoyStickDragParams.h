#pragma once
// The payload of "OstraOnJoyStickDrag": the drag's unit direction (zero when the finger is back
// on the drag's start point).

#include "game/framework/BaseEventParams.h"
#include "game/hero/SerializableVector2.h"

namespace ostra {

class OstraOnJoyStickDragParams : public BaseEventParams {
public:
    /// Unit direction of the drag.
    SerializableVector2 dir;
    /// Declared; the joystick leaves it empty.
    SerializableVector2 offset;
};

}  // namespace ostra
