#pragma once
// A development overlay on a text: hidden at first, switched on and off with the Tab key or a
// three-finger tap, it shows the current hero's battle numbers, rebuilt every frame.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <array>
#include <string>

namespace engine {
class Text;
}

namespace ostra {

class TestDebugPanel : public engine::Component {
    OSTRA_COMPONENT(TestDebugPanel, engine::Component)
public:
    void Awake() override;
    void Update() override;

    /// The overlay's text for the current hero.
    static std::string BuildText();

    bool b_show = false;

private:
    /// True when this frame's touches bring three fingers down at once.
    bool ThreeFingerTap();

    engine::Ref<engine::Text> text_;
    std::array<int, 10> fingers_{};
    int fingerCount_ = 0;
};

}  // namespace ostra
