#pragma once
// SDL's software renderer drawing into a memory surface: headless screenshots and golden-image
// tests. It needs no display and no video subsystem.
//
// Textured quads (sprites, text lines, UI images) are drawn by our own span filler straight
// into the surface, in order with SDL's queued work: SDL's software paths for turned or
// mirrored images are several times slower and allocate on every call. Sampling is nearest
// texel, which is exact at the art's 1:1 reference scale.

#include "engine/render/SdlRenderer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace engine {

class SoftwareRenderer final : public SdlRenderer {
public:
    ~SoftwareRenderer() override;

    /// A backend drawing into a new `width` x `height` surface; null (logged) on failure.
    static std::unique_ptr<SoftwareRenderer> Create(int width, int height);

    void DrawTexture(const Texture& texture, const Rect& source, const Quad& quad, Color tint,
                     BlendMode blend = BlendMode::Alpha) override;

    /// Writes the last frame as a PNG; false (logged) when it cannot be written.
    bool SaveScreenshot(const std::string& path) const;
    /// The pixel at (x, y) from the top-left, 0xAARRGGBB.
    uint32_t ReadPixel(int x, int y) const;
    /// Every pixel, rows from the top, 0xAARRGGBB.
    std::vector<uint32_t> ReadPixels() const;

private:
    SoftwareRenderer() = default;
    SDL_Surface* surface_ = nullptr;
};

}  // namespace engine
