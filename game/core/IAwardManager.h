#pragma once
// The level-up awards as the session calls them. The game scene's AwardManager (game/drops)
// derives from this; the session reaches it through Instance(), as nothing wires it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ostra {

class IAwardManager : public engine::Component {
    OSTRA_COMPONENT(IAwardManager, engine::Component)
public:
    /// The active award manager of the scene, or null when there is none.
    static IAwardManager* Instance();

    /// Rebuilds the award lists and sets every award's count to 0 (at every battle start).
    virtual void InitAwardInfo() = 0;

private:
    static inline engine::Ref<IAwardManager> instance_;
};

}  // namespace ostra
