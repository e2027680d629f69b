#pragma once
// "LV.{0}" with the hero's level, on the text of its own object; rewritten when the level changes.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace ostra {

class LevelTxt : public engine::Component {
    OSTRA_COMPONENT(LevelTxt, engine::Component)
public:
    void Awake() override;
    void Update() override;

    engine::Ref<engine::Text> text;

private:
    int shown_ = -1;
};

}  // namespace ostra
