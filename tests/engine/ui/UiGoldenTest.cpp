// Canvases drawn by the software backend and compared with committed images, with probes at
// points whose colour says whether a fill, a sort order or a group alpha came out right.

#include "tests/engine/ui/UiTestSupport.h"

#include "support/GoldenImage.h"
#include "support/TestSprites.h"

#include "engine/render/Font.h"
#include "engine/render/RenderService.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

#include <memory>
#include <vector>

using namespace engine;
using namespace ostra_test;

namespace {

constexpr uint32_t kBackdrop = 0xff283040;

bool Near(uint32_t a, uint32_t b, int tol = 6) {
    for (int s = 0; s < 32; s += 8)
        if (std::abs(static_cast<int>((a >> s) & 0xff) - static_cast<int>((b >> s) & 0xff)) > tol)
            return false;
    return true;
}

class UiGolden : public UiWorld {
protected:
    void MakeScreen(int w, int h) {
        auto r = SoftwareRenderer::Create(w, h);
        ASSERT_NE(r, nullptr);
        sw = r.get();
        RenderService::Current().Attach(std::move(r));
        Canvas* back = MakeCanvas("Backdrop", -100);
        ImageBox(back, "Fill", {0, 0, static_cast<float>(w), static_cast<float>(h)}, UnpackColor(kBackdrop));
    }
    /// The pixel at screen point (x, y), origin bottom-left.
    uint32_t At(float x, float y) const {
        return sw->ReadPixel(static_cast<int>(x), sw->height() - 1 - static_cast<int>(y));
    }
    Image* Sprited(Component* parent, Rect r) {
        Image* img = ImageBox(parent, "Image", r);
        img->sprite = quadrants.get();
        return img;
    }
    // The Sprite default of 64 pixels per unit, as UI sprites have.
    std::unique_ptr<Sprite> quadrants = MakeQuadrantSprite({0.5f, 0.5f}, 64.0f);
    SoftwareRenderer* sw = nullptr;
};

TEST_F(UiGolden, FilledImagesShowTheirPart) {
    MakeScreen(320, 160);
    Canvas* c = MakeCanvas("Canvas");
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        bool clockwise;
    };
    const Case top[] = {{Image::FillMethod::Horizontal, 0, 1, true},
                        {Image::FillMethod::Horizontal, 0, 0.5f, true},
                        {Image::FillMethod::Horizontal, 1, 0.3f, true},
                        {Image::FillMethod::Vertical, 0, 0.5f, true},
                        {Image::FillMethod::Vertical, 1, 0.7f, true}};
    const Case bottom[] = {{Image::FillMethod::Radial360, 0, 0.3f, true},
                           {Image::FillMethod::Radial360, 2, 0.625f, false},
                           {Image::FillMethod::Radial90, 0, 0.5f, true},
                           {Image::FillMethod::Radial180, 0, 0.75f, true},
                           {Image::FillMethod::Radial360, 1, 0.85f, true}};
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 5; ++i) {
            const Case& k = row == 0 ? top[i] : bottom[i];
            Image* img = Sprited(c, {8 + 62.0f * i, row == 0 ? 90.0f : 14.0f, 56, 56});
            img->type = Image::Type::Filled;
            img->fillMethod = k.method;
            img->fillOrigin = k.origin;
            img->fillAmount = k.amount;
            img->fillClockwise = k.clockwise;
            if (row == 1 && i == 4) img->sprite = nullptr;  // a solid colour fills the same way
        }
    Frame();

    EXPECT_TRUE(Near(At(80, 135), kRed));        // left half of the half-filled image
    EXPECT_TRUE(Near(At(115, 135), kBackdrop));  // its right half is empty
    EXPECT_TRUE(Near(At(175, 100), kYellow));    // the right-origin fill keeps the right part
    EXPECT_TRUE(Near(At(140, 100), kBackdrop));
    EXPECT_TRUE(Near(At(200, 100), kBlue));  // bottom-origin vertical fill: bottom half
    EXPECT_TRUE(Near(At(200, 135), kBackdrop));
    EXPECT_TRUE(Near(At(262, 135), kRed));  // top-origin vertical fill: top part
    EXPECT_TRUE(Near(At(262, 95), kBackdrop));
    // Radial from the bottom, clockwise, 30 %: the lower-left quarter only.
    EXPECT_TRUE(Near(At(20, 25), kBlue));
    EXPECT_TRUE(Near(At(55, 25), kBackdrop));
    EXPECT_TRUE(Near(At(20, 60), kBackdrop));
    // Radial from the bottom-left corner, clockwise, half: the triangle above the diagonal.
    EXPECT_TRUE(Near(At(140, 60), kRed));
    EXPECT_TRUE(Near(At(180, 20), kBackdrop));
    EXPECT_TRUE(MatchesGolden(*sw, "ui_image_fill"));
}

