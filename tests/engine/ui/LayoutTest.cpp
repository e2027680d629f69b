// Where rectangles end up: anchors and pivots, the canvas scale for a window size, and the
// placements of the layout groups and the content size fitter.

#include "tests/engine/ui/UiTestSupport.h"

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <cmath>
#include <vector>

using namespace engine;
using namespace ostra_test;

namespace {

// The screen rectangle a RectTransform covers after a layout pass.
Rect OnScreen(const RectTransform* rt) {
    Vector3 c[4];
    rt->GetWorldCorners(c);
    return Rect::MinMax(c[0].xy(), c[2].xy());
}

void ExpectRect(const Rect& actual, const Rect& expected, float tol = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.width, expected.width, tol);
    EXPECT_NEAR(actual.height, expected.height, tol);
}

class LayoutTest : public UiWorld {
protected:
    void Layout() { UiSystem::Get().UpdateLayout(); }
    RectTransform* Child(Component* parent, const char* name, Vector2 size) {
        auto* go = GameObject::Create(name, parent->transform());
        auto* rt = RectTransform::Of(go);
        rt->SetSizeDelta(size);
        return rt;
    }
};

TEST_F(LayoutTest, AnchorsAndPivotPlaceTheRectangleAndTheTransformFollows) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* panel = Box(canvas, "Panel", {100, 200, 400, 300});
    // Stretched over the panel with 10 px margins left and bottom, 20 right and top.
    RectTransform* fill = Child(panel, "Fill", {});
    fill->SetAnchorMin({0, 0});
    fill->SetAnchorMax({1, 1});
    fill->SetOffsetMin({10, 10});
    fill->SetOffsetMax({-20, -20});
    // Hung from the panel's top-right corner by its own top-right corner.
    RectTransform* badge = Child(panel, "Badge", {50, 40});
    badge->SetAnchors({1, 1}, {1, 1});
    badge->SetPivot({1, 1});
    badge->SetAnchoredPosition({-10, -20});
    Layout();
    ExpectRect(OnScreen(fill), {110, 210, 370, 270});
    ExpectRect(OnScreen(badge), {440, 440, 50, 40});
    EXPECT_EQ(badge->transform()->position(), (Vector3{490, 480, 0}));

    // Moving the Transform is taken into the anchored position; changing that moves it back.
    badge->transform()->SetPosition({400, 400, 0});
    Layout();
    EXPECT_EQ(badge->anchoredPosition(), (Vector2{-100, -100}));
    ExpectRect(OnScreen(badge), {350, 360, 50, 40});
    badge->SetAnchoredPosition({0, 0});
    Layout();
    EXPECT_EQ(badge->transform()->position(), (Vector3{500, 500, 0}));

    // Resizing the parent carries the stretched child along.
    panel->SetSizeDelta({200, 100});
    Layout();
    ExpectRect(OnScreen(fill), {110, 210, 170, 70});
}

TEST_F(LayoutTest, PlainObjectInsideACanvasPassesItsParentsRectangleOn) {
    Canvas* canvas = MakeCanvas("Canvas");
    auto* holder = GameObject::Create("Holder", canvas->transform());
    holder->transform()->SetLocalPosition({-360, -640, 0});  // the canvas's bottom-left corner
    auto* go = GameObject::Create("Full", holder->transform());
    auto* full = RectTransform::Of(go);
    full->SetAnchorMin({0, 0});
    full->SetAnchorMax({1, 1});
    full->SetSizeDelta({});
    Layout();
    ExpectRect(OnScreen(full), {0, 0, 720, 1280});
}

TEST_F(LayoutTest, CanvasScalerMatchesTheReferenceResolutionToTheWindow) {
    struct Case {
        int w, h;
        float match, scale;
    };
    const Case cases[] = {
        {720, 1280, 0, 1},
        {360, 640, 0, 0.5f},
        {1440, 1280, 0, 2},
        {1440, 1280, 1, 1},
        {1440, 1280, 0.5f, std::sqrt(2.0f)},
    };
    Canvas* canvas = MakeCanvas("Canvas");
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    RectTransform* bar = Child(canvas, "TopBar", {0, 100});
    bar->SetAnchorMin({0, 1});
    bar->SetAnchorMax({1, 1});
    bar->SetPivot({0.5f, 1});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
        Screen::SetSize(c.w, c.h);
        scaler->matchWidthOrHeight = c.match;
        Layout();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        // A bar across the top: the window's full width, 100 canvas units tall.
        ExpectRect(OnScreen(bar), {0, c.h - 100 * c.scale, static_cast<float>(c.w), 100 * c.scale}, 0.05f);
    }
}

