#include "engine/core/Config.h"
#include "engine/input/Input.h"
#include "engine/input/SdlEvents.h"
#include "engine/render/Screen.h"
#include "engine/render/WindowRenderer.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

// A window of 200 x 300 on SDL's dummy video driver, or null where there is no video driver.
std::unique_ptr<WindowRenderer> SmallWindow(const char* title) {
    Config::Set("window.width", "200");
    Config::Set("window.height", "300");
    auto win = WindowRenderer::Create(title);
    Config::Clear();
    return win;
}

// What the event pump hands the game: the keys pressed, the rest dropped.
struct KeysDown final : InputFeed {
    std::vector<KeyCode> down;
    void KeyDown(KeyCode key) override { down.push_back(key); }
    void KeyUp(KeyCode) override {}
    void Pointer(const PointerEvent&) override {}
    void Text(const std::string&) override {}
    void GamepadAxisValue(GamepadAxis, float) override {}
    void GamepadButtonState(GamepadButton, bool) override {}
};

// The keys reach the game as they always do; the window layer takes F11 from the same event pump
// and switches between a window and the desktop's fullscreen, back and forth, without a repeat
// of a held key switching again.
TEST(WindowRenderer, F11FromTheEventPumpTogglesFullscreenAndAHeldKeyDoesNotRepeatIt) {
    auto win = SmallWindow("Ostra test");
    if (!win) GTEST_SKIP() << "no video driver here";
    SdlInputSource pump;
    KeysDown feed;
    auto pressF11 = [&](bool repeat) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = SDLK_F11;
        e.key.keysym.scancode = SDL_SCANCODE_F11;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        pump.Poll(feed);
    };
    ASSERT_FALSE(win->fullscreen());
    pressF11(false);
    EXPECT_TRUE(win->fullscreen());
    pressF11(true);
    EXPECT_TRUE(win->fullscreen()) << "a held key's repeat switched again";
    pressF11(false);
    EXPECT_FALSE(win->fullscreen());
    EXPECT_EQ(feed.down, (std::vector<KeyCode>{KeyCode::F11, KeyCode::F11, KeyCode::F11}));
}

// The window may be resized by the player; the renderer then draws at the new size.
TEST(WindowRenderer, IsResizableAndFollowsANewSize) {
    auto win = SmallWindow("Ostra resize test");
    if (!win) GTEST_SKIP() << "no video driver here";
    SdlInputSource pump;
    KeysDown feed;
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 256 && !window; ++id) {
        SDL_Window* w = SDL_GetWindowFromID(id);
        if (w && std::string(SDL_GetWindowTitle(w)) == "Ostra resize test") window = w;
    }
    ASSERT_NE(window, nullptr);
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE, 0u);
    SDL_SetWindowSize(window, 320, 240);
    pump.Poll(feed);
    EXPECT_EQ(win->width(), 320);
    EXPECT_EQ(win->height(), 240);
}

}  // namespace
