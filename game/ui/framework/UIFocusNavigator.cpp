/*
 * Turns key and gamepad input into focus moves and button presses on the top screen that has
 * usable buttons. Update reduces the input to a direction, submit or back and passes it to Move,
 * Submit or Back. SetFocus changes focused_ and the visible frame together. keyMode_, set by key
 * input and cleared by pointer events, decides whether a new screen gets a focus unasked.
 * TopScreen and the other callers of Collect share scratch_, so a list in it lasts only until the
 * next such call.
 */
#include "game/ui/framework/UIFocusNavigator.h"

#include "game/ui/framework/BaseUI.h"
#include "game/ui/framework/UIBackButton.h"
#include "game/ui/framework/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ostra {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::KeyCode;

void UIFocusNavigator::Reflect(engine::FieldTable<UIFocusNavigator>& t) {
    t.Field("steerScreens", &UIFocusNavigator::steerScreens)
        .Field("frameMargin", &UIFocusNavigator::frameMargin)
        .Field("frameWidth", &UIFocusNavigator::frameWidth)
        .Field("frameColor", &UIFocusNavigator::frameColor);
}

// The frame may hang under a focused button instead of this object, so it would not go away with
// it.
void UIFocusNavigator::OnDestroy() {
    if (engine::GameObject* frame = frame_.Get()) engine::Destroy(frame);
}

// Passes over screens that are closing, inactive or without a usable button, so a message without
// buttons leaves the screen below in control. A non-null result therefore has at least one usable
// button, which the callers rely on when they take scratch_.front().
BaseUI* UIFocusNavigator::TopScreen() const {
    UIManager* manager = UIManager::Instance();
    if (!manager) return nullptr;
    for (auto it = manager->uiStack.rbegin(); it != manager->uiStack.rend(); ++it) {
        BaseUI* screen = it->Get();
        if (!screen || screen->IsClosing() || !screen->gameObject()->activeInHierarchy()) continue;
        Collect(screen, scratch_);
        if (!scratch_.empty()) return screen;
    }
    return nullptr;
}

void UIFocusNavigator::Collect(const BaseUI* screen, std::vector<engine::Button*>& out) const {
    out.clear();
    if (!screen) return;
    screen->gameObject()->GetComponentsInChildren(buttons_);
    for (engine::Button* b : buttons_)
        if (b->IsUsable()) out.push_back(b);
}

bool UIFocusNavigator::Ready(BaseUI* screen) const {
    // The touch mask is up while the screen opens or closes: a tap could not reach it either.
    return screen && !screen->IsClosing() && !screen->GetMuskObject()->activeSelf();
}

bool UIFocusNavigator::InScreen(const engine::Button* button, const BaseUI* screen) const {
    if (!button || !screen || !button->IsUsable()) return false;
    // Walks up the parents, so a button at any depth counts, while a focus left on another screen
    // does not.
    for (const engine::Transform* t = button->transform(); t; t = t->parent())
        if (t == screen->transform()) return true;
    return false;
}

engine::Vector2 UIFocusNavigator::Center(const engine::Button* button) {
    engine::Vector3 c[4];
    engine::RectTransform::Of(button->gameObject())->GetWorldCorners(c);
    // The midpoint of two opposite corners: (100, 40) and (300, 100) give (200, 70).
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

engine::GameObject* UIFocusNavigator::FocusFrame() {
    if (!frame_) {
        // Four solid bars rather than a stretched picture: the same line width on any button.
        engine::GameObject* go = engine::GameObject::Create("FocusFrame", transform());
        // Anchor pairs for the bottom, top, left and right edge, in that order. The first two bars
        // stretch in width and the last two in height, which is what i < 2 selects below.
        const engine::Vector2 mins[4] = {{0, 0}, {0, 1}, {0, 0}, {1, 0}};
        const engine::Vector2 maxs[4] = {{1, 0}, {1, 1}, {0, 1}, {1, 1}};
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* bar = engine::GameObject::Create("Bar", go->transform());
            auto* rect = engine::RectTransform::Of(bar);
            rect->SetAnchors(mins[i], maxs[i]);
            rect->SetSizeDelta(i < 2 ? engine::Vector2{0, frameWidth} : engine::Vector2{frameWidth, 0});
            auto* image = bar->AddComponent<engine::Image>();
            image->color = frameColor;
            // The frame lies over the button and must not take the taps meant for it.
            image->raycastTarget = false;
        }
        go->SetActive(false);
        frame_ = go;
    }
    return frame_.Get();
}

