#pragma once
// World-space text centred on its object's position (lines centred on each other), drawn
// through the camera and turned and mirrored with its transform. `size` is the font size in
// tenths of a world unit: 10 makes an em one unit (64 px at the reference zoom) tall.

#include "engine/render/WorldRenderer.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font;

class TextMesh : public WorldRenderer {
    OSTRA_COMPONENT(TextMesh, WorldRenderer)
public:
    static void Reflect(FieldTable<TextMesh>& t);

    std::string text;
    Color color = Color::white();
    float size = 10;
    /// Null uses the default font.
    Font* font = nullptr;

    void Render(Renderer& renderer, const CameraView& view) override;

private:
    std::vector<std::string_view> lines_;
};

}  // namespace engine
