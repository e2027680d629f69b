// Keyboard and gamepad play of screens: which button the arrows reach, when the focus shows,
// what Enter and Escape press, and which screen takes the keys.

#include "ScreenFixture.h"

#include "game/ui/framework/UIFocusNavigator.h"

#include "engine/core/Objects.h"
#include "engine/ui/Button.h"

#include <map>
#include <string>

using namespace ostra;
using namespace ostra_test;
using engine::KeyCode;

namespace {

// A screen of five buttons in a plus around the middle (C, N, S, E, W) and one far off to the
// upper right (Far), with W marked as the back button.
std::string PlusScreen(const std::string& name) {
    // Returns one child as JSON: 100 by 60 units, placed by its offset from the middle of the
    // screen, with y growing upwards.
    auto button = [](const std::string& id, int x, int y, bool back) {
        return R"({"name": ")" + id + R"(", "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
             "anchoredPosition": [)" +
               std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [100, 60]},
            {"type": "Image"}, {"type": "Button"})" +
               (back ? R"(, {"type": "UIBackButton"})" : "") + "]}";
    };
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Canvas"}, {"type": "ProbeUI", "IsPlaySound": false}], "children": [)" +
           button("C", 0, 0, false) + "," + button("N", 0, 200, false) + "," + button("S", 0, -200, false) +
           "," + button("E", 200, 0, false) + "," + button("W", -200, 0, true) + "," +
           button("Far", 300, 500, false) + "]}";
}

// Opens copies of the plus screen with a UIFocusNavigator on the manager's object, and counts
// presses by button name.
class FocusNavigation : public ScreenWorld {
protected:
    FocusNavigation() {
        // All three get the same layout; "Steer" behaves differently only because it is listed in
        // steerScreens below.
        for (const char* name : {"Plus", "Other", "Steer"})
            screens.dir.Write(std::string("UI/") + name + ".prefab.json", PlusScreen(name));
        nav = manager->gameObject()->AddComponent<UIFocusNavigator>();
        nav->steerScreens = {"Steer"};
        // Entered with 0 so that a loop over clicks also covers buttons that were not pressed.
        for (const char* name : {"C", "N", "S", "E", "W", "Far"}) clicks[name] = 0;
    }
    // Opens a screen and counts presses of its buttons under their names. Screens share the
    // counters, so W on "Plus" and W on "Other" add to the same entry. Call it once for a screen:
    // a second call would add second listeners and count presses double.
    BaseUI* OpenCounted(const std::string& name) {
        BaseUI* ui = Open(name);
        for (engine::Button* b : ui->gameObject()->GetComponentsInChildren<engine::Button>()) {
            std::string id = b->gameObject()->name();
            b->onClick.AddListener([this, id] { ++clicks[id]; });
        }
        Frame();
        return ui;
    }
    // One frame sees the key go down and the next sees it go up, so two calls with the same key
    // are two presses.
    void Key(KeyCode k) {
        input->Press(k);
        Frame();
        input->Release(k);
        Frame();
    }
    std::string Focused() const { return nav->Focused() ? nav->Focused()->gameObject()->name() : ""; }

    TestScreens screens;
    UIFocusNavigator* nav = nullptr;
    std::map<std::string, int> clicks;
};

TEST_F(FocusNavigation, ArrowsReachTheNearestButtonInTheirDirection) {
    OpenCounted("Plus");
    // This Return only brings up the focus; the click check at the end shows that it does not
    // press C.
    Key(KeyCode::Return);
    ASSERT_EQ(Focused(), "C") << "the first key shows the focus on the first button";
    struct Case {
        const char* from;
        KeyCode key;
        const char* to;
    };
    // Straight distance alone does not decide. Going down from Far (300, 500), N is nearer than E,
    // about 424 against 510, yet E wins, being 100 to the side instead of 300. Below S and left of
    // W there is no button, so the focus stays.
    for (Case c : {Case{"C", KeyCode::UpArrow, "N"}, Case{"C", KeyCode::DownArrow, "S"},
                   Case{"C", KeyCode::LeftArrow, "W"}, Case{"C", KeyCode::RightArrow, "E"},
                   Case{"E", KeyCode::UpArrow, "N"}, Case{"Far", KeyCode::DownArrow, "E"},
                   Case{"N", KeyCode::DownArrow, "C"}, Case{"S", KeyCode::DownArrow, "S"},
                   Case{"W", KeyCode::LeftArrow, "W"}}) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        // Sets the start directly, so a case does not depend on where the one before ended.
        nav->SetFocus(manager->GetUIByName("Plus")
                          ->transform()
                          ->Find(c.from)
                          ->gameObject()
                          ->GetComponent<engine::Button>());
        Key(c.key);
        EXPECT_EQ(Focused(), c.to);
    }
    for (const auto& [id, n] : clicks) EXPECT_EQ(n, 0) << id << ": moving presses nothing";
}

