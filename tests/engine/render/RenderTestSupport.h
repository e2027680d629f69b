#pragma once
// A world drawn by the software backend: a camera at the origin showing 4 units of height
// (32 px per unit), and small generated sprites whose quadrants tell which way they face.

#include "support/EngineFixture.h"
#include "support/GoldenImage.h"
#include "support/TestSprites.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderService.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <memory>
#include <vector>

namespace ostra_test {

constexpr uint32_t kBackground = 0xff283040;

/// One colour, 4 x 4 pixels, a quarter unit at 16 px per unit.
inline std::unique_ptr<engine::Sprite> MakeSolidSprite(uint32_t argb) {
    auto tex = std::make_unique<engine::Texture>(4, 4, std::vector<uint32_t>(16, argb));
    tex->smooth = false;
    return std::make_unique<engine::Sprite>(std::move(tex), engine::Rect(0, 0, 4, 4),
                                            engine::Vector2{0.5f, 0.5f}, 16.0f);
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
        if (std::abs(static_cast<int>((a >> s) & 0xff) - static_cast<int>((b >> s) & 0xff)) > tol)
            return false;
    return true;
}

}  // namespace ostra_test
