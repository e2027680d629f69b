/*
 * Implements what the backends share: the higher-level draws, the clip stack and the bookkeeping
 * of device copies of textures. Textures, quads, lines and text all end in DrawGeometry unless a
 * backend overrides a step on the way. Each device copy is recorded on both sides, as an entry in
 * the texture's `handles_` and as the texture's place in `textures_`, and the two must change
 * together. Entries name their backend by id rather than by pointer, and a list of live backends
 * turns an id back into an object.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

#include <algorithm>

namespace engine {
namespace {
// Live backends by id. Never freed: textures may die during static destruction.
std::vector<Renderer*>& Live() {
    static auto* live = new std::vector<Renderer*>();
    return *live;
}
// Ids start at 1 and go up by one, so an id left on a texture cannot match a later backend built
// at the same address.
uint32_t NextId() {
    static uint32_t next = 1;
    return next++;
}
}  // namespace

// Maps all four corners separately, so rotation, mirroring and shear survive; z is dropped.
Quad Quad::Transform(const Rect& r, const Matrix4x3& m) {
    auto map = [&](float x, float y) {
        Vector3 p = m.MultiplyPoint({x, y, 0});
        return Vector2{p.x, p.y};
    };
    return {{map(r.x, r.y), map(r.xMax(), r.y), map(r.xMax(), r.yMax()), map(r.x, r.yMax())}};
}

Renderer::Renderer() : id_(NextId()) {
    Live().push_back(this);
    clipStack_.reserve(16);
}

Renderer::~Renderer() {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    if (!textures_.empty()) {
        // The derived backend did not release its copies; forget them so no texture calls back.
        Log::Warning("Renderer: backend destroyed without releasing its textures");
        // Only the records are removed here. The derived part is already destroyed, so
        // DestroyHandle can no longer be called.
        for (const Texture* t : textures_) {
            auto& hs = t->handles_;
            hs.erase(std::remove_if(hs.begin(), hs.end(),
                                    [&](const Texture::Handle& h) { return h.renderer == id_; }),
                     hs.end());
        }
    }
}

// An override that clears the output must call this as well, or the draw count and any clip left
// pushed carry over into the new frame.
void Renderer::BeginFrame(Color) {
    drawCalls_ = 0;
    if (!clipStack_.empty()) {
        clipStack_.clear();
        ApplyClip(nullptr);
    }
}

// Finds this backend's entry on the texture, refreshes it when the texture's version has moved on,
// and creates one when there is none.
void* Renderer::HandleFor(const Texture& t) {
    for (size_t i = 0; i < t.handles_.size(); ++i) {
        Texture::Handle& h = t.handles_[i];
        if (h.renderer != id_) continue;
        if (h.version != t.version()) {
            // An update in place is tried first; if it is refused, the old copy is destroyed
            // before a new one is made.
            if (!UpdateHandle(h.handle, t)) {
                DestroyHandle(h.handle);
                h.handle = CreateHandle(t);
            }
            h.version = t.version();
            if (!h.handle) {
                // A failed re-creation removes both records, so the next call starts afresh with
                // CreateHandle.
                t.handles_.erase(t.handles_.begin() + static_cast<std::ptrdiff_t>(i));
                textures_.erase(&t);
                return nullptr;
            }
        }
        return h.handle;
    }
    void* handle = CreateHandle(t);
    // Nothing is recorded on failure, so the next draw tries again.
    if (!handle) return nullptr;
    t.handles_.push_back({id_, handle, t.version()});
    textures_.insert(&t);
    return handle;
}

// Leaves other backends' entries on the same textures alone. A second call finds `textures_` empty
// and does nothing.
void Renderer::ReleaseAllHandles() {
    for (const Texture* t : textures_) {
        auto& hs = t->handles_;
        for (auto it = hs.begin(); it != hs.end();) {
            if (it->renderer == id_) {
                DestroyHandle(it->handle);
                it = hs.erase(it);
            } else {
                ++it;
            }
        }
    }
    textures_.clear();
}

// An id with no live backend is ignored. Erasing from `textures_` keeps that backend from later
// reaching a dead texture.
void Renderer::ForgetTextureOf(uint32_t rendererId, const Texture* texture, void* handle) {
    for (Renderer* r : Live())
        if (r->id_ == rendererId) {
            r->textures_.erase(texture);
            r->DestroyHandle(handle);
            return;
        }
}

void Renderer::DrawTexture(const Texture& texture, const Rect& src, const Quad& q, Color tint,
                           BlendMode blend) {
    // A texture without width or height gets zero coordinates instead of a division by zero.
    float iw = texture.width() > 0 ? 1.0f / static_cast<float>(texture.width()) : 0.0f;
    float ih = texture.height() > 0 ? 1.0f / static_cast<float>(texture.height()) : 0.0f;
    // For a 64-pixel-wide texture, a source from x 16 with width 32 gives u from 0.25 to 0.75. The
    // v values are paired so that corner 0, the bottom-left, receives the source's lower edge.
    float u0 = src.x * iw, u1 = src.xMax() * iw, vTop = src.y * ih, vBottom = src.yMax() * ih;
    Vertex v[4] = {{q.corners[0], tint, {u0, vBottom}},
                   {q.corners[1], tint, {u1, vBottom}},
                   {q.corners[2], tint, {u1, vTop}},
                   {q.corners[3], tint, {u0, vTop}}};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    DrawGeometry(&texture, v, 4, kIndices, 6, blend);
}

void Renderer::FillQuad(const Quad& q, Color color) {
    Vertex v[4] = {{q.corners[0], color, {}},
                   {q.corners[1], color, {}},
                   {q.corners[2], color, {}},
                   {q.corners[3], color, {}}};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    DrawGeometry(nullptr, v, 4, kIndices, 6, BlendMode::Alpha);
}

void Renderer::DrawLine(Vector2 a, Vector2 b, float width, Color color) {
    Vector2 d = (b - a).normalized();
    if (d == Vector2{}) return;
    // Half the width to the left of the direction: from (0, 0) to (10, 0) with width 4, n is (0,
    // 2) and the quad spans y from -2 to 2. A line without length has no direction and is not
    // drawn.
    Vector2 n = Vector2{-d.y, d.x} * (width * 0.5f);
    FillQuad({{a - n, b - n, b + n, a + n}}, color);
}

float Renderer::DrawText(Font& font, std::string_view line, int pixelSize, Vector2 topLeft, Color color,
                         float scale) {
    TextLine l = font.GetLine(line, pixelSize);
    if (!l.texture) return 0;
    float w = static_cast<float>(l.width) * scale, h = static_cast<float>(l.height) * scale;
    DrawTexture(*l.texture, Rect(0, 0, static_cast<float>(l.width), static_cast<float>(l.height)),
                Quad::FromRect(Rect(topLeft.x, topLeft.y - h, w, h)), color);
    return w;
}

void Renderer::DrawText(Font& font, std::string_view line, int pixelSize, const Quad& quad, Color color) {
    TextLine l = font.GetLine(line, pixelSize);
    if (!l.texture) return;
    DrawTexture(*l.texture, Rect(0, 0, static_cast<float>(l.width), static_cast<float>(l.height)), quad,
                color);
}

void Renderer::PushClipRect(const Rect& rect) {
    // Nested clips can only shrink: (0, 0, 100, 100) followed by (50, 50, 100, 100) leaves (50,
    // 50, 50, 50).
    Rect r = clipStack_.empty() ? rect : Rect::Intersect(clipStack_.back(), rect);
    // Matters for the first rectangle, which is taken as given; Intersect already returns no
    // negative sizes.
    if (r.width < 0) r.width = 0;
    if (r.height < 0) r.height = 0;
    clipStack_.push_back(r);
    // The pointer leads into the stack's storage and may dangle after a later push or pop, so
    // ApplyClip must not keep it.
    ApplyClip(&clipStack_.back());
}

void Renderer::PopClipRect() {
    if (clipStack_.empty()) {
        Log::Warning("Renderer: PopClipRect without a matching PushClipRect");
        return;
    }
    clipStack_.pop_back();
    // Restores the enclosing clip, already intersected when it was pushed, or lifts clipping
    // altogether.
    ApplyClip(clipStack_.empty() ? nullptr : &clipStack_.back());
}

Rect Renderer::clipRect() const {
    return clipStack_.empty() ? Rect(0, 0, static_cast<float>(width()), static_cast<float>(height()))
                              : clipStack_.back();
}

}  // namespace engine
