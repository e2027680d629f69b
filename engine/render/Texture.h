#pragma once
// Decoded pixels that renderer backends draw from. A texture holds its pixels in memory and
// each backend makes its own device copy the first time it draws it, so assets load (and tests
// run) without any renderer, and one texture can serve a window and a screenshot at once.

#include "engine/core/Reflection.h"
#include "engine/resources/Resources.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Renderer;

class Texture : public Asset {
public:
    /// A texture of `width` x `height` pixels, 0xAARRGGBB each (straight alpha), rows from the top.
    Texture(int width, int height, std::vector<uint32_t> pixels);
    ~Texture() override;

    /// Decodes an image file (PNG); null, with a logged error naming the file, when it cannot.
    static std::unique_ptr<Texture> LoadFile(const std::string& file);
    /// The texture at a resource path, a plain image file's included (Resources::Load<Texture>).
    static Texture* Find(const std::string& path);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint32_t>& pixels() const { return pixels_; }
    /// The pixel at (x, y) from the top-left; clear when outside.
    Color GetPixel(int x, int y) const;
    /// Replaces the pixels (same or new size); backends upload them again on their next draw.
    void SetPixels(int width, int height, std::vector<uint32_t> pixels);
    /// Changes on every SetPixels.
    uint32_t version() const { return version_; }

    /// Smooth (bilinear) sampling where the backend offers it; false keeps pixel art sharp.
    bool smooth = true;

private:
    friend class Renderer;
    struct Handle {
        uint32_t renderer;
        void* handle;
        uint32_t version;
    };
    int width_;
    int height_;
    std::vector<uint32_t> pixels_;
    uint32_t version_ = 1;
    mutable std::vector<Handle> handles_;  // one per backend that has drawn it
};

/// A plain image file is a whole-image Sprite asset; this also answers it as a Texture.
template <>
Texture* Resources::Load<Texture>(const std::string& path);

/// Packs a colour into 0xAARRGGBB, rounding each channel.
uint32_t PackColor(Color c);
/// Unpacks 0xAARRGGBB.
Color UnpackColor(uint32_t argb);

}  // namespace engine
