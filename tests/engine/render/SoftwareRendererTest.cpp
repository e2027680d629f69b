// The software backend's own drawing: source rectangles, tints, blending, clipping, device
// copies of textures, and screenshots.

#include "support/EngineFixture.h"
#include "support/GoldenImage.h"

#include "engine/platform/FileSystem.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Texture.h"

#include <signal.h>
#include <sys/resource.h>

using namespace engine;

namespace {

// Left half red, right half blue, 4 x 2 pixels.
Texture TwoColours() {
    // Both rows are the same, so only the horizontal part of a source rectangle decides the
    // colour.
    return Texture(
        4, 2,
        {0xffff0000, 0xffff0000, 0xff0000ff, 0xff0000ff, 0xffff0000, 0xffff0000, 0xff0000ff, 0xff0000ff});
}

TEST(SoftwareQuads, SourceRectTintBlendAndClipAreHonoured) {
    const Texture tex = TwoColours();
    struct Case {
        const char* what;
        Rect source;
        Color tint;
        BlendMode blend;
        Rect clip;                 // empty: none
        uint32_t inside, outside;  // at (2, 2) and (6, 6) from the top-left
    };
    // The background 0.5 is stored as 0x80. Half-alpha blue over it gives 0x40 for red and green
    // and about 0xc0 for blue. Additive blue leaves red and green at 0x80 and caps blue at 0xff.
    const Case cases[] = {
        {"right half only", Rect(2, 0, 2, 2), Color::white(), BlendMode::Alpha, {}, 0xff0000ff, 0xff0000ff},
        {"left half only", Rect(0, 0, 2, 2), Color::white(), BlendMode::Alpha, {}, 0xffff0000, 0xffff0000},
        {"half alpha over grey",
         Rect(2, 0, 2, 2),
         Color(1, 1, 1, 0.5f),
         BlendMode::Alpha,
         {},
         0xff4040c0,
         0xff4040c0},
        {"tint multiplies",
         Rect(0, 0, 2, 2),
         Color(0.5f, 1, 1, 1),
         BlendMode::Alpha,
         {},
         0xff800000,
         0xff800000},
        {"additive adds", Rect(2, 0, 2, 2), Color::white(), BlendMode::Additive, {}, 0xff8080ff, 0xff8080ff},
        {"clipped to the top-left quarter", Rect(0, 0, 2, 2), Color::white(), BlendMode::Alpha,
         Rect(0, 4, 4, 4), 0xffff0000, 0xff808080},
    };
    for (const Case& c : cases) {
        // A new target for each case keeps one case's pixels from blending into the next.
        auto sw = SoftwareRenderer::Create(8, 8);
        sw->BeginFrame(Color(0.5f, 0.5f, 0.5f, 1));
        // An empty rectangle in the table means no clip, so it must not be pushed: an empty clip
        // on the stack hides everything.
        if (!c.clip.empty()) sw->PushClipRect(c.clip);
        sw->DrawTexture(tex, c.source, Quad::FromRect(Rect(0, 0, 8, 8)), c.tint, c.blend);
        if (!c.clip.empty()) sw->PopClipRect();
        sw->EndFrame();
        // Rectangles count y upwards while ReadPixel counts rows from the top. The clip with y
        // 4..8 therefore covers rows 0..3, which puts (2, 2) inside it and (6, 6) outside.
        EXPECT_EQ(sw->ReadPixel(2, 2), c.inside) << c.what << std::hex << " got " << sw->ReadPixel(2, 2);
        EXPECT_EQ(sw->ReadPixel(6, 6), c.outside) << c.what << std::hex << " got " << sw->ReadPixel(6, 6);
    }
}

TEST(SoftwareQuads, QueuedFillsAndDirectQuadsKeepTheirOrder) {
    const Texture tex = TwoColours();
    auto sw = SoftwareRenderer::Create(8, 8);
    sw->BeginFrame(Color::black());
    sw->FillRect(Rect(0, 0, 8, 8), Color::green());
    sw->DrawTexture(tex, Rect(0, 0, 2, 2), Quad::FromRect(Rect(0, 0, 4, 8)), Color::white());
    sw->FillRect(Rect(0, 0, 2, 8), Color::white());
    // The pixels are read before EndFrame, so the read itself must see the last fill. Columns 1, 3
    // and 6 lie under three, two and one of the draws.
    EXPECT_EQ(sw->ReadPixel(1, 4), 0xffffffffu);  // the last fill is on top
    EXPECT_EQ(sw->ReadPixel(3, 4), 0xffff0000u);  // the quad over the first fill
    EXPECT_EQ(sw->ReadPixel(6, 4), 0xff00ff00u);
}

TEST(SoftwareQuads, ScreenshotIsAReadablePng) {
    ostra_test::TempDir dir;
    // Unequal sides would show up swapped dimensions, and the red left half would show up a
    // mirrored image.
    auto sw = SoftwareRenderer::Create(6, 3);
    sw->BeginFrame(Color::blue());
    sw->FillRect(Rect(0, 0, 3, 3), Color::red());
    sw->EndFrame();
    const std::string file = dir.path() + "/shot.png";
    ASSERT_TRUE(sw->SaveScreenshot(file));
    ostra_test::GoldenPixels back;
    ASSERT_TRUE(ostra_test::ReadPng(file, back));
    EXPECT_EQ(back.width, 6);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.argb, sw->ReadPixels());
    LogCapture log;
    EXPECT_FALSE(sw->SaveScreenshot(dir.path() + "/no/such/folder/shot.png"));
    EXPECT_TRUE(log.Contains("shot.png"));

