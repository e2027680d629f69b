#pragma once
// Stage 5: queries between steps. They ask the bounding-box trees of the layers in a mask and test
// the exact shapes. The steps do not use the trees; a layer's tree catches up with its colliders
// when a query asks it.

#include "engine/physics/TriggerRecords.h"

#include <vector>

namespace engine::trigger {

/// Colliders on the layers of `layerMask` whose shapes overlap the circle, into `results`
/// (cleared first); the slots must be up to date (PoseSync.h). Returns the count.
int OverlapCircle(TriggerRecords& w, Vector2 point, float radius, std::vector<Collider2D*>& results,
                  int layerMask);

}  // namespace engine::trigger
