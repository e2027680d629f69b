#pragma once
// The game scene's start object: when the scene starts it opens the front end, once.

#include "engine/core/Component.h"

namespace ostra {

class OstraGameStart : public engine::Component {
    OSTRA_COMPONENT(OstraGameStart, engine::Component)
public:
    /// Calls GameManager::Instance()->StartGame(); every manager of the scene is awake by then.
    void Start() override;
};

}  // namespace ostra
