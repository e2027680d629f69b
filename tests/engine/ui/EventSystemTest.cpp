// Pointer events through the real input path: which widget a press lands on, when a press and
// release make a click, and how a drag that starts on a button is taken over by its scroll view.

#include "tests/engine/ui/UiTestSupport.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

using namespace engine;
using namespace ostra_test;

namespace {

std::vector<std::string> g_log;

// Logs every pointer event it hears as "name.Event".
class EventLog : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
    OSTRA_COMPONENT(EventLog, Component)
public:
    void OnPointerDown(PointerEventData&) override { g_log.push_back(name() + ".Down"); }
    void OnPointerUp(PointerEventData&) override { g_log.push_back(name() + ".Up"); }
    void OnPointerClick(PointerEventData&) override { g_log.push_back(name() + ".Click"); }
    void OnBeginDrag(PointerEventData&) override { g_log.push_back(name() + ".BeginDrag"); }
    void OnDrag(PointerEventData&) override {
        if (g_log.empty() || g_log.back() != name() + ".Drag") g_log.push_back(name() + ".Drag");
    }
    void OnEndDrag(PointerEventData&) override { g_log.push_back(name() + ".EndDrag"); }
};

// Logs presses only, so that drags pass it by to its parents.
class PressLog : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
    OSTRA_COMPONENT(PressLog, Component)
public:
    void OnPointerDown(PointerEventData&) override { g_log.push_back(name() + ".Down"); }
    void OnPointerUp(PointerEventData&) override { g_log.push_back(name() + ".Up"); }
    void OnPointerClick(PointerEventData&) override { g_log.push_back(name() + ".Click"); }
};

class EventSystemTest : public UiWorld {
protected:
    EventSystemTest() { g_log.clear(); }
};

TEST_F(EventSystemTest, TopMostOfOverlappingButtonsGetsTheClick) {
    // Within a canvas the later sibling is on top; between canvases the higher sort order wins,
    // whatever the creation order.
    Canvas* high = MakeCanvas("High", 10);
    Canvas* low = MakeCanvas("Low", 0);
    int under = 0, over = 0, lowCanvas = 0, highCanvas = 0;
    MakeButton(low, "Under", {100, 100, 200, 200}, &under);
    MakeButton(low, "Over", {150, 150, 200, 200}, &over);
    MakeButton(low, "LowCanvas", {500, 500, 100, 100}, &lowCanvas);
    MakeButton(high, "HighCanvas", {500, 500, 100, 100}, &highCanvas);

    Tap({200, 200});  // both of the first two
    Tap({120, 120});  // only the lower one
    Tap({550, 550});  // both canvases
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 1);
    EXPECT_EQ(highCanvas, 1);
    EXPECT_EQ(lowCanvas, 0);

    // Raising the low canvas changes who is on top from the next frame on.
    low->sortingOrder = 20;
    Tap({550, 550});
    EXPECT_EQ(lowCanvas, 1);
    EXPECT_EQ(highCanvas, 1);
}