TEST_F(LayoutTest, HorizontalGroupAlignsOrSharesOutTheRow) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* row = Box(canvas, "Row", {0, 0, 500, 100});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->padding = {10, 10, 5, 5};
    group->spacing = 10;
    group->childAlignment = TextAnchor::MiddleCenter;
    group->childForceExpandWidth = group->childForceExpandHeight = false;
    std::vector<RectTransform*> kids;
    for (const char* n : {"A", "B", "C"}) kids.push_back(Child(row, n, {100, 50}));
    auto* hidden = Child(row, "Hidden", {100, 50});
    hidden->gameObject()->SetActive(false);
    Layout();
    // 320 of children and spacing centred in the 480 inside the padding.
    ExpectRect(OnScreen(kids[0]), {90, 25, 100, 50});
    ExpectRect(OnScreen(kids[1]), {200, 25, 100, 50});
    ExpectRect(OnScreen(kids[2]), {310, 25, 100, 50});

    // Controlling widths with force-expand: equal shares of what is left after spacing.
    group->childControlWidth = true;
    group->childForceExpandWidth = true;
    group->childAlignment = TextAnchor::UpperLeft;
    kids[1]->gameObject()->AddComponent<LayoutElement>()->flexibleWidth = 3;  // takes three shares
    Layout();
    float share = (480 - 20) / 5.0f;
    ExpectRect(OnScreen(kids[0]), {10, 45, share, 50});
    ExpectRect(OnScreen(kids[1]), {10 + share + 10, 45, 3 * share, 50});
    ExpectRect(OnScreen(kids[2]), {10 + 4 * share + 20, 45, share, 50});
}

TEST_F(LayoutTest, VerticalGroupStacksPreferredHeightsAndFitterSizesTheContent) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* list = Box(canvas, "List", {100, 0, 300, 10});
    list->SetAnchors({0, 1}, {0, 1});
    list->SetPivot({0, 1});
    list->SetAnchoredPosition({100, -100});  // top edge 100 below the screen's top
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->padding = {0, 0, 10, 20};
    group->spacing = 5;
    group->childControlHeight = true;
    group->childControlWidth = true;
    group->childForceExpandHeight = false;
    auto* fitter = list->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> rows;
    for (float h : {30.0f, 60.0f, 40.0f}) {
        RectTransform* r = Child(list, "Row", {10, 10});
        r->gameObject()->AddComponent<LayoutElement>()->preferredHeight = h;
        rows.push_back(r);
    }
    Layout();
    // 10 + 30 + 5 + 60 + 5 + 40 + 20
    EXPECT_FLOAT_EQ(list->rect().height, 170);
    float top = 1280 - 100;
    ExpectRect(OnScreen(rows[0]), {100, top - 40, 300, 30});
    ExpectRect(OnScreen(rows[1]), {100, top - 105, 300, 60});
    ExpectRect(OnScreen(rows[2]), {100, top - 150, 300, 40});

    group->reverseArrangement = true;
    Layout();
    ExpectRect(OnScreen(rows[2]), {100, top - 50, 300, 40});
}

TEST_F(LayoutTest, GridFillsCellsFromItsStartCorner) {
    Canvas* canvas = MakeCanvas("Canvas");
    RectTransform* grid = Box(canvas, "Grid", {0, 0, 400, 300});
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 10};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Child(grid, "Cell", {1, 1}));
    Layout();
    // Rows of three from the top-left: cells 0 1 2 / 3 4.
    ExpectRect(OnScreen(cells[0]), {0, 250, 100, 50});
    ExpectRect(OnScreen(cells[2]), {220, 250, 100, 50});
    ExpectRect(OnScreen(cells[4]), {110, 190, 100, 50});
    EXPECT_FLOAT_EQ(g->PreferredSize(1), 110);

    g->startCorner = GridLayoutGroup::Corner::LowerRight;
    g->childAlignment = TextAnchor::LowerRight;
    Layout();
    // The 320 x 110 block sits in the bottom-right; cell 0 in its bottom-right cell.
    ExpectRect(OnScreen(cells[0]), {300, 0, 100, 50});
    ExpectRect(OnScreen(cells[3]), {300, 60, 100, 50});

    g->constraint = GridLayoutGroup::Constraint::Flexible;
    g->startCorner = GridLayoutGroup::Corner::UpperLeft;
    g->childAlignment = TextAnchor::UpperLeft;
    Layout();
    // 400 wide holds three 100-wide columns with 10 between, the same as before.
    int columns = 0, rowsCount = 0;
    g->CellCounts(5, columns, rowsCount);
    EXPECT_EQ(columns, 3);
    EXPECT_EQ(rowsCount, 2);
}

}  // namespace
