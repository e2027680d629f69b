// Sliced images: the sprite's border keeps its pixel size while the middle stretches, through
// the software backend (pixels read back) and the window backend (one draw per slice); the
// border comes from the atlas frame, and templates set the image type under "imageType".

#include "tests/engine/ui/UiTestSupport.h"

#include "support/TestSprites.h"

#include "engine/core/Config.h"
#include "engine/render/Atlas.h"
#include "engine/render/RenderService.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/WindowRenderer.h"
#include "engine/resources/Prefab.h"

#include <memory>
#include <vector>

using namespace engine;
using namespace ostra_test;

namespace {

// No probe in this file expects this colour. It is what a probe reads where an image was not
// drawn.
constexpr uint32_t kBackdrop = 0xff283040;

// Compares the four 8-bit channels one at a time, alpha included, so a small error in one channel
// can't look large through its place in the word. With the default tolerance 0x40 against 0x46
// passes and 0x47 fails. The bytes are cast to int before subtracting because an unsigned
// difference would wrap instead of going negative.
bool Near(uint32_t a, uint32_t b, int tol = 6) {
    for (int s = 0; s < 32; s += 8)
        if (std::abs(static_cast<int>((a >> s) & 0xff) - static_cast<int>((b >> s) & 0xff)) > tol)
            return false;
    return true;
}

// 12 x 12 pixels in 4-pixel cells: corners red (the bottom-left one yellow, so a flipped row
// shows), edges green, the middle blue.
std::unique_ptr<Sprite> MakeFrameSprite(bool withBorder) {
    constexpr int n = 12;
    std::vector<uint32_t> px(n * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Integer division turns pixels 0..3 into cell 0, 4..7 into cell 1 and 8..11 into cell
            // 2.
            const int cx = x / 4, cy = y / 4;  // cy 0 is the top row of the image
            // A corner is off the middle column and off the middle row. Cells that are neither
            // corner nor middle have exactly one coordinate equal to 1, and those are the green
            // edges.
            const bool corner = cx != 1 && cy != 1, middle = cx == 1 && cy == 1;
            uint32_t c = middle ? kBlue : corner ? kRed : kGreen;
            // Must come after the colour choice above, which has already made this cell red like
            // the other corners.
            if (cx == 0 && cy == 2) c = kYellow;
            px[static_cast<size_t>(y * n + x)] = c;
        }
    auto tex = std::make_unique<Texture>(n, n, std::move(px));
    // Filtering would mix neighbouring cell colours along the seams of a stretched sprite, and the
    // probes expect plain cell colours.
    tex->smooth = false;
    auto s = std::make_unique<Sprite>(std::move(tex), Rect(0, 0, n, n), Vector2{0.5f, 0.5f}, 64.0f);
    // The border equals the cell size, so every slice seam falls exactly on a colour change:
    // corner slices hold only red or yellow, and the middle slice only blue.
    if (withBorder) s->SetBorder({4, 4, 4, 4});
    return s;
}

// The fixture owns both sprites and the images get plain pointers to them. The two differ only in
// the border, so a difference on screen between them comes from slicing.
class SlicedImage : public UiWorld {
protected:
    SoftwareRenderer* MakeScreen(int w, int h) {
        auto r = SoftwareRenderer::Create(w, h);
        // Taken before the move into the render service, since r is empty afterwards and the tests
        // still need the renderer to read pixels.
        SoftwareRenderer* sw = r.get();
        RenderService::Current().Attach(std::move(r));
        Canvas* back = MakeCanvas("Backdrop", -100);
        ImageBox(back, "Fill", {0, 0, static_cast<float>(w), static_cast<float>(h)}, UnpackColor(kBackdrop));
        return sw;
    }
    Image* Framed(Canvas* c, Rect r, Sprite* s, Image::Type type) {
        Image* img = ImageBox(c, "Image", r);
        img->sprite = s;
        img->type = type;
        return img;
    }
    std::unique_ptr<Sprite> framed = MakeFrameSprite(true);
    std::unique_ptr<Sprite> plain = MakeFrameSprite(false);
};

TEST_F(SlicedImage, BorderKeepsItsSizeAndTheMiddleStretches) {
    SoftwareRenderer* sw = MakeScreen(320, 200);
    ASSERT_NE(sw, nullptr);
    Canvas* c = MakeCanvas("Canvas");
    // The four images cover separate areas so each can be probed alone. Sliced, this one has
    // corners of 4 px and a middle from x 14 to 106. The simple one below it has cells 33.3 px
    // wide and 20 px high. The 6 px one can't hold two 4 px margins (8 px), so each shrinks to 3
    // px and the corners meet at x 153.
    Framed(c, {10, 10, 100, 60}, framed.get(), Image::Type::Sliced);     // stretched, sliced
    Framed(c, {10, 100, 100, 60}, framed.get(), Image::Type::Simple);    // stretched whole
    Framed(c, {150, 10, 6, 6}, framed.get(), Image::Type::Sliced);       // smaller than its border
    Framed(c, {150, 100, 100, 60}, plain.get(), Image::Type::Sliced);    // no border: drawn whole
    Frame();
    auto at = [&](float x, float y) {
        // Probes count y from the bottom and the renderer counts rows from the top: on the 200 px
        // high screen, y 11 is row 188.
        return sw->ReadPixel(static_cast<int>(x), sw->height() - 1 - static_cast<int>(y));
    };
    // Points are picked where a wrong mode gives another colour. At (16, 16), 6 px into the sliced
    // image, the answer is blue, while a sprite stretched whole would still show its yellow corner
    // cell there.
    const struct {
        float x, y;
        uint32_t want;
        const char* what;
    } probes[] = {
        {11, 11, kYellow, "sliced: bottom-left corner keeps its 4 px"},
        {11, 68, kRed, "sliced: top-left corner"},
        {108, 68, kRed, "sliced: top-right corner"},
        {16, 16, kBlue, "sliced: 6 px in is already the middle"},
        {60, 40, kBlue, "sliced: middle"},
        {60, 11, kGreen, "sliced: bottom edge stretches along"},
        {108, 40, kGreen, "sliced: right edge stretches up"},
        {16, 106, kYellow, "simple: the corner cell is a third of the width"},
        {40, 110, kYellow, "simple"},
        {151, 11, kYellow, "shrunk: the margins halve, corners meet"},
        {154, 14, kRed, "shrunk: top-right corner"},
        {165, 110, kYellow, "no border: drawn as a simple image"},
    };
    for (const auto& p : probes)
        EXPECT_TRUE(Near(at(p.x, p.y), p.want)) << p.what << " at " << p.x << "," << p.y << ": " << std::hex
                                                << at(p.x, p.y);
}

TEST_F(SlicedImage, WindowBackendDrawsNineSlices) {
    Config::Set("window.width", "200");
    Config::Set("window.height", "200");
    auto win = WindowRenderer::Create("Ostra sliced test");
    // Cleared before the null check, so the test size doesn't leak into later tests even when this
    // one skips.
    Config::Clear();
    if (!win) GTEST_SKIP() << "no video driver here";
    WindowRenderer* w = win.get();
    RenderService::Current().Attach(std::move(win));
    Canvas* c = MakeCanvas("Canvas");
    Image* img = Framed(c, {10, 10, 100, 60}, framed.get(), Image::Type::Simple);
    Frame();
    // Baseline for the same scene with the image drawn whole. Only the type changes before the
    // second count, so any other draws cancel out and the difference is 9 - 1 = 8.
    const int simple = w->drawCalls();
    img->type = Image::Type::Sliced;
    Frame();
    EXPECT_EQ(w->drawCalls() - simple, 8) << "one quad became nine";
}

TEST_F(SlicedImage, AtlasBorderIsReadAndBadOnesAreRefused) {
    // Must exist before the atlas is parsed, as the refusals checked at the end are logged during
    // parsing.
    LogCapture log;
    auto atlas = Atlas::Parse(R"({"image": "UI.png", "frames": [
        {"name": "Good", "x": 0, "y": 0, "w": 16, "h": 16, "border": [3, 4, 5, 6]},
        {"name": "None", "x": 16, "y": 0, "w": 16, "h": 16},
        {"name": "TooWide", "x": 0, "y": 0, "w": 16, "h": 16, "border": [9, 0, 8, 0]},
        {"name": "Negative", "x": 0, "y": 0, "w": 16, "h": 16, "border": [-1, 0, 0, 0]},
        {"name": "Short", "x": 0, "y": 0, "w": 16, "h": 16, "border": [1, 2, 3]},
        {"name": "Text", "x": 0, "y": 0, "w": 16, "h": 16, "border": ["1", 2, 3, 4]}]})",
                              std::make_unique<Texture>(32, 16, std::vector<uint32_t>(32 * 16, 0xffffffffu)),
                              "UI.atlas.json");
    ASSERT_NE(atlas, nullptr);
    const Sprite::Border& good = atlas->GetSprite("Good")->border();
    // The JSON order is left, bottom, right, top. Four different values make any swapped pair
    // show.
    EXPECT_EQ(good.left, 3);
    EXPECT_EQ(good.bottom, 4);
    EXPECT_EQ(good.right, 5);
    EXPECT_EQ(good.top, 6);
    EXPECT_TRUE(atlas->GetSprite("None")->border().IsZero());
    // TooWide asks for 9 + 8 = 17 px across a 16 px frame, Negative has a side below zero, Short
    // has three numbers and Text has a string among them. Each loses its border but stays usable
    // as an unsliced sprite.
    for (const char* bad : {"TooWide", "Negative", "Short", "Text"}) {
        ASSERT_NE(atlas->GetSprite(bad), nullptr) << bad << ": the frame itself is kept";
        EXPECT_TRUE(atlas->GetSprite(bad)->border().IsZero()) << bad;
        EXPECT_TRUE(log.Contains(std::string("\"") + bad + "\") has a bad border")) << bad;
    }
}

TEST_F(SlicedImage, TemplatesSetTheImageTypeUnderImageType) {
    LogCapture log;
    // In a component's JSON "type" already names the component class, so the image's own type
    // needs a separate key. The value 1 is read as Sliced.
    auto tmpl = Prefab::ParseTemplate(R"({"name": "P", "components": [
        {"type": "RectTransform"}, {"type": "Image", "sprite": "Textures/UI/Panel", "imageType": 1}]})",
                                      "UI/P.prefab.json");
    ASSERT_NE(tmpl, nullptr);
    EXPECT_EQ(tmpl->GetComponent<Image>()->type, Image::Type::Sliced);
    // The shipped panel frame slices.
    EXPECT_FALSE(tmpl->GetComponent<Image>()->sprite->border().IsZero());
}

}  // namespace