void UIFocusNavigator::SetFocus(engine::Button* button) {
    focused_ = button;
    engine::GameObject* frame = FocusFrame();
    if (!button) {
        // Brought back under this object, so that the hidden frame does not go away with the
        // button's screen.
        if (frame->transform()->parent() != transform()) frame->transform()->SetParent(transform(), false);
        frame->SetActive(false);
        return;
    }
    // A child drawn after the button's own content: the frame sits on top of it, moves and
    // scales with it, and leaves with its screen.
    frame->transform()->SetParent(button->transform(), false);
    auto* rect = engine::RectTransform::Of(frame);
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchoredPosition({0, 0});
    // With stretched anchors the size delta is added to the button's size: a margin of 6 adds 12
    // per axis, 6 on each side.
    rect->SetSizeDelta({2 * frameMargin, 2 * frameMargin});
    frame->SetActive(true);
}

// Expects a unit direction along one axis, with y pointing up. If the focus is not on the top
// screen yet, the move only shows it on the first button. Returns false, with the focus unchanged,
// when no button lies that way.
bool UIFocusNavigator::Move(engine::Vector2 direction) {
    BaseUI* screen = TopScreen();
    if (!screen) return false;
    Collect(screen, scratch_);
    engine::Button* current = focused_.Get();
    if (!InScreen(current, screen)) {
        SetFocus(scratch_.front());
        return true;
    }
    const engine::Vector2 from = Center(current);
    engine::Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::infinity();
    for (engine::Button* b : scratch_) {
        if (b == current) continue;
        const engine::Vector2 d = Center(b) - from;
        const float along = d.x * direction.x + d.y * direction.y;
        // Drops buttons behind the current one or level with it.
        if (along <= 1.0f) continue;
        const float across = std::fabs(d.x * direction.y - d.y * direction.x);
        // Straight ahead wins over a nearer button far off the line.
        const float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    if (!best) return false;
    SetFocus(best);
    return true;
}

// Goes through the click handler rather than the button's listeners, so overrides such as
// OrvButton's refusal of a second click apply here too.
void UIFocusNavigator::Press(engine::Button* button) {
    engine::PointerEventData data;
    data.pointerId = -1;
    data.position = Center(button);
    data.pointerPress = button->gameObject();
    data.eligibleForClick = true;
    engine::ExecuteEvents::Execute<engine::IPointerClickHandler>(
        button->gameObject(), [&data](engine::IPointerClickHandler& h) { h.OnPointerClick(data); });
}

bool UIFocusNavigator::Submit() {
    BaseUI* screen = TopScreen();
    engine::Button* button = focused_.Get();
    // InScreen also turns away a null focus and a missing screen.
    if (!InScreen(button, screen) || !Ready(screen)) return false;
    Press(button);
    return true;
}

bool UIFocusNavigator::Back() {
    BaseUI* screen = TopScreen();
    if (!Ready(screen)) return false;
    // The first marked button that is usable wins; the mark has to sit on the same object as the
    // button.
    for (UIBackButton* mark : screen->gameObject()->GetComponentsInChildren<UIBackButton>()) {
        auto* button = mark->GetComponent<engine::Button>();
        if (button && button->IsUsable()) {
            Press(button);
            return true;
        }
    }
    return false;
}

void UIFocusNavigator::Update() {
    using engine::Input::GetGamepadAxis;
    using engine::Input::GetGamepadButtonDown;
    using engine::Input::GetKeyDown;
    // A tap or a click means pointer play: the frame goes until the next key.
    if (!engine::Input::pointerEvents().empty()) {
        keyMode_ = false;
        if (focused_) SetFocus(nullptr);
    }

    // The stick acts once per push past half way, and again only after it came back.
    const float sx = GetGamepadAxis(GamepadAxis::LeftX), sy = -GetGamepadAxis(GamepadAxis::LeftY);
    engine::Vector2 stick{};
    // The gap between 0.3 and 0.5 keeps a wavering stick from repeating: a push to 0.6 acts once,
    // a dip to 0.4 and back does nothing, and only both axes below 0.3 arm it again.
    if (std::fabs(sx) < 0.3f && std::fabs(sy) < 0.3f) {
        stickHeld_ = false;
    } else if (!stickHeld_ && (std::fabs(sx) > 0.5f || std::fabs(sy) > 0.5f)) {
        stickHeld_ = true;
        // The stronger axis decides; an exact tie goes to the vertical one.
        stick = std::fabs(sx) > std::fabs(sy) ? engine::Vector2{sx > 0 ? 1.0f : -1.0f, 0}
                                              : engine::Vector2{0, sy > 0 ? 1.0f : -1.0f};
    }
    // Later tests overwrite earlier ones, so up and right pressed in the same frame move right.
    // The stick counts only when no key or pad direction was pressed.
    engine::Vector2 dir{};
    if (GetKeyDown(KeyCode::UpArrow) || GetGamepadButtonDown(GamepadButton::DPadUp)) dir = {0, 1};
    if (GetKeyDown(KeyCode::DownArrow) || GetGamepadButtonDown(GamepadButton::DPadDown)) dir = {0, -1};
    if (GetKeyDown(KeyCode::LeftArrow) || GetGamepadButtonDown(GamepadButton::DPadLeft)) dir = {-1, 0};
    if (GetKeyDown(KeyCode::RightArrow) || GetGamepadButtonDown(GamepadButton::DPadRight)) dir = {1, 0};
    if (dir.x == 0 && dir.y == 0) dir = stick;
    const bool submit =
        GetKeyDown(KeyCode::Return) || GetKeyDown(KeyCode::Space) || GetGamepadButtonDown(GamepadButton::A);
    const bool back = GetKeyDown(KeyCode::Escape) || GetGamepadButtonDown(GamepadButton::B) ||
                      GetGamepadButtonDown(GamepadButton::Start);
    const bool moved = dir.x != 0 || dir.y != 0;

    // Between inputs the focus is looked at again only when the stack changed or the focused
    // button stopped being usable, so a battle frame costs a few reads here.
    UIManager* manager = UIManager::Instance();
    BaseUI* stackTop = manager && !manager->uiStack.empty() ? manager->uiStack.back().Get() : nullptr;
    const size_t stackSize = manager ? manager->uiStack.size() : 0;
    // A top screen that starts closing counts as a change although the stack is the same, because
    // TopScreen passes over it from then on and the focus has to follow.
    const bool topClosing = stackTop && stackTop->IsClosing();
    const bool same = stackTop == lastTop_.Get() && stackSize == lastSize_ && topClosing == lastClosing_;
    // Remembered before the early return, so one change causes one pass.
    lastTop_ = stackTop;
    lastSize_ = stackSize;
    lastClosing_ = topClosing;
    if (!moved && !submit && !back && same && (!focused_ || focused_->IsUsable())) return;

    BaseUI* screen = TopScreen();
    const bool steering =
        screen && std::find(steerScreens.begin(), steerScreens.end(), screen->uiName) != steerScreens.end();
    // Handled ahead of the steering test, so backing out works on steering screens too. The
    // frame's input ends here even if no button was pressed.
    if (back) {
        keyMode_ = true;
        Back();
        return;
    }
    // On the screens listed in steerScreens, directions and submit move no focus and press nothing
    // here.
    if (steering) {
        if (focused_) SetFocus(nullptr);
        return;
    }
    if (moved || submit) {
        // Taken before anything moves the focus: submit presses a button only if the focus was
        // already on this screen. A direction in the same frame takes precedence over submit.
        const bool hadFocus = InScreen(focused_.Get(), screen);
        keyMode_ = true;
        if (moved) {
            Move(dir);
        } else if (hadFocus) {
            Submit();
        } else if (screen) {
            Collect(screen, scratch_);
            SetFocus(scratch_.front());  // the first Enter shows where the focus is
        }
        return;
    }
    // Keep the focus on a usable button of the top screen: a new screen gets its first button.
    if (!InScreen(focused_.Get(), screen)) {
        // Only after key input; in pointer play a new screen opens without a frame, and an
        // outdated focus is cleared below.
        if (keyMode_ && screen) {
            Collect(screen, scratch_);
            SetFocus(scratch_.front());
        } else if (focused_ || (frame_ && frame_->activeSelf())) {
            SetFocus(nullptr);
        }
    }
}

}  // namespace ostra
