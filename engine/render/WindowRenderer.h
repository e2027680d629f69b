#pragma once
// The play backend: a resizable SDL window with a vsynced renderer (accelerated where there
// is one, software otherwise). The size comes from the settings window.width and
// window.height (default 720 x 1280), scaled down to fit the display; F11 toggles fullscreen.
// Window events reach it through the input layer's SDL event pump.

#include "engine/render/SdlRenderer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;

namespace engine {

class WindowRenderer final : public SdlRenderer {
public:
    ~WindowRenderer() override;

    /// True when a window could be opened: a display is named and the video driver starts.
    static bool DisplayAvailable();
    /// Opens the window; null (logged) when there is no display or SDL cannot make one.
    static std::unique_ptr<WindowRenderer> Create(const std::string& title);
    /// The window's size for the given settings and display: the setting scaled down, keeping
    /// its aspect, to fit `displayWidth` x `displayHeight` (ignored when not positive).
    static void FitToDisplay(int wantedWidth, int wantedHeight, int displayWidth, int displayHeight,
                             int& width, int& height);

    void EndFrame() override;
    /// Keeps a copy of every frame as it is presented (a read-back per frame, so only when
    /// asked), for SaveLastFrame.
    void KeepLastFrame(bool on) { keepLastFrame_ = on; }
    /// Writes the last kept frame as a PNG; false (logged) when none was kept or it cannot be
    /// written.
    bool SaveLastFrame(const std::string& path) const;
    bool fullscreen() const { return fullscreen_; }
    /// Switches between a window and desktop fullscreen.
    void SetFullscreen(bool on);

private:
    WindowRenderer() = default;
    void OnWindowEvent(const void* event);
    SDL_Window* window_ = nullptr;
    int listener_ = 0;
    bool fullscreen_ = false;
    bool videoInit_ = false;
    bool keepLastFrame_ = false;
    std::vector<uint32_t> lastFrame_;
    int lastWidth_ = 0;
    int lastHeight_ = 0;
};

}  // namespace engine
