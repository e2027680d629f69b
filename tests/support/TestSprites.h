#pragma once
// Small generated sprites whose quadrants tell which way they face, shared by the render and UI
// image tests.

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ostra_test {

constexpr uint32_t kRed = 0xffe03030, kGreen = 0xff30c040, kBlue = 0xff3050e0, kYellow = 0xfff0d030,
                   kOutline = 0xff202028;

/// 16 x 16 pixels: red top-left, green top-right, blue bottom-left, yellow bottom-right, in a
/// dark outline; at 16 pixels per unit it is one world unit wide.
inline std::unique_ptr<engine::Sprite> MakeQuadrantSprite(engine::Vector2 pivot = {0.5f, 0.5f},
                                                          float pixelsPerUnit = 16.0f) {
    constexpr int n = 16;
    std::vector<uint32_t> px(n * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            uint32_t c = y < n / 2 ? (x < n / 2 ? kRed : kGreen) : (x < n / 2 ? kBlue : kYellow);
            if (x == 0 || y == 0 || x == n - 1 || y == n - 1) c = kOutline;
            px[static_cast<size_t>(y * n + x)] = c;
        }
    auto tex = std::make_unique<engine::Texture>(n, n, std::move(px));
    tex->smooth = false;
    return std::make_unique<engine::Sprite>(std::move(tex), engine::Rect(0, 0, n, n), pivot, pixelsPerUnit);
}

}  // namespace ostra_test
