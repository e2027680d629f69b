/*
 * Destroys only this component, not its object, once Update has run twice.
 */
#include "game/ui/framework/CheckFrame.h"

#include "engine/core/Objects.h"

namespace ostra {

void CheckFrame::Update() {
    if (++frameCnt >= 2) engine::Destroy(this);
}

}  // namespace ostra
