#include "engine/core/Config.h"
#include "engine/render/Screen.h"
#include "engine/render/WindowRenderer.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(WindowRenderer, WindowSizeIsTheSettingScaledDownToFitTheDisplayKeepingItsShape) {
    const struct {
        int wantW, wantH, displayW, displayH, w, h;
    } cases[] = {
        {720, 1280, 1920, 1080, 607, 1080},  // portrait on a landscape display: height bound
        {720, 1280, 3840, 2160, 720, 1280},  // fits: never scaled up
        {1280, 720, 1000, 2000, 1000, 562},  // width bound
        {720, 1280, 0, 0, 720, 1280},        // display unknown
        {0, -5, 1920, 1080, 607, 1080},      // bad settings fall back to the reference size
    };
    for (const auto& c : cases) {
        int w = 0, h = 0;
        WindowRenderer::FitToDisplay(c.wantW, c.wantH, c.displayW, c.displayH, w, h);
        EXPECT_EQ(w, c.w) << c.wantW << "x" << c.wantH << " on " << c.displayW << "x" << c.displayH;
        EXPECT_EQ(h, c.h) << c.wantW << "x" << c.wantH << " on " << c.displayW << "x" << c.displayH;
    }
}

// With SDL's dummy video driver (set for every test program) a window opens without a display.
TEST(WindowRenderer, OpensAtTheConfiguredSizeAndClosesCleanly) {
    Config::Set("window.width", "200");
    Config::Set("window.height", "300");
    auto win = WindowRenderer::Create("Ostra test");
    Config::Clear();
    if (!win) GTEST_SKIP() << "no video driver here";
    EXPECT_EQ(win->width(), 200);
    EXPECT_EQ(win->height(), 300);
    win->BeginFrame(Color::black());
    win->FillRect(Rect(10, 10, 50, 50), Color::red());
    win->EndFrame();
    EXPECT_EQ(win->drawCalls(), 1);
}

}  // namespace