TEST_F(EventSystemTest, CanvasGroupsAndInteractabilityDecideWhetherAButtonClicks) {
    struct Case {
        const char* what;
        bool coverBlocks;  // a full-screen image in a group above the button
        bool coverPresent;
        bool groupInteractable;  // a group around the button
        bool buttonInteractable;
        int clicks;
    };
    const Case cases[] = {
        {"nothing in the way", false, false, true, true, 1},
        {"a cover that blocks raycasts", true, true, true, true, 0},
        {"a cover that lets raycasts through", false, true, true, true, 1},
        {"a non-interactable group around the button", false, false, false, true, 0},
        {"a non-interactable button", false, false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas* canvas = MakeCanvas("Canvas");
        auto* panel = Box(canvas, "Panel", {0, 0, 720, 1280});
        panel->gameObject()->AddComponent<CanvasGroup>()->interactable = c.groupInteractable;
        int clicks = 0;
        Button* b = MakeButton(panel, "Button", {300, 300, 100, 100}, &clicks);
        b->interactable = c.buttonInteractable;
        if (c.coverPresent) {
            Image* cover = ImageBox(canvas, "Cover", {0, 0, 720, 1280}, Color::clear());
            cover->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = c.coverBlocks;
        }
        Tap({350, 350});
        EXPECT_EQ(clicks, c.clicks);
        DestroyImmediate(canvas->gameObject());
    }
}

TEST_F(EventSystemTest, OverridingNestedCanvasDrawsAndHitsAboveItsParent) {
    // A touch mask: a transparent image in a nested canvas sorted just above its screen.
    Canvas* screen = MakeCanvas("Screen", 200);
    int clicks = 0;
    MakeButton(screen, "Button", {300, 300, 100, 100}, &clicks);
    auto* maskGo = GameObject::Create("Musk", screen->transform());
    auto* maskCanvas = maskGo->AddComponent<Canvas>();
    maskCanvas->overrideSorting = true;
    maskCanvas->sortingOrder = 298;
    auto* maskRt = maskGo->GetComponent<RectTransform>();
    maskRt->SetAnchorMin({0, 0});
    maskRt->SetAnchorMax({1, 1});
    maskRt->SetSizeDelta({0, 0});
    ImageBox(maskCanvas, "Block", {0, 0, 720, 1280}, Color::clear());
    // Even listed before the button, the mask is on top through its own order.
    maskGo->transform()->SetAsFirstSibling();

    Tap({350, 350});
    EXPECT_EQ(clicks, 0);
    maskGo->SetActive(false);
    Tap({350, 350});
    EXPECT_EQ(clicks, 1);
    // A disabled raycaster takes a canvas out of hit tests without hiding it.
    screen->gameObject()->AddComponent<GraphicRaycaster>()->SetEnabled(false);
    Tap({350, 350});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, PressOnOneButtonAndReleaseOnAnotherIsNoClick) {
    Canvas* canvas = MakeCanvas("Canvas");
    int a = 0, b = 0;
    MakeButton(canvas, "A", {100, 100, 100, 100}, &a);
    MakeButton(canvas, "B", {300, 100, 100, 100}, &b);
    Down({150, 150});
    Up({350, 150});
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    // Leaving and coming back before the release still clicks: only the release point counts.
    Down({150, 150});
    MoveTo({152, 151});
    Up({150, 150});
    EXPECT_EQ(a, 1);
}

TEST_F(EventSystemTest, PressGoesToNearestHandlerAndFingersAreIndependent) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* parent = ImageBox(canvas, "Parent", {0, 0, 400, 400});
    parent->gameObject()->AddComponent<EventLog>();
    // A plain image inside: no handler of its own, so the parent takes its presses.
    ImageBox(parent, "Child", {100, 100, 50, 50});
    auto* other = ImageBox(canvas, "Other", {500, 0, 200, 200});
    other->gameObject()->AddComponent<EventLog>();

    input->PointerDown({120, 120}, 0);
    input->PointerDown({600, 100}, 1);
    Frame();
    input->PointerUp({600, 100}, 1);
    Frame();
    input->PointerUp({120, 120}, 0);
    Frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"Parent.Down", "Other.Down", "Other.Up", "Other.Click",
                                               "Parent.Up", "Parent.Click"}));
}

class ScrollViewTest : public EventSystemTest {
protected:
    // A 400 x 400 vertical scroll view at (100, 100) over a 400 x 1000 content whose top is at
    // the viewport's top; a button sits in the content near the viewport's middle.
    void SetUp() override {
        canvas = MakeCanvas("Canvas");
        auto* view = Box(canvas, "Scroll", {100, 100, 400, 400});
        view->gameObject()->AddComponent<Image>();
        view->gameObject()->AddComponent<RectMask2D>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        scroll->inertia = false;
        auto* go = GameObject::Create("Content", view->transform());
        content = RectTransform::Of(go);
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1000});
        scroll->content = content;
        button = MakeButton(content, "Button", {0, 0, 400, 100}, &clicks);
        auto* brt = button->GetComponent<RectTransform>();
        brt->SetAnchors({0, 1}, {0, 1});
        brt->SetPivot({0, 1});
        brt->SetAnchoredPosition({0, -150});  // screen y 250..350
        Frame();
    }
    Canvas* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ScrollViewTest, DragStartingOnButtonScrollsAndDoesNotClick) {
    button->gameObject()->AddComponent<PressLog>();
    Down({300, 300});
    EXPECT_TRUE(button->isPressed());
    MoveTo({300, 305});  // under the drag threshold: nothing moves yet
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
    MoveTo({300, 320});  // the drag begins here
    MoveTo({300, 400});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 80);
    EXPECT_FALSE(button->isPressed());
    Up({300, 400});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"Button.Down", "Button.Up"}));
    // The button sits 80 higher on screen now: a tap there clicks it.
    Tap({300, 380});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollViewTest, ContentStaysWithinTheViewportWhenClamped) {
    Down({300, 450});
    MoveTo({300, 470});
    MoveTo({300, 470 + 900});  // far past the end: 600 of content lie below the view
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 600);
    MoveTo({300, 10});  // and far past the start
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
    Up({300, 10});
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 600);
}

