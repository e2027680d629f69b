#pragma once
// The hero's health bar: the image's fill shows current / maximum hit points.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

namespace ostra {

class HealthyBar : public engine::Component {
    OSTRA_COMPONENT(HealthyBar, engine::Component)
public:
    engine::Ref<engine::Image> image;

    void Awake() override;
    void Update() override;
};

}  // namespace ostra
