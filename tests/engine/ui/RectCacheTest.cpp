// RectTransforms keep their rectangles between changes. Whatever changes one's layout (its own
// values, a resized or re-parented ancestor, a moved plain object in between, a RectTransform
// added above it, the screen) must show in rect() at once, also in the middle of a frame, with
// no layout pass between the change and the read.

#include "tests/engine/ui/UiTestSupport.h"

#include "engine/core/Transform.h"
#include "engine/ui/UiSystem.h"

using namespace engine;
using namespace ostra_test;

namespace {

void ExpectSize(const Rect& r, float w, float h) {
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

// Resizes a panel in Update; the reader, on a descendant, reads its rectangle in LateUpdate of
// the same frame, before that frame's layout pass.
class Resizer : public Component {
    OSTRA_COMPONENT(Resizer, Component)
public:
    void Update() override {
        if (panel) panel->SetSizeDelta(size);
    }
    RectTransform* panel = nullptr;
    Vector2 size{};
};
class Reader : public Component {
    OSTRA_COMPONENT(Reader, Component)
public:
    void LateUpdate() override { seen = GetComponent<RectTransform>()->rect(); }
    Rect seen{};
};

class RectCacheTest : public UiWorld {
protected:
    void Layout() { UiSystem::Get().UpdateLayout(); }
    // Stretched over the parent, `inset` in from each side.
    RectTransform* Stretched(Transform* parent, const char* name, float inset) {
        auto* go = GameObject::Create(name, parent);
        auto* rt = RectTransform::Of(go);
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetSizeDelta({-2 * inset, -2 * inset});
        return rt;
    }
};

TEST_F(RectCacheTest, AncestorChangesReachKeptRectanglesAtOnce) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* panel = Box(canvas, "Panel", {100, 200, 400, 300});
    // A plain object (no RectTransform) between the panel and the child passes the panel's
    // rectangle on, shifted by its own position.
    GameObject* holder = GameObject::Create("Holder", panel->transform());
    RectTransform* child = Stretched(holder->transform(), "Child", 10);
    RectTransform* grandchild = Stretched(child->transform(), "Grandchild", 5);
    Layout();
    ExpectSize(child->rect(), 380, 280);
    ExpectSize(grandchild->rect(), 370, 270);

    // Resizing the panel: both descendants at once, and again after a second change.
    panel->SetSizeDelta({600, 100});
    ExpectSize(grandchild->rect(), 570, 70);
    ExpectSize(child->rect(), 580, 80);
    panel->SetSizeDelta({200, 50});
    ExpectSize(grandchild->rect(), 170, 20);

    // Changing the anchors or the pivot of the middle one.
    child->SetAnchors({0, 0}, {0.5f, 1});
    ExpectSize(grandchild->rect(), 70, 20);
    child->SetPivot({0, 0});
    EXPECT_FLOAT_EQ(child->rect().x, 0);
    EXPECT_FLOAT_EQ(grandchild->parentRect().x, 0);

    // Moving the plain object in between shifts the rectangle the child is laid out in.
    Rect before = child->parentRect();
    holder->transform()->SetLocalPosition({10, 5, 0});
    EXPECT_FLOAT_EQ(child->parentRect().x, before.x - 10);
    EXPECT_FLOAT_EQ(child->parentRect().y, before.y - 5);

    // Moving the panel changes no rectangle, only where it lies on the screen.
    Rect kept = grandchild->rect();
    panel->SetAnchoredPosition({0, 0});
    EXPECT_EQ(grandchild->rect(), kept);
    Layout();
    Vector3 corners[4];
    panel->GetWorldCorners(corners);
    EXPECT_FLOAT_EQ(corners[0].x, 0);
    EXPECT_FLOAT_EQ(corners[0].y, 0);

    // Re-parenting under another panel, and a RectTransform added to the plain object.
    RectTransform* other = Box(canvas, "Other", {0, 0, 300, 120});
    child->SetAnchors({0, 0}, {1, 1});
    child->transform()->SetParent(other->transform(), false);
    ExpectSize(child->rect(), 280, 100);
    ExpectSize(grandchild->rect(), 270, 90);
    child->transform()->SetParent(holder->transform(), false);
    ExpectSize(child->rect(), 180, 30);
    RectTransform* between = RectTransform::Of(holder);
    between->SetSizeDelta({60, 40});
    ExpectSize(child->rect(), 40, 20);
    ExpectSize(grandchild->rect(), 30, 10);
    // And removed again: the panel's rectangle is back.
    DestroyImmediate(between);
    ExpectSize(child->rect(), 180, 30);
}

TEST_F(RectCacheTest, ParentResizedInUpdateIsSeenInLateUpdateOfTheSameFrame) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* panel = Box(canvas, "Panel", {0, 0, 400, 300});
    RectTransform* child = Stretched(panel->transform(), "Child", 10);
    auto* reader = child->gameObject()->AddComponent<Reader>();
    auto* resizer = canvas->gameObject()->AddComponent<Resizer>();
    Frames(2);
    ExpectSize(reader->seen, 380, 280);

    resizer->panel = panel;
    resizer->size = {200, 100};
    Frame();
    ExpectSize(reader->seen, 180, 80);
    // And the frame's layout pass placed the child in the new rectangle.
    Vector3 corners[4];
    child->GetWorldCorners(corners);
    EXPECT_FLOAT_EQ(corners[2].x - corners[0].x, 180);
    EXPECT_FLOAT_EQ(corners[2].y - corners[0].y, 80);
}

TEST_F(RectCacheTest, ScreenSizeReachesKeptRectanglesAtTheNextPass) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* full = Stretched(canvas->transform(), "Full", 0);
    Layout();
    ExpectSize(full->rect(), 720, 1280);
    Screen::SetSize(360, 640);
    Layout();
    ExpectSize(full->rect(), 360, 640);
}

}  // namespace
