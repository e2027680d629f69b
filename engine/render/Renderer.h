#pragma once
// The one drawing interface of the engine, with three backends: an SDL window (play), the SDL
// software renderer into a memory surface (headless screenshots, golden-image tests) and a
// null backend (logic tests, benchmarks).
//
// Screen space throughout: pixels, origin at the bottom-left, y up, angles counter-clockwise
// (the backends convert to their own y-down space). Texture coordinates (uv, source
// rectangles) count from the image's top-left, as image files do. World drawing and the UI
// both come down to the calls below: textured quads with a tint, solid quads, lines, text lines
// and a clip-rectangle stack.

#include "engine/core/Math.h"
#include "engine/render/Rect.h"

#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace engine {

class Font;
class Texture;

enum class BlendMode { Alpha, Additive };

/// One corner of a triangle: screen position, colour (multiplies the texture), texture
/// coordinate in 0..1 from the image's top-left.
struct Vertex {
    Vector2 position;
    Color color;
    Vector2 uv;
};

/// Four screen corners: bottom-left, bottom-right, top-right, top-left of what is drawn. A
/// mirrored or rotated quad is just these corners moved; the texture follows them.
struct Quad {
    Vector2 corners[4];
    /// The corners of an axis-aligned rectangle.
    static Quad FromRect(const Rect& r) {
        return {{{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}}};
    }
    /// The local rectangle `local` mapped through the 2D part of `m` (x, y and translation).
    static Quad Transform(const Rect& local, const Matrix4x3& m);
};

class Renderer {
public:
    Renderer();
    virtual ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Output size in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;

    /// Starts a frame cleared to `clear`; the clip stack is emptied.
    virtual void BeginFrame(Color clear);
    /// Finishes the frame (presents it, or completes the surface).
    virtual void EndFrame() = 0;

    /// Draws indexed triangles, textured when `texture` is not null.
    virtual void DrawGeometry(const Texture* texture, const Vertex* vertices, int vertexCount,
                              const int* indices, int indexCount, BlendMode blend = BlendMode::Alpha) = 0;
    /// Draws the `source` rectangle of a texture (pixels from its top-left) onto `quad`
    /// (source bottom-left onto corner 0), multiplied by `tint`.
    virtual void DrawTexture(const Texture& texture, const Rect& source, const Quad& quad, Color tint,
                             BlendMode blend = BlendMode::Alpha);
    /// Fills a quad with one colour.
    virtual void FillQuad(const Quad& quad, Color color);
    /// Fills an axis-aligned rectangle.
    void FillRect(const Rect& rect, Color color) { FillQuad(Quad::FromRect(rect), color); }
    /// Draws a straight line `width` pixels wide.
    void DrawLine(Vector2 from, Vector2 to, float width, Color color);
    /// Draws one line of text (no wrapping) with its box's top-left at `topLeft`; `scale`
    /// stretches the cached line image. Returns the drawn width in pixels.
    float DrawText(Font& font, std::string_view line, int pixelSize, Vector2 topLeft, Color color,
                   float scale = 1.0f);
    /// Draws one line of text stretched onto `quad` (the line's box).
    void DrawText(Font& font, std::string_view line, int pixelSize, const Quad& quad, Color color);

    /// Restricts drawing to `rect` intersected with the current clip, until PopClipRect.
    void PushClipRect(const Rect& rect);
    void PopClipRect();
    /// The current clip rectangle; the whole output when nothing is pushed.
    Rect clipRect() const;
    bool clipping() const { return !clipStack_.empty(); }

    /// Draw calls issued since BeginFrame (statistics, tests).
    int drawCalls() const { return drawCalls_; }
    /// Unique per backend instance for the life of the process.
    uint32_t id() const { return id_; }

protected:
    /// Sets the backend's clip; null for none.
    virtual void ApplyClip(const Rect* rect) = 0;
    /// The backend's device copy of `texture`, made (or refreshed) on demand; null if it fails.
    void* HandleFor(const Texture& texture);
    virtual void* CreateHandle(const Texture& texture) = 0;
    /// Uploads changed pixels; false to have the handle made anew.
    virtual bool UpdateHandle(void* handle, const Texture& texture) = 0;
    virtual void DestroyHandle(void* handle) = 0;
    /// Drops every device copy this backend made. Derived destructors call it while the
    /// device still exists.
    void ReleaseAllHandles();
    int drawCalls_ = 0;

private:
    friend class Texture;
    // A texture is dying: the backend `rendererId`, if still alive, drops its copy.
    static void ForgetTextureOf(uint32_t rendererId, const Texture* texture, void* handle);
    uint32_t id_;
    std::vector<Rect> clipStack_;
    std::unordered_set<const Texture*> textures_;  // textures holding a handle of ours
};

}  // namespace engine
