#pragma once
// What a pointer raycast hit: the top-most graphic under a window point.

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    /// The sort order of the canvas the graphic draws with.
    int sortingOrder = 0;
    /// Position in draw order (higher is nearer the top).
    int depth = 0;
    Vector2 screenPosition;
    /// True when something was hit.
    bool isValid() const { return gameObject.Get() != nullptr; }
};

}  // namespace engine
