#pragma once
// A world drawn by the software backend: a camera at the origin showing 4 units of height
// (32 px per unit), and small generated sprites whose quadrants tell which way they face.

#include "support/EngineFixture.h"
#include "support/GoldenImage.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <memory>
#include <vector>

namespace ostra_test {

constexpr uint32_t kRed = 0xffe03030, kGreen = 0xff30c040, kBlue = 0xff3050e0, kYellow = 0xfff0d030, kOutline = 0xff202028;
constexpr uint32_t kBackground = 0xff283040;

/// 16 x 16 pixels: red top-left, green top-right, blue bottom-left, yellow bottom-right, in a
/// dark outline; at 16 pixels per unit it is one world unit wide.
inline std::unique_ptr<engine::Sprite> MakeQuadrantSprite(engine::Vector2 pivot = {0.5f, 0.5f}) {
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
    return std::make_unique<engine::Sprite>(std::move(tex), engine::Rect(0, 0, n, n), pivot, 16.0f);
}

/// One colour, 4 x 4 pixels, a quarter unit at 16 px per unit.
inline std::unique_ptr<engine::Sprite> MakeSolidSprite(uint32_t argb) {
    auto tex = std::make_unique<engine::Texture>(4, 4, std::vector<uint32_t>(16, argb));
    tex->smooth = false;
    return std::make_unique<engine::Sprite>(std::move(tex), engine::Rect(0, 0, 4, 4), engine::Vector2{0.5f, 0.5f}, 16.0f);
}

class SoftwareWorld : public EngineFixture {
protected:
    static constexpr float kPixelsPerUnit = 32;
    void MakeWorld(int width, int height) {
        auto r = engine::SoftwareRenderer::Create(width, height);
        ASSERT_NE(r, nullptr);
        sw = r.get();
        engine::RenderService::Current().Attach(std::move(r));
        auto* go = engine::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        camera = go->AddComponent<engine::Camera>();
        camera->orthographicSize = static_cast<float>(height) / kPixelsPerUnit / 2;
        camera->backgroundColor = engine::UnpackColor(kBackground);
    }
    /// The pixel under a world point, 0xAARRGGBB.
    uint32_t At(float wx, float wy) const {
        float sx = wx * kPixelsPerUnit + static_cast<float>(sw->width()) / 2;
        float sy = wy * kPixelsPerUnit + static_cast<float>(sw->height()) / 2;
        return sw->ReadPixel(static_cast<int>(sx), sw->height() - 1 - static_cast<int>(sy));
    }
    engine::SoftwareRenderer* sw = nullptr;
    engine::Camera* camera = nullptr;
};

/// Channels within `tol` of each other.
inline bool Near(uint32_t a, uint32_t b, int tol = 6) {
    for (int s = 0; s < 32; s += 8)
        if (std::abs(static_cast<int>((a >> s) & 0xff) - static_cast<int>((b >> s) & 0xff)) > tol) return false;
    return true;
}

}  // namespace ostra_test
