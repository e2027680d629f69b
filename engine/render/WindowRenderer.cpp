/*
 * Opens an SDL window, makes a renderer for it and presents the frames drawn there. Create builds
 * everything in order and gives up with null at the first step it cannot do without, leaving the
 * destructor to undo what was done. Window events arrive through a listener and change the
 * fullscreen state or the output size. When asked, EndFrame reads each frame back before
 * presenting it, and SaveLastFrame writes that copy as a PNG.
 */
#include "engine/render/WindowRenderer.h"

#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/input/SdlEvents.h"
#include "engine/render/Screen.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

void WindowRenderer::FitToDisplay(int wantedWidth, int wantedHeight, int displayWidth, int displayHeight,
                                  int& width, int& height) {
    width = wantedWidth > 0 ? wantedWidth : Screen::kReferenceWidth;
    height = wantedHeight > 0 ? wantedHeight : Screen::kReferenceHeight;
    if (displayWidth <= 0 || displayHeight <= 0) return;
    // The 1.0 keeps a small window from being enlarged. For 720 x 1280 on 1000 x 640 the ratios
    // are about 1.39 and 0.5, so the window becomes 360 x 640.
    double scale = std::min(
        {1.0, static_cast<double>(displayWidth) / width, static_cast<double>(displayHeight) / height});
    width = std::max(1, static_cast<int>(std::floor(width * scale)));
    height = std::max(1, static_cast<int>(std::floor(height * scale)));
}

bool WindowRenderer::DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!w || !*w)) return false;
    // Starts the video driver only as a probe; SDL counts its subsystem starts, so the quit below
    // undoes just this one.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

std::unique_ptr<WindowRenderer> WindowRenderer::Create(const std::string& title) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Warning(std::string("WindowRenderer: no display: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<WindowRenderer> out(new WindowRenderer());
    // Set before anything else can fail, so the destructor quits the subsystem on each early
    // return below.
    out->videoInit_ = true;
    out->wholePixelCopies_ = true;

    SDL_Rect usable{0, 0, 0, 0};
    // Zero bounds make FitToDisplay keep the configured size.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
    // Leave room for the window's frame and title bar.
    int w = 0, h = 0;
    FitToDisplay(Config::GetInt("window.width", Screen::kReferenceWidth),
                 Config::GetInt("window.height", Screen::kReferenceHeight), usable.w * 95 / 100,
                 usable.h * 92 / 100, w, h);
    out->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                    SDL_WINDOW_RESIZABLE);
    if (!out->window_) {
        Log::Warning(std::string("WindowRenderer: cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r =
        SDL_CreateRenderer(out->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) {
        Log::Info(std::string("WindowRenderer: no accelerated renderer (") + SDL_GetError() +
                  "); drawing in software");
        r = SDL_CreateRenderer(out->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        Log::Warning(std::string("WindowRenderer: cannot make a renderer: ") + SDL_GetError());
        return nullptr;
    }
    int ow = w, oh = h;
    SDL_GetRendererOutputSize(r, &ow, &oh);
    out->Init(r, ow, oh);
    // The listener holds a bare pointer, so it must be removed before the object goes; the
    // destructor does that first.
    WindowRenderer* self = out.get();
    out->listener_ = SdlInputSource::AddWindowListener([self](const void* e) { self->OnWindowEvent(e); });
    return out;
}

// Takes things down in the reverse order of Create: listener, renderer, window, video. The checks
// matter because Create also drops half-built objects here.
WindowRenderer::~WindowRenderer() {
    if (listener_) SdlInputSource::RemoveWindowListener(listener_);
    Shutdown();
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowRenderer::EndFrame() {
    if (!sdlRenderer()) return;
    if (keepLastFrame_) {
        // Read before presenting: the back buffer's content is undefined afterwards.
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(sdlRenderer(), &w, &h) == 0 && w > 0 && h > 0) {
            lastFrame_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
            if (SDL_RenderReadPixels(sdlRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, lastFrame_.data(),
                                     w * 4) == 0) {
                lastWidth_ = w;
                lastHeight_ = h;
            } else {
                // The buffer may have been resized or partly written, so a zero size marks it as
                // unusable for SaveLastFrame.
                lastWidth_ = lastHeight_ = 0;
            }
        }
    }
    SDL_RenderPresent(sdlRenderer());
}

bool WindowRenderer::SaveLastFrame(const std::string& path) const {
    if (lastWidth_ <= 0 || lastHeight_ <= 0) {
        Log::Error("WindowRenderer: no frame was kept to write to " + path);
        return false;
    }
    // SDL wants a mutable pointer, yet the surface only borrows lastFrame_; freeing it leaves the
    // pixels in place.
    void* pixels = const_cast<uint32_t*>(lastFrame_.data());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, lastWidth_, lastHeight_, 32,
                                                              lastWidth_ * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Error("WindowRenderer: cannot write " + path + ": " + SDL_GetError());
        return false;
    }
    const bool ok = SavePng(surface, path, "WindowRenderer");
    SDL_FreeSurface(surface);
    return ok;
}

void WindowRenderer::SetFullscreen(bool on) {
    if (!window_ || on == fullscreen_) return;
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("WindowRenderer: cannot change fullscreen: ") + SDL_GetError());
        return;
    }
    // Changed only once SDL has agreed, so a failed switch can be tried again.
    fullscreen_ = on;
}

void WindowRenderer::OnWindowEvent(const void* event) {
    const auto* e = static_cast<const SDL_Event*>(event);
    if (e->type == SDL_KEYDOWN && e->key.keysym.sym == SDLK_F11) {
        SetFullscreen(!fullscreen_);
    } else if (e->type == SDL_WINDOWEVENT && e->window.windowID == SDL_GetWindowID(window_) &&
               (e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e->window.event == SDL_WINDOWEVENT_RESIZED)) {
        // The size is asked of the renderer in pixels instead of taken from the event; an empty
        // one is ignored.
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(sdlRenderer(), &w, &h) == 0 && w > 0 && h > 0) SetOutputSize(w, h);
    }
}

}  // namespace engine
