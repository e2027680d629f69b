#pragma once
// SDL's software renderer drawing into a memory surface: headless screenshots and golden-image
// tests. It needs no display and no video subsystem.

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
