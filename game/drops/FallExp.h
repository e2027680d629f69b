#pragma once
// The component experience-gem templates may carry instead of FallItem; it behaves the same.

#include "game/drops/FallItem.h"

namespace ostra {

class FallExp : public FallItem {
    OSTRA_COMPONENT(FallExp, FallItem)
};

}  // namespace ostra