TEST_F(FocusNavigation, EnterPressesTheFocusedButtonAndEscapeTheBackButton) {
    OpenCounted("Plus");
    // The focus was hidden, so this key shows it on C and does not move on to S.
    Key(KeyCode::DownArrow);
    ASSERT_EQ(Focused(), "C");
    Key(KeyCode::UpArrow);
    Key(KeyCode::Return);
    EXPECT_EQ(clicks["N"], 1);
    Key(KeyCode::Escape);
    EXPECT_EQ(clicks["W"], 1);
    EXPECT_EQ(Focused(), "N") << "Escape does not move the focus";
}

TEST_F(FocusNavigation, TheFrameShowsWithKeysAndGoesWithATap) {
    OpenCounted("Plus");
    EXPECT_EQ(nav->Focused(), nullptr);
    EXPECT_FALSE(nav->FocusFrame()->activeInHierarchy());
    Key(KeyCode::RightArrow);
    ASSERT_EQ(Focused(), "C");
    EXPECT_TRUE(nav->FocusFrame()->activeInHierarchy());
    EXPECT_EQ(nav->FocusFrame()->transform()->parent(), nav->Focused()->transform());
    Tap({10, 10});
    EXPECT_EQ(nav->Focused(), nullptr);
    EXPECT_FALSE(nav->FocusFrame()->activeInHierarchy());
}

TEST_F(FocusNavigation, TheTopScreenTakesTheKeysAndANewOneGetsTheFocusAtOnce) {
    OpenCounted("Plus");
    Key(KeyCode::DownArrow);
    BaseUI* other = OpenCounted("Other");
    Frame();
    ASSERT_NE(nav->Focused(), nullptr);
    EXPECT_EQ(nav->TopScreen(), other);
    EXPECT_EQ(nav->Focused()->transform()->parent(), other->transform());
    // Drops the zero entries too, so a size of 1 below means that no name but W was counted. A
    // count of 1 means that only one of the two open screens had its W pressed.
    clicks.clear();
    Key(KeyCode::Escape);
    EXPECT_EQ(clicks["W"], 1);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(FocusNavigation, AScreenWithoutButtonsOnTopDoesNotTakeTheFocus) {
    BaseUI* plus = OpenCounted("Plus");
    Open("A");  // a plain screen: nothing to press, like a toast
    Frame();
    EXPECT_EQ(nav->TopScreen(), plus);
    // "A" is above but has nothing to focus, so the first key shows the focus on the screen below
    // it.
    Key(KeyCode::Return);
    EXPECT_EQ(Focused(), "C");
}

TEST_F(FocusNavigation, ASteeringScreenKeepsItsArrowsButBacksOutWithEscape) {
    OpenCounted("Steer");
    // On "Plus" a first key brings up the focus; here neither the arrow nor Return may do so.
    Key(KeyCode::UpArrow);
    Key(KeyCode::Return);
    EXPECT_EQ(nav->Focused(), nullptr);
    EXPECT_EQ(clicks["C"] + clicks["N"], 0);
    Key(KeyCode::Escape);
    EXPECT_EQ(clicks["W"], 1);
}

TEST_F(FocusNavigation, NothingIsPressedWhileTheScreenAnimates) {
    OpenCounted("Plus");
    Key(KeyCode::DownArrow);
    ASSERT_EQ(Focused(), "C");
    auto* plus = manager->GetUIByName("Plus");
    plus->SetInteractable(false);  // the touch mask is up, as during an open or a close
    Key(KeyCode::Return);
    Key(KeyCode::Escape);
    EXPECT_EQ(clicks["C"] + clicks["W"], 0);
    plus->SetInteractable(true);
    Key(KeyCode::Return);
    // Exactly 1: the Return pressed under the mask was dropped, not kept for later.
    EXPECT_EQ(clicks["C"], 1);
}

TEST_F(FocusNavigation, TheGamepadMovesPressesAndBacksLikeTheKeys) {
    OpenCounted("Plus");
    // The counterpart of Key for the gamepad: one frame with the button down, one with it up.
    auto pad = [&](engine::GamepadButton b) {
        input->Next([b](engine::InputFeed& f) { f.GamepadButtonState(b, true); });
        Frame();
        input->Next([b](engine::InputFeed& f) { f.GamepadButtonState(b, false); });
        Frame();
    };
    pad(engine::GamepadButton::A);
    ASSERT_EQ(Focused(), "C");
    pad(engine::GamepadButton::DPadRight);
    EXPECT_EQ(Focused(), "E");
    // The stick moves once per push past half way.
    input->Next([](engine::InputFeed& f) { f.GamepadAxisValue(engine::GamepadAxis::LeftX, -0.9f); });
    // Held for three frames, the stick moves the focus once, from E to C; if it repeated, the
    // focus would go on to W.
    Frames(3);
    EXPECT_EQ(Focused(), "C");
    input->Next([](engine::InputFeed& f) { f.GamepadAxisValue(engine::GamepadAxis::LeftX, 0.0f); });
    Frame();
    pad(engine::GamepadButton::A);
    EXPECT_EQ(clicks["C"], 1);
    pad(engine::GamepadButton::B);
    EXPECT_EQ(clicks["W"], 1);
}

}  // namespace
