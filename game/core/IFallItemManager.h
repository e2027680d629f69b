#pragma once
// The drops as the level run calls them. The game scene's FallItemManager (game/drops) derives
// from this, and GameManager::fallItemManager is wired to it in the scene.

#include "engine/core/Component.h"

namespace ostra {

class IFallItemManager : public engine::Component {
    OSTRA_COMPONENT(IFallItemManager, engine::Component)
public:
    /// Forgets every drop in play (the pool reset that follows destroys the objects).
    virtual void ClearItem() = 0;
};

}  // namespace ostra
