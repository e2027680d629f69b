#pragma once
// Keyboard and gamepad play of the screens: one button of the top screen has the focus, shown by
// a frame around it; the arrows, the d-pad and the left stick move the focus to the nearest
// button in that direction, Enter (or Space, or the gamepad's A) presses it, and Escape (or B,
// or Start) presses the top screen's back button (UIBackButton). A press goes to the button's
// click handlers as a tap would, so one-click buttons and switches behave the same.
//
// The top screen is the top-most open screen with a usable button: a toast above it takes no
// input and does not steal the focus. While a screen animates (its touch mask is up) nothing is
// pressed. The focus appears with the first key or gamepad input and stays hidden in pointer
// play; once shown, a newly opened screen gets its first button focused at once.
//
// Screens named in steerScreens (the battle screen) keep their arrows for the hero: only the
// back keys work there.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstddef>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace ostra {

class BaseUI;

class UIFocusNavigator : public engine::Component {
    OSTRA_COMPONENT(UIFocusNavigator, engine::Component)
public:
    static void Reflect(engine::FieldTable<UIFocusNavigator>& t);
    void Update() override;
    void OnDestroy() override;

    /// The focused button, or null.
    engine::Button* Focused() const { return focused_.Get(); }
    /// Focuses `button` (null clears) and shows the frame on it.
    void SetFocus(engine::Button* button);
    /// Moves the focus towards `direction` (x right, y up); the first button when none has it.
    /// False when nothing lies that way.
    bool Move(engine::Vector2 direction);
    /// Presses the focused button; false when there is none or its screen is not ready.
    bool Submit();
    /// Presses the top screen's back button; false when it has none.
    bool Back();
    /// The screen input goes to now, or null.
    BaseUI* TopScreen() const;
    /// The focus frame (made on first use), for tests and looks.
    engine::GameObject* FocusFrame();

    /// Screens whose arrow keys steer the hero instead of the focus.
    std::vector<std::string> steerScreens;
    /// Pixels the frame reaches beyond the focused button on every side.
    float frameMargin = 10;
    /// The frame's line width in pixels and its colour.
    float frameWidth = 6;
    engine::Color frameColor{1.0f, 0.95f, 0.35f, 1};

private:
    void Collect(const BaseUI* screen, std::vector<engine::Button*>& out) const;
    bool Ready(BaseUI* screen) const;
    bool InScreen(const engine::Button* button, const BaseUI* screen) const;
    static void Press(engine::Button* button);
    static engine::Vector2 Center(const engine::Button* button);

    engine::Ref<engine::Button> focused_;
    engine::Ref<engine::GameObject> frame_;
    bool keyMode_ = false;
    bool stickHeld_ = false;
    engine::Ref<BaseUI> lastTop_;
    size_t lastSize_ = 0;
    bool lastClosing_ = false;
    mutable std::vector<engine::Button*> scratch_;
    mutable std::vector<engine::Button*> buttons_;  // every button of a screen, usable or not
};

}  // namespace ostra