TEST_F(ScrollViewTest, ReleasedWithSpeedTheContentGlidesAndSlowsDown) {
    scroll->inertia = true;
    Down({300, 200});
    for (int y = 220; y <= 300; y += 20) MoveTo({300, static_cast<float>(y)});
    Up({300, 300});
    float atRelease = content->anchoredPosition().y;
    EXPECT_GT(scroll->velocity.y, 0);
    Frames(10);
    float later = content->anchoredPosition().y;
    EXPECT_GT(later, atRelease);
    // A press stops the glide at once.
    Down({300, 300});
    EXPECT_EQ(scroll->velocity.y, 0);
    float pressedAt = content->anchoredPosition().y;
    Frames(10);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, pressedAt);
    Up({300, 300});
    // Left alone, it slows down to a stop within the content's end.
    scroll->velocity = {0, 3000};
    Frames(600);
    EXPECT_EQ(scroll->velocity.y, 0);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 600);
}

TEST_F(ScrollViewTest, HitsOutsideTheMaskAreClipped) {
    // The button's content part below the viewport is hidden and cannot be pressed.
    auto* brt = button->GetComponent<RectTransform>();
    brt->SetAnchoredPosition({0, -350});  // screen y 50..150, half below the viewport's bottom (100)
    Tap({300, 80});
    EXPECT_EQ(clicks, 0);
    Tap({300, 120});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, PressedButtonIsTintedUntilReleased) {
    Canvas* canvas = MakeCanvas("Canvas");
    Button* b = MakeButton(canvas, "B", {0, 0, 100, 100}, nullptr);
    auto* img = b->GetComponent<Image>();
    Frame();
    EXPECT_EQ(img->drawColor(), Color::white());
    Down({50, 50});
    EXPECT_EQ(img->drawColor(), b->pressedColor);
    Up({50, 50});
    EXPECT_EQ(img->drawColor(), Color::white());
    b->interactable = false;
    Frame();
    EXPECT_EQ(img->drawColor(), b->disabledColor);
}

TEST_F(EventSystemTest, InputFieldTakesTypedTextAndSubmitsOnReturn) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* rt = Box(canvas, "Field", {0, 0, 300, 60});
    rt->gameObject()->AddComponent<Image>();
    auto* field = rt->gameObject()->AddComponent<InputField>();
    auto* label = Box(rt, "Text", {0, 0, 300, 60});
    field->textComponent = label->gameObject()->AddComponent<Text>();
    field->contentType = InputField::ContentType::IntegerNumber;
    std::vector<std::string> submitted, ended;
    field->onSubmit.AddListener([&](const std::string& s) { submitted.push_back(s); });
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });

    input->Next([](InputFeed& f) { f.Text("12"); });  // typed while not focused: ignored
    Frame();
    Tap({100, 30});
    EXPECT_TRUE(field->isFocused());
    input->Next([](InputFeed& f) { f.Text("-4a2"); });
    Frame();
    EXPECT_EQ(field->text, "-42");
    input->Press(KeyCode::Backspace);
    Frame();
    input->Release(KeyCode::Backspace);
    input->Next([](InputFeed& f) { f.Text("7"); });
    Frame();
    EXPECT_EQ(field->text, "-47");
    EXPECT_EQ(field->textComponent->text, "-47");
    input->Press(KeyCode::Return);
    Frame();
    EXPECT_EQ(submitted, std::vector<std::string>{"-47"});
    EXPECT_EQ(ended, std::vector<std::string>{"-47"});
    EXPECT_FALSE(field->isFocused());

    // A press elsewhere ends editing without submitting.
    Tap({100, 30});
    Tap({600, 600});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(submitted.size(), 1u);
    EXPECT_EQ(ended.size(), 2u);
}

}  // namespace
