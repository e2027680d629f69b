#include "engine/render/SoftwareRenderer.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

std::unique_ptr<SoftwareRenderer> SoftwareRenderer::Create(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("SoftwareRenderer: bad size " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Error(std::string("SoftwareRenderer: cannot make a surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        Log::Error(std::string("SoftwareRenderer: cannot make a renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    std::unique_ptr<SoftwareRenderer> out(new SoftwareRenderer());
    out->surface_ = surface;
    out->Init(r, width, height);
    return out;
}

SoftwareRenderer::~SoftwareRenderer() {
    Shutdown();
    if (surface_) SDL_FreeSurface(surface_);
}

uint32_t SoftwareRenderer::ReadPixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    if (sdlRenderer()) SDL_RenderFlush(sdlRenderer());
    return static_cast<const uint32_t*>(surface_->pixels)[y * (surface_->pitch / 4) + x];
}

std::vector<uint32_t> SoftwareRenderer::ReadPixels() const {
    std::vector<uint32_t> out;
    if (!surface_) return out;
    if (sdlRenderer()) SDL_RenderFlush(sdlRenderer());
    out.resize(static_cast<size_t>(surface_->w) * static_cast<size_t>(surface_->h));
    for (int y = 0; y < surface_->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch);
        std::copy(row, row + surface_->w, out.begin() + static_cast<std::ptrdiff_t>(y) * surface_->w);
    }
    return out;
}

bool SoftwareRenderer::SaveScreenshot(const std::string& path) const {
    if (!surface_) return false;
    if (sdlRenderer()) SDL_RenderFlush(sdlRenderer());
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        Log::Error("SoftwareRenderer: cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
