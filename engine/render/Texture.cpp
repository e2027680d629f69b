/*
 * Holds decoded images as packed 32-bit pixels and converts between those and Color. LoadFile
 * turns an image file into a Texture through SDL, and the Resources::Load specialisation finds one
 * by path, also behind a whole-image sprite. Backends keep device copies of their own, so
 * replacing the pixels raises the version and the destructor tells those backends to let go.
 */
#include "engine/render/Texture.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {
// Clamps before scaling, so a value above 1 cannot spill into the neighbouring channel; 0.5 gives
// 127.5 and rounds to 128.
uint32_t Channel(float v) { return static_cast<uint32_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }
}  // namespace

uint32_t PackColor(Color c) {
    return Channel(c.a) << 24 | Channel(c.r) << 16 | Channel(c.g) << 8 | Channel(c.b);
}

Color UnpackColor(uint32_t p) {
    constexpr float k = 1.0f / 255.0f;
    return {static_cast<float>((p >> 16) & 0xff) * k, static_cast<float>((p >> 8) & 0xff) * k,
            static_cast<float>(p & 0xff) * k, static_cast<float>(p >> 24) * k};
}

Texture::Texture(int width, int height, std::vector<uint32_t> pixels)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(std::move(pixels)) {
    // A short buffer would let a backend read past its end; pad it with clear pixels.
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
}

Texture::~Texture() {
    // Tell every backend still alive that drew this texture to drop its device copy.
    auto handles = std::move(handles_);
    // Walks a list moved out of handles_, so nothing the calls do to that member can upset the
    // loop.
    for (const Handle& h : handles) Renderer::ForgetTextureOf(h.renderer, this, h.handle);
}

void Texture::SetPixels(int width, int height, std::vector<uint32_t> pixels) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    pixels_ = std::move(pixels);
    // Padded or cut to the new size, as in the constructor, so GetPixel's index stays inside the
    // buffer.
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    ++version_;
}

Color Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    return UnpackColor(
        pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)]);
}

std::unique_ptr<Texture> Texture::LoadFile(const std::string& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        Log::Error("Texture: cannot decode " + file + ": " + IMG_GetError());
        return nullptr;
    }
    // ARGB8888 is SDL's name for the 0xAARRGGBB layout held here, whatever the file's own format.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) {
        Log::Error("Texture: cannot convert " + file + ": " + SDL_GetError());
        return nullptr;
    }
    std::vector<uint32_t> pixels(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
    SDL_LockSurface(argb);
    // Copied row by row because a surface's pitch may be wider than its w * 4 bytes of pixels.
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * static_cast<size_t>(argb->w)],
                    static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch,
                    static_cast<size_t>(argb->w) * 4);
    SDL_UnlockSurface(argb);
    auto tex = std::make_unique<Texture>(argb->w, argb->h, std::move(pixels));
    SDL_FreeSurface(argb);
    return tex;
}

Texture* Texture::Find(const std::string& path) { return Resources::Load<Texture>(path); }

template <>
Texture* Resources::Load<Texture>(const std::string& path) {
    Texture* found = nullptr;
    ForEachCandidate(path, [&](Object* o) {
        if ((found = dynamic_cast<Texture*>(o))) return true;
        // A plain image loads as a whole-image sprite; its texture is the image.
        if (auto* s = dynamic_cast<Sprite*>(o);
            s && s->texture() && s->rect().width == static_cast<float>(s->texture()->width()) &&
            s->rect().height == static_cast<float>(s->texture()->height()))
            found = s->texture();
        // A sprite covering only part of its texture leaves found null, and the search goes on.
        return found != nullptr;
    });
    return found;
}

}  // namespace engine
