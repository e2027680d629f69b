#include "engine/render/TextMesh.h"

#include "engine/core/Transform.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void TextMesh::Reflect(FieldTable<TextMesh>& t) {
    t.Field("text", &TextMesh::text)
        .Field("color", &TextMesh::color)
        .Field("size", &TextMesh::size)
        .Field("font", &TextMesh::font);
}

void TextMesh::Render(Renderer& renderer, const CameraView& view) {
    if (text.empty() || color.a <= 0 || size <= 0) return;
    Font* f = font ? font : Font::Default();
    if (!f) return;
    // The line images are made at the size the camera's zoom asks for; the transform's own
    // scale only stretches them, so a scale tween does not make a new image every frame.
    const float em = size / 10.0f;
    const int px = std::clamp(static_cast<int>(std::lround(em * view.pixelsPerUnit)), Font::kMinPixelSize,
                              Font::kMaxPixelSize);
    const float unit = em / static_cast<float>(px);  // object units per line-image pixel
    f->Wrap(text, px, 0, lines_);
    const float lineHeight = static_cast<float>(f->LineHeight(px));
    const float boxHeight = f->Measure({}, px).y;
    const float total = lineHeight * static_cast<float>(lines_.size() - 1) + boxHeight;
    const Matrix4x3& m = transform()->localToWorldMatrix();
    float top = total * 0.5f;
    for (std::string_view line : lines_) {
        TextLine l = f->GetLine(line, px);
        if (l.texture) {
            float w = static_cast<float>(l.width), h = static_cast<float>(l.height);
            Rect local(-w * 0.5f * unit, (top - h) * unit, w * unit, h * unit);
            Quad q = LocalToScreen(local, m, view);
            if (!OffScreen(q, view)) renderer.DrawTexture(*l.texture, Rect(0, 0, w, h), q, color);
        }
        top -= lineHeight;
    }
}

}  // namespace engine