    // A full disk (the file size limit stands in for one; it holds for root too) is a failure,
    // and the screenshot written before stays whole.
    sw->BeginFrame(Color::black());
    // White differs from the first picture's red, so the check further down can tell which of the
    // two the file holds.
    sw->FillRect(Rect(0, 0, 6, 3), Color::white());
    sw->EndFrame();
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error that the
    // renderer can report.
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = old;
    // Only the soft limit is lowered, so it can be raised again without privileges. A PNG's
    // signature and header chunk already take 33 bytes, so 16 cannot hold any image.
    tiny.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // The result is kept and checked only after the limit and the handler are restored, because
    // both apply to the whole process, including anything the test program writes to files.
    const bool saved = sw->SaveScreenshot(file);
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    // The capture has run since the missing-folder attempt, but that message names another path,
    // so the full path here counts only this failure.
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot write " + file), 1);
    ASSERT_TRUE(ostra_test::ReadPng(file, back));
    EXPECT_EQ(back.argb[0], 0xffff0000u) << "the earlier screenshot";
    // The failed attempt must leave no partial or temporary file beside the screenshot.
    EXPECT_EQ(engine::FileSystem::ListDirectory(dir.path()), std::vector<std::string>{"shot.png"});
}

// Device copies of textures must survive either side dying first.
TEST(RendererTextures, TextureAndBackendMayDieInEitherOrderAndChangedPixelsAreUploaded) {
    auto tex = std::make_unique<Texture>(2, 2, std::vector<uint32_t>(4, 0xffff0000));
    {
        auto sw = SoftwareRenderer::Create(4, 4);
        sw->BeginFrame(Color::black());
        sw->DrawTexture(*tex, Rect(0, 0, 2, 2), Quad::FromRect(Rect(0, 0, 4, 4)), Color::white());
        EXPECT_EQ(sw->ReadPixel(1, 1), 0xffff0000u);
        // Same texture object, new pixels: the copy made for the first draw is now stale and must
        // be replaced before the second.
        tex->SetPixels(2, 2, std::vector<uint32_t>(4, 0xff00ff00));
        sw->BeginFrame(Color::black());
        sw->DrawTexture(*tex, Rect(0, 0, 2, 2), Quad::FromRect(Rect(0, 0, 4, 4)), Color::white());
        EXPECT_EQ(sw->ReadPixel(1, 1), 0xff00ff00u);
    }  // backend first
    // A second backend draws a texture that the first one has already used, so nothing tied to the
    // destroyed backend may be reused.
    auto sw = SoftwareRenderer::Create(4, 4);
    sw->BeginFrame(Color::black());
    sw->DrawTexture(*tex, Rect(0, 0, 2, 2), Quad::FromRect(Rect(0, 0, 4, 4)), Color::white());
    tex.reset();  // texture first; the backend's copy goes with it
    sw->BeginFrame(Color::black());
    // The backend still clears and reads back after the texture it drew is gone.
    EXPECT_EQ(sw->ReadPixel(1, 1), 0xff000000u);
}

TEST(RendererClip, ClipStackIntersectsAndAnEmptyClipHidesEverything) {
    auto sw = SoftwareRenderer::Create(8, 8);
    sw->BeginFrame(Color::black());
    sw->PushClipRect(Rect(0, 0, 4, 8));  // left half
    sw->PushClipRect(Rect(2, 4, 6, 4));  // top right, intersected: x 2..4, y 4..8 (top half)
    EXPECT_EQ(sw->clipRect(), Rect(2, 4, 2, 4));
    sw->FillRect(Rect(0, 0, 8, 8), Color::white());
    sw->PopClipRect();
    // The left-half clip is in force again here, and the new rectangle has no area. That must mean
    // "draw nothing", not "no clip".
    sw->PushClipRect(Rect(6, 6, 0, 0));
    sw->FillRect(Rect(0, 0, 8, 8), Color::red());
    sw->PopClipRect();
    sw->PopClipRect();
    EXPECT_FALSE(sw->clipping());
    // Rows from the top: y 4..8 up is rows 0..3.
    EXPECT_EQ(sw->ReadPixel(3, 1), 0xffffffffu);
    // This pixel is inside the left half but left of x = 2, so only the intersection of the two
    // clips keeps it black. In the next check, row 6 is y = 1, below the second clip.
    EXPECT_EQ(sw->ReadPixel(1, 1), 0xff000000u);
    EXPECT_EQ(sw->ReadPixel(3, 6), 0xff000000u);
    EXPECT_EQ(sw->ReadPixel(6, 1), 0xff000000u) << "the empty clip let a red fill through";
    LogCapture log;
    // The stack is already empty, so this extra pop has to be reported, once, and otherwise
    // tolerated.
    sw->PopClipRect();
    EXPECT_EQ(log.Count(LogLevel::Warning, "PopClipRect"), 1);
}

}  // namespace
