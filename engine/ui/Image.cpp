#include "engine/ui/Image.h"

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

void Image::Reflect(FieldTable<Image>& t) {
    t.Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise);
}

float Image::preferredWidth() const { return sprite ? sprite->rect().width : 0; }

float Image::preferredHeight() const { return sprite ? sprite->rect().height : 0; }

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(sprite->rect().size());
}

namespace {

// The centre of a radial fill, its first direction and the whole turn it covers, by method
// and origin; clockwise fills turn towards smaller angles (y is up).
void RadialSetup(Image::FillMethod method, int origin, bool clockwise, const Rect& r, Vector2& center,
                 float& start, float& range) {
    origin = ((origin % 4) + 4) % 4;
    switch (method) {
        case Image::FillMethod::Radial90: {
            const Vector2 corners[4] = {
                {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
            // Clockwise from bottom-left starts upwards; each next corner turns a quarter.
            center = corners[origin];
            start = clockwise ? 90.0f - 90.0f * origin : -90.0f * origin;
            range = 90;
            break;
        }
        case Image::FillMethod::Radial180: {
            const Vector2 edges[4] = {{r.center().x, r.yMin()},
                                      {r.xMin(), r.center().y},
                                      {r.center().x, r.yMax()},
                                      {r.xMax(), r.center().y}};
            center = edges[origin];
            start = clockwise ? 180.0f - 90.0f * origin : -90.0f * origin;
            range = 180;
            break;
        }
        default:
            center = r.center();
            start = -90.0f + 90.0f * origin;
            range = 360;
            break;
    }
}

// Where the ray from `c` at `deg` degrees leaves the rectangle.
Vector2 RayToEdge(const Rect& r, Vector2 c, float deg) {
    float dx = std::cos(deg * kDeg2Rad), dy = std::sin(deg * kDeg2Rad);
    constexpr float inf = std::numeric_limits<float>::infinity();
    float tx = dx > 1e-6f ? (r.xMax() - c.x) / dx : dx < -1e-6f ? (r.xMin() - c.x) / dx : inf;
    float ty = dy > 1e-6f ? (r.yMax() - c.y) / dy : dy < -1e-6f ? (r.yMin() - c.y) / dy : inf;
    float t = std::max(0.0f, std::min(tx, ty));
    // Rounding must not leave the rectangle: the software backend drops a textured triangle
    // whose texture coordinates stray outside the image even by a hair.
    return {std::clamp(c.x + dx * t, r.xMin(), r.xMax()), std::clamp(c.y + dy * t, r.yMin(), r.yMax())};
}

}  // namespace

template <class QuadFn>
void Image::DrawSliced(const Rect& r, const Rect& src, QuadFn& quad) const {
    const Sprite::Border& b = sprite->border();
    // Margins in the rectangle: the border's own size, shrunk in proportion on an axis where
    // the rectangle is narrower than both margins together.
    float left = b.left, right = b.right, bottom = b.bottom, top = b.top;
    if (left + right > r.width && left + right > 0) {
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    // Columns and rows in the rectangle (y up) and in the source (y down from the image's top).
    const float xs[4] = {r.x, r.x + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.y, r.y + bottom, r.yMax() - top, r.yMax()};
    const float us[4] = {src.x, src.x + b.left, src.xMax() - b.right, src.xMax()};
    const float vs[4] = {src.yMax(), src.yMax() - b.bottom, src.y + b.top, src.y};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            Rect local{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            Rect source{us[col], vs[row + 1], us[col + 1] - us[col], vs[row] - vs[row + 1]};
            if (source.width <= 0 || source.height <= 0) continue;
            quad(local, source);
        }
}

void Image::Draw(UiDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Color c = drawColor();
    c.a *= ctx.alpha;
    if (c.a <= 0) return;
    Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0) return;
    const Matrix4x3& m = transform()->localToWorldMatrix();
    Texture* tex = sprite ? sprite->texture() : nullptr;
    Rect src = sprite ? sprite->rect() : Rect{};

    if (sprite && preserveAspect && src.width > 0 && src.height > 0) {
        float aspect = src.width / src.height;
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
        } else {
            float h = r.width / aspect;
            r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
        }
    }

    auto quad = [&](const Rect& local, const Rect& source) {
        if (local.width <= 0 || local.height <= 0) return;
        Quad q = Quad::Transform(local, m);
        if (tex)
            ctx.renderer.DrawTexture(*tex, source, q, c);
        else
            ctx.renderer.FillQuad(q, c);
    };

    if (type == Type::Sliced && sprite && !sprite->border().IsZero()) {
        DrawSliced(r, src, quad);
        return;
    }
    if (type != Type::Filled) {
        quad(r, src);
        return;
    }
    float f = Mathf::Clamp01(fillAmount);
    if (f <= 0) return;
    if (fillMethod == FillMethod::Horizontal) {
        bool fromRight = fillOrigin == static_cast<int>(OriginHorizontal::Right);
        Rect local{fromRight ? r.x + r.width * (1 - f) : r.x, r.y, r.width * f, r.height};
        Rect source{fromRight ? src.x + src.width * (1 - f) : src.x, src.y, src.width * f, src.height};
        quad(local, source);
        return;
    }
    if (fillMethod == FillMethod::Vertical) {
        bool fromTop = fillOrigin == static_cast<int>(OriginVertical::Top);
        Rect local{r.x, fromTop ? r.y + r.height * (1 - f) : r.y, r.width, r.height * f};
        // Source rectangles count from the image's top, so the bottom part starts lower down.
        Rect source{src.x, fromTop ? src.y : src.y + src.height * (1 - f), src.width, src.height * f};
        quad(local, source);
        return;
    }
    if (f >= 1) {
        quad(r, src);
        return;
    }

    Vector2 center;
    float start = 0, range = 360;
    RadialSetup(fillMethod, fillOrigin, fillClockwise, r, center, start, range);
    float sweep = range * f;
    float dir = fillClockwise ? -1.0f : 1.0f;
    // The filled part is a fan from the centre; its edge runs along the rectangle, so every
    // corner the sweep passes becomes a fan point and each triangle has one straight edge.
    fan_.clear();
    fan_.push_back({0, RayToEdge(r, center, start)});
    const Vector2 corners[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    for (const Vector2& k : corners) {
        Vector2 d = k - center;
        if (d.sqrMagnitude() < 1e-6f) continue;
        float a = Mathf::Atan2Deg(d.y, d.x);
        float offset = Mathf::Repeat360((a - start) * dir);
        if (offset > 1e-3f && offset < sweep - 1e-3f) fan_.push_back({offset, k});
    }
    fan_.push_back({sweep, RayToEdge(r, center, start + dir * sweep)});
    std::sort(fan_.begin() + 1, fan_.end() - 1,
              [](const FanPoint& a, const FanPoint& b) { return a.offset < b.offset; });

    float tw = tex ? static_cast<float>(tex->width()) : 1, th = tex ? static_cast<float>(tex->height()) : 1;
    auto vertex = [&](Vector2 p) {
        Vertex v;
        Vector3 w = m.MultiplyPoint({p.x, p.y, 0});
        v.position = {w.x, w.y};
        v.color = c;
        float u = Mathf::Clamp01((p.x - r.x) / r.width), t = Mathf::Clamp01((p.y - r.y) / r.height);
        v.uv = {(src.x + u * src.width) / tw, (src.y + (1 - t) * src.height) / th};
        return v;
    };
    vertices_.clear();
    indices_.clear();
    vertices_.push_back(vertex(center));
    for (const FanPoint& p : fan_) vertices_.push_back(vertex(p.point));
    for (int i = 1; i + 1 < static_cast<int>(vertices_.size()); ++i) {
        indices_.push_back(0);
        indices_.push_back(i);
        indices_.push_back(i + 1);
    }
    ctx.renderer.DrawGeometry(tex, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                              static_cast<int>(indices_.size()));
}

}  // namespace engine