TEST_F(UiGolden, ChineseAndLatinTextAlignedAndWrapped) {
    if (!Font::Default()) GTEST_SKIP() << "no default font";
    MakeScreen(320, 200);
    Canvas* c = MakeCanvas("Canvas");
    struct Line {
        const char* text;
        int size;
        TextAnchor align;
        Color color;
        Rect rect;
    };
    const Line lines[] = {
        {"第3关", 28, TextAnchor::UpperLeft, Color::white(), {10, 150, 300, 40}},
        {"LV.12", 22, TextAnchor::MiddleCenter, UnpackColor(kYellow), {10, 150, 300, 40}},
        {"金币不足", 20, TextAnchor::LowerRight, UnpackColor(kRed), {10, 150, 300, 40}},
        {"通关第十关解锁无尽模式！Endless mode opens after stage ten.",
         18,
         TextAnchor::UpperCenter,
         Color::white(),
         {10, 10, 300, 130}},
    };
    for (const Line& l : lines) {
        ImageBox(c, "Frame", l.rect, Color(1, 1, 1, 0.08f));
        auto* t = Box(c, "Text", l.rect)->gameObject()->AddComponent<Text>();
        t->text = l.text;
        t->fontSize = l.size;
        t->alignment = l.align;
        t->color = l.color;
    }
    Frame();
    EXPECT_TRUE(MatchesGolden(*sw, "ui_text", {.tolerance = 24, .maxDifferentPixels = 60}));
}

TEST_F(UiGolden, CanvasesDrawBySortOrderAndMasksClip) {
    MakeScreen(240, 160);
    // Created first but sorted above.
    Canvas* top = MakeCanvas("Top", 5);
    Canvas* under = MakeCanvas("Under", 0);
    ImageBox(under, "Blue", {20, 20, 120, 120}, UnpackColor(kBlue));
    ImageBox(under, "Green", {60, 60, 120, 80}, UnpackColor(kGreen));  // later sibling above blue
    ImageBox(top, "Red", {100, 40, 120, 60}, UnpackColor(kRed));
    // A nested canvas that overrides sorting rises above both; one that does not stays with
    // its parent.
    auto* nested = Box(under, "Nested", {0, 0, 240, 160});
    auto* nc = nested->gameObject()->AddComponent<Canvas>();
    nc->overrideSorting = true;
    nc->sortingOrder = 10;
    ImageBox(nested, "Yellow", {150, 10, 60, 60}, UnpackColor(kYellow));
    // A clipped child sticking out of its masked parent.
    auto* masked = ImageBox(top, "Masked", {180, 110, 40, 40}, Color(1, 1, 1, 0.3f));
    masked->gameObject()->AddComponent<RectMask2D>();
    ImageBox(masked, "Inside", {20, -20, 60, 40}, UnpackColor(kGreen));
    Frame();

    EXPECT_TRUE(Near(At(40, 40), kBlue));
    EXPECT_TRUE(Near(At(80, 80), kGreen));
    EXPECT_TRUE(Near(At(120, 80), kRed));        // the top canvas over the green sibling
    EXPECT_TRUE(Near(At(160, 50), kYellow));     // the overriding nested canvas over the red
    EXPECT_TRUE(Near(At(210, 120), kGreen));     // inside the mask
    EXPECT_TRUE(Near(At(230, 120), kBackdrop));  // the same child outside it
    EXPECT_TRUE(MatchesGolden(*sw, "ui_canvas_order"));
}

TEST_F(UiGolden, CanvasGroupAlphaMultipliesIntoEverythingBelow) {
    MakeScreen(240, 120);
    Canvas* c = MakeCanvas("Canvas");
    ImageBox(c, "White", {0, 0, 240, 120}, Color::white());
    auto* panel = ImageBox(c, "Panel", {20, 20, 200, 80}, UnpackColor(kBlue));
    panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* inner = ImageBox(panel, "Inner", {20, 20, 80, 40}, UnpackColor(kRed));
    auto* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
    innerGroup->alpha = 0.5f;
    ImageBox(panel, "Half", {120, 20, 60, 40}, Color(0.19f, 0.75f, 0.25f, 0.5f));
    // A group that ignores its parents shows at its own alpha.
    auto* own = ImageBox(panel, "Own", {190, 70, 30, 30}, UnpackColor(kRed));
    auto* ownGroup = own->gameObject()->AddComponent<CanvasGroup>();
    ownGroup->ignoreParentGroups = true;
    Frame();

    auto blend = [](uint32_t src, float a, uint32_t dst) {
        Color s = UnpackColor(src), d = UnpackColor(dst);
        return PackColor(Color(s.r * a + d.r * (1 - a), s.g * a + d.g * (1 - a), s.b * a + d.b * (1 - a), 1));
    };
    uint32_t panelOnWhite = blend(kBlue, 0.5f, 0xffffffff);
    EXPECT_TRUE(Near(At(30, 30), panelOnWhite));
    EXPECT_TRUE(Near(At(60, 60), blend(kRed, 0.25f, panelOnWhite)));
    EXPECT_TRUE(Near(At(160, 60), blend(kGreen, 0.25f, panelOnWhite)));
    EXPECT_TRUE(Near(At(215, 95), kRed));
    EXPECT_TRUE(MatchesGolden(*sw, "ui_group_alpha"));
}

}  // namespace
