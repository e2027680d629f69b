#pragma once
// Marks its object to survive scene loads as soon as the object exists; nothing else.

#include "engine/core/Component.h"

namespace ostra {

class DoNotDestory : public engine::Component {
    OSTRA_COMPONENT(DoNotDestory, engine::Component)
public:
    void Awake() override;
};

}  // namespace ostra
