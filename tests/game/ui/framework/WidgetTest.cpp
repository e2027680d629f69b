// The shared widgets: the one-click button, the press effect, the switch, best-fit text and the
// layout-group fillers, each through the real pointer input where a player would touch it.

#include "tests/engine/ui/UiTestSupport.h"

#include "game/framework/AudioMng.h"
#include "game/ui/framework/BMFontBestFit.h"
#include "game/ui/framework/CheckFrame.h"
#include "game/ui/framework/EffectSortLayer.h"
#include "game/ui/framework/OrvButton.h"
#include "game/ui/framework/SceneObjectExtension.h"
#include "game/ui/framework/Switch.h"
#include "game/ui/framework/UIBtnEffect.h"
#include "game/framework/UIUtil.h"

#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <limits>

using namespace ostra;
using namespace ostra_test;

namespace {

// Builds small widget trees on one canvas, sends pointer input or direct calls to them, and checks
// the resulting state. Pointer tests hit fixed screen points inside the boxes they lay out, so a
// box and its tap point have to change together. Table-driven tests destroy their widget at once
// at the end of a pass, so that the next pass meets a clean canvas.
class WidgetTest : public UiWorld {
protected:
    engine::Canvas* canvas = MakeCanvas("Canvas");
};

TEST_F(WidgetTest, OneClickButtonRefusesUntilReset) {
    struct Case {
        bool oneClick;
        // With one-click on, the first tap clicks and the second goes to the gray handler, giving
        // 1 and 1. With it off, both taps click and nothing is refused, giving 2 and 0.
        int clicksAfterTwoTaps, refusedAfterTwoTaps;
    } cases[] = {{true, 1, 1}, {false, 2, 0}};
    for (const auto& k : cases) {
        auto* img = ImageBox(canvas, "Button", {100, 100, 200, 100});
        auto* b = img->gameObject()->AddComponent<OrvButton>();
        b->oneClick = k.oneClick;
        int clicks = 0, refused = 0;
        b->onClick.AddListener([&] { ++clicks; });
        b->ButtonGrayHandler().AddListener([&] { ++refused; });
        Tap({200, 150});
        Tap({200, 150});
        EXPECT_EQ(clicks, k.clicksAfterTwoTaps) << k.oneClick;
        EXPECT_EQ(refused, k.refusedAfterTwoTaps) << k.oneClick;
        b->ResetButton();
        Tap({200, 150});
        EXPECT_EQ(clicks, k.clicksAfterTwoTaps + 1) << "a reset button takes one more click";
        // The next pass puts its button on the same spot, so this one has to be gone before the
        // next tap.
        engine::DestroyImmediate(img->gameObject());
    }
}

TEST_F(WidgetTest, PressEffectShrinksAndShiftsAndReturns) {
    struct Case {
        const char* what;
        bool interactable;
        engine::Vector3 offset;
        // The shift is expected relative to the rest position. A button that is not interactable
        // gets scale 1 and no shift even though an offset is set.
        engine::Vector3 pressedScale, pressedShift;
    } cases[] = {
        {"usable", true, {0, -6, 0}, {0.94f, 0.94f, 1}, {0, -6, 0}},
        {"usable, no offset", true, {}, {0.94f, 0.94f, 1}, {}},
        {"not interactable", false, {0, -6, 0}, {1, 1, 1}, {}},
    };
    for (const auto& k : cases) {
        engine::Button* b = MakeButton(canvas, "Button", {100, 100, 200, 100}, nullptr);
        b->interactable = k.interactable;
        auto* fx = b->gameObject()->AddComponent<UIBtnEffect>();
        fx->offset = k.offset;
        EXPECT_EQ(fx->btn.Get(), b) << "takes the button on its object";
        Frame();  // laid out
        // Read after the frame, because layout may still move the button before then and the later
        // comparisons would be against the wrong place.
        engine::Vector3 rest = b->transform()->localPosition();
        Down({200, 150});
        EXPECT_EQ(b->transform()->localScale(), k.pressedScale) << k.what;
        EXPECT_EQ(b->transform()->localPosition(), rest + k.pressedShift) << k.what;
        Up({200, 150});
        EXPECT_EQ(b->transform()->localScale(), (engine::Vector3{1, 1, 1})) << k.what;
        EXPECT_EQ(b->transform()->localPosition(), rest) << k.what;
        engine::DestroyImmediate(b->gameObject());
    }
}

TEST_F(WidgetTest, ButtonDisabledWhileHeldReturnsToRest) {
    engine::Button* b = MakeButton(canvas, "Button", {100, 100, 200, 100}, nullptr);
    auto* fx = b->gameObject()->AddComponent<UIBtnEffect>();
    fx->offset = {4, -4, 0};
    Frame();
    engine::Vector3 rest = b->transform()->localPosition();
    Down({200, 150});
    ASSERT_TRUE(fx->downDealed);
    // No pointer event follows this change, so the effect has to notice it during the frame and
    // undo the press by itself.
    b->interactable = false;
    Frame();
    EXPECT_EQ(b->transform()->localScale(), (engine::Vector3{1, 1, 1}));
    EXPECT_EQ(b->transform()->localPosition(), rest);
    // The press was already undone. Undoing it again on release would leave the button off its
    // rest position by the offset of (4, -4).
    Up({200, 150});
    EXPECT_EQ(b->transform()->localPosition(), rest) << "no second jump on the release";
}

TEST_F(WidgetTest, SwitchTapFlipsRaisesOnceAndSounds) {
    AudioMng* audio = AudioMng::Instance();
    audio->Init("Audio/Music/", "Audio/Sound/");
    // Sound has to be on for the tap's click to reach the backend, where it is counted further
    // down.
    audio->SetSoundMute(false);
    auto* img = ImageBox(canvas, "Switch", {100, 100, 200, 80});
    auto* sw = img->gameObject()->AddComponent<Switch>();
    auto* knob = engine::GameObject::Create("Knob", img->transform());
    auto* off = engine::GameObject::Create("Off", img->transform());
    auto* on = engine::GameObject::Create("On", img->transform());
    auto* offBg = engine::GameObject::Create("OffBG", img->transform());
    auto* onBg = engine::GameObject::Create("OnBG", img->transform());
    // The two marker objects give the knob its places: x = -50 when off and x = 50 when on.
    off->transform()->SetLocalPosition({-50, 0, 0});
    on->transform()->SetLocalPosition({50, 0, 0});
    sw->IconObj = knob;
    sw->ClosePos = off->transform();
    sw->OpenPos = on->transform();
    sw->CloseBG = offBg;
    sw->OpenBG = onBg;
    std::vector<bool> changes;
    sw->onChange.AddListener([&](bool v) { changes.push_back(v); });

    // Sets a known starting state, so the first tap must turn the switch on. It moves the knob and
    // swaps the backgrounds just as a tap does, but without calling the listeners, so code that
    // loads a saved setting does not trigger a change.
    sw->SetStatus(false);
    EXPECT_TRUE(changes.empty()) << "setting Status raises nothing";
    EXPECT_EQ(knob->transform()->localPosition().x, -50);
    EXPECT_TRUE(offBg->activeSelf());
    EXPECT_FALSE(onBg->activeSelf());

    auto& backend = *engine::AudioService::Current().nullBackend();
    Tap({200, 140});
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    EXPECT_TRUE(sw->Status());
    EXPECT_EQ(knob->transform()->localPosition().x, 50);
    EXPECT_TRUE(onBg->activeSelf());
    EXPECT_FALSE(offBg->activeSelf());
    // One start in total, so the tap sounded once and SetStatus did not add another.
    EXPECT_EQ(backend.StartCount("ui_button"), 1);
    Frames(3);
    Tap({200, 140});
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_EQ(knob->transform()->localPosition().x, -50);
}

class BestFitTest : public WidgetTest {
protected:
    // Makes a text whose box has the given size, starting at font size 30. That start matters to
    // the empty-text case, which expects 30 to be left untouched.
    engine::Text* MakeText(const std::string& s, engine::Vector2 size) {
        auto* rt = Box(canvas, "Text", {0, 0, size.x, size.y});
        auto* t = rt->gameObject()->AddComponent<engine::Text>();
        t->text = s;
        t->fontSize = 30;
        // Lines run past the box instead of wrapping, so a long line has to be made smaller to fit
        // the width.
        t->horizontalOverflow = engine::Text::HorizontalWrapMode::Overflow;
        t->Rebuild();
        return t;
    }
};

TEST_F(BestFitTest, FitsBetweenItsBoundsAndLeavesFaultyCasesAlone) {
    struct Case {
        const char* what;
        std::string text;
        engine::Vector2 size;
        int minSize, maxSize;
        // Equal bounds pin the size exactly; a wider range is used where the result depends on
        // glyph widths. With minimum 20 and maximum 5 the maximum is ignored, and "hi" in a 600 x
        // 400 box must grow to at least 41, past the cap of 40 used in the other cases.
        int expectMin, expectMax;  // the fitted size lies in [expectMin, expectMax]
    } cases[] = {
        {"shrinks a long line", "a long line of text to fit", {200, 100}, 10, 40, 10, 20},
        {"capped by the maximum", "hi", {600, 400}, 10, 40, 40, 40},
        {"held at the minimum", "a very very very long line of text", {40, 40}, 12, 40, 12, 12},
        {"a maximum below the minimum is no maximum", "hi", {600, 400}, 20, 5, 41, 1000},
        {"empty text keeps its size", "", {600, 400}, 10, 40, 30, 30},
        {"a zero rectangle keeps a finite size", "hi", {0, 0}, 10, 40, 10, 10},
    };
    for (const auto& k : cases) {
        engine::Text* t = MakeText(k.text, k.size);
        auto* fit = t->gameObject()->AddComponent<BMFontBestFit>();
        fit->minFontSize = k.minSize;
        fit->maxFontSize = k.maxSize;
        fit->Refit();
        EXPECT_GE(t->fontSize, k.expectMin) << k.what;
        EXPECT_LE(t->fontSize, k.expectMax) << k.what;
        engine::DestroyImmediate(t->gameObject());
    }
}

TEST_F(BestFitTest, RefitsOnTextChangeButNotFromItsOwnChange) {
    engine::Text* t = MakeText("hi", {300, 100});
    int relayouts = 0;
    // Counts how often the text is marked for a new layout. A changed font size marks it as well,
    // so a fitter that answered its own change would keep this counter rising.
    int probe = t->RegisterDirtyVerticesCallback([&] { ++relayouts; });
    auto* fit = t->gameObject()->AddComponent<BMFontBestFit>();
    fit->minFontSize = 8;
    fit->maxFontSize = 60;
    fit->Refit();
    Frame();
    int fitted = t->fontSize;
    EXPECT_LE(fitted, 60);
    // Starts the count after the first fit has settled. One late layout is tolerated over the next
    // five frames; a loop would give about one per frame.
    relayouts = 0;
    Frames(5);
    EXPECT_LE(relayouts, 1) << "a steady text is not refitted over and over";
    t->text = "a much longer line than before";
    Frame();
    EXPECT_LT(t->fontSize, fitted);
    // The callback holds a reference to a local counter, so it is removed before that goes out of
    // scope.
    t->UnregisterDirtyVerticesCallback(probe);
}

TEST_F(WidgetTest, LayoutFillersReuseChildrenAndMakeUpTheRest) {
    auto* list = Box(canvas, "List", {0, 0, 400, 400})->transform();
    for (int i = 0; i < 3; ++i) ImageBox(canvas, "Item", {0, 0, 50, 50})->transform()->SetParent(list, false);
    auto five = UIUtil::AddChildrenInLayoutGroup<engine::Image>(list, 5);
    EXPECT_EQ(five.size(), 5u);
    // Three items were there and five were asked for, so two are copied.
    EXPECT_EQ(list->childCount(), 5) << "two new copies";
    auto two = UIUtil::AddChildrenInLayoutGroup<engine::Image>(list, 2);
    EXPECT_EQ(two.size(), 2u);
    // Asking for fewer switches the surplus off instead of destroying it. Children 0 and 1 stay in
    // use, child 2 and those after it are hidden and can be used again later.
    EXPECT_FALSE(list->GetChild(2)->gameObject()->activeSelf());
    EXPECT_EQ(two[0], five[0]);

    // A template without the widget cannot make one: what was found comes back, no endless loop.
    auto* plain = engine::GameObject::Create("Plain", list);
    auto found = UIUtil::AddTItemInLayoutGroup<engine::Button>(list, plain, 3);
    EXPECT_TRUE(found.empty());
    // The list holds five images, some of them inactive, besides the plain object. Six are asked
    // for, so the five are reused and one copy is made from the first.
    auto images = UIUtil::AddTItemInLayoutGroup<engine::Image>(list, list->GetChild(0)->gameObject(), 6);
    EXPECT_EQ(images.size(), 6u);
    EXPECT_TRUE(plain->activeSelf()) << "children without the widget are left alone";
}

TEST_F(WidgetTest, SetVisibleFadesWithoutDeactivating) {
    auto* go = ImageBox(canvas, "Thing", {0, 0, 10, 10})->gameObject();
    SceneObjectExtension::SetVisible(go, false);
    // The object had no CanvasGroup; hiding it adds one and fades through its alpha, so the object
    // stays active and its components keep running.
    ASSERT_NE(go->GetComponent<engine::CanvasGroup>(), nullptr);
    EXPECT_EQ(go->GetComponent<engine::CanvasGroup>()->alpha, 0);
    EXPECT_TRUE(go->activeSelf());
    SceneObjectExtension::SetVisible(go, true);
    EXPECT_EQ(go->GetComponent<engine::CanvasGroup>()->alpha, 1);
}

TEST_F(WidgetTest, EffectsFollowTheirScreensOrderAndShowAfterTheirDelay) {
    engine::Canvas* screen = MakeCanvas("Screen", 300);
    auto* effect = engine::GameObject::Create("Effect", screen->transform());
    effect->AddComponent<engine::Canvas>();
    auto* spark =
        engine::GameObject::Create("Spark", effect->transform())->AddComponent<engine::SpriteRenderer>();
    auto* layer = effect->AddComponent<EffectSortLayer>();
    layer->View = screen->gameObject();
    layer->HightLayer = 5;
    layer->DailyTime = 0.2f;
    Frame();
    // The screen's order plus the layer's own: 300 + 5 = 305.
    EXPECT_EQ(spark->sortingOrder, 305);
    // The whole effect object is inactive during the delay, so the wait must go on without that
    // object being active.
    EXPECT_FALSE(effect->activeSelf()) << "hidden until its delay has run";
    Frames(15);
    EXPECT_TRUE(effect->activeSelf());
    // Changes the order with the effect already showing. Both the sprite and the effect's own
    // canvas must move to 400 + 5 = 405.
    screen->sortingOrder = 400;
    Frame();
    EXPECT_EQ(spark->sortingOrder, 405) << "follows the screen every frame";
    EXPECT_EQ(effect->GetComponent<engine::Canvas>()->sortingOrder, 405);
}

TEST_F(WidgetTest, CheckFrameGoesOnItsSecondFrame) {
    auto* go = engine::GameObject::Create("Probe");
    go->AddComponent<CheckFrame>();
    Frame();
    EXPECT_NE(go->GetComponent<CheckFrame>(), nullptr);
    Frame();
    Frame();
    // The component has removed itself, while the object that carried it lives on and can still be
    // asked.
    EXPECT_EQ(go->GetComponent<CheckFrame>(), nullptr);
}

TEST_F(WidgetTest, APressedButtonInAScrollViewHandsItsDragToTheViewAndDoesNotClick) {
    // A 400 x 400 vertical list at (100, 100); its button at screen y 250..350.
    for (bool explicitTarget : {false, true}) {
        auto* view = Box(canvas, "Scroll", {100, 100, 400, 400});
        view->gameObject()->AddComponent<engine::Image>();
        view->gameObject()->AddComponent<engine::RectMask2D>();
        auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
        scroll->horizontal = false;
        // Without inertia the content moves with the pointer alone, so its position can be
        // compared with an exact number.
        scroll->inertia = false;
        auto* content = engine::RectTransform::Of(engine::GameObject::Create("Content", view->transform()));
        // The content hangs from the view's top edge and is 1000 high in a view of 400, so there
        // are 600 units to scroll. A positive y moves it up.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1000});
        scroll->content = content;
        int clicks = 0;
        engine::Button* button = MakeButton(content, "Button", {0, 0, 400, 100}, &clicks);
        auto* brt = button->GetComponent<engine::RectTransform>();
        brt->SetAnchors({0, 1}, {0, 1});
        brt->SetPivot({0, 1});
        // The view spans y 100 to 500, so a top edge 150 below the content's top gives a button
        // from 350 down to 250.
        brt->SetAnchoredPosition({0, -150});
        auto* fx = button->gameObject()->AddComponent<UIBtnEffect>();
        // Runs both ways of finding the view: named outright, or left for the effect to find for
        // itself.
        if (explicitTarget) fx->dragTarget = view->gameObject();
        Frame();

        Down({300, 300});
        EXPECT_EQ(button->transform()->localScale().x, 0.94f) << explicitTarget;
        MoveTo({300, 320});
        MoveTo({300, 400});
        // The first move, to 320, starts the drag and does not count towards it. The second, from
        // 320 to 400, scrolls the content by 80.
        EXPECT_FLOAT_EQ(content->anchoredPosition().y, 80) << explicitTarget;
        Up({300, 400});
        EXPECT_EQ(clicks, 0) << explicitTarget;
        EXPECT_EQ(button->transform()->localScale().x, 1.0f) << "released by the drag";
        // The scroll carried the button up by 80, to 330..430, so the tap goes to its new middle
        // at 380.
        Tap({300, 380});
        EXPECT_EQ(clicks, 1) << "a tap still clicks";
        engine::DestroyImmediate(view->gameObject());
    }
}

}  // namespace
