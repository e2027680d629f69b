/*
 * Turns the engine's y-up quads, vertices and float colours into calls on one SDL_Renderer, and
 * engine textures into SDL_Texture handles. Nothing is drawn until Init supplies the renderer; a
 * frame is then BeginFrame, draws, EndFrame. Textured and filled quads take a cheap SDL call when
 * their corners line up with the axes and otherwise fall back to the base Renderer. The height
 * from Init or SetOutputSize anchors each y flip, so it must match the real output.
 */
#include "engine/render/SdlRenderer.h"

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace engine {
namespace {

// Channels are clamped before the narrowing cast, which would otherwise wrap: 1.2 gives 255, and
// 0.5 gives 127.5, rounded to 128.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }
SDL_BlendMode ToSdl(BlendMode b) {
    return b == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// Corner coordinates less than a thousandth of a pixel apart count as lined up, so float error
// from a transform does not push an upright quad onto the slower path.
bool Near(float a, float b) { return std::fabs(a - b) < 1e-3f; }

}  // namespace

SdlRenderer::~SdlRenderer() { Shutdown(); }

void SdlRenderer::Init(SDL_Renderer* renderer, int width, int height) {
    renderer_ = renderer;
    width_ = width;
    height_ = height;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::Shutdown() {
    if (!renderer_) return;
    // Textures go first: SDL_DestroyRenderer frees those still attached to it, and DestroyHandle
    // does nothing once renderer_ is null.
    ReleaseAllHandles();
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
}

void SdlRenderer::SetOutputSize(int width, int height) {
    width_ = width;
    height_ = height;
}

void SdlRenderer::BeginFrame(Color clear) {
    Renderer::BeginFrame(clear);
    if (!renderer_) return;
    // Clip state lives in the SDL renderer across frames, so a clip left by the last frame would
    // cut this one's draws.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::EndFrame() {
    if (renderer_) SDL_RenderFlush(renderer_);
}

void SdlRenderer::ApplyClip(const Rect* r) {
    if (!renderer_) return;
    if (!r) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Whole pixels covering the rectangle, flipped to SDL's top-left origin.
    int x0 = static_cast<int>(std::floor(r->x)), x1 = static_cast<int>(std::ceil(r->xMax()));
    // The top edge comes from yMax: with height 1280, a rectangle from y 100 to 150 becomes rows
    // 1130 to 1180. Floor and ceil widen fractional edges outwards, so partly covered pixels stay
    // visible.
    int y0 = static_cast<int>(std::floor(static_cast<float>(height_) - r->yMax()));
    int y1 = static_cast<int>(std::ceil(static_cast<float>(height_) - r->y));
    SDL_Rect rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (rect.w == 0 || rect.h == 0) {
        // SDL treats an empty clip as "no clip"; an empty clip must hide everything instead.
        rect = {-2, -2, 1, 1};
    }
    SDL_RenderSetClipRect(renderer_, &rect);
}

void* SdlRenderer::CreateHandle(const Texture& t) {
    if (!renderer_ || t.width() <= 0 || t.height() <= 0) return nullptr;
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                         t.width(), t.height());
    if (!tex) {
        Log::Error("Renderer: cannot make a " + std::to_string(t.width()) + "x" + std::to_string(t.height()) +
                   " texture for \"" + t.name() + "\": " + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(tex, nullptr, t.pixels().data(), t.width() * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, t.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return tex;
}

// An SDL texture cannot change size, so one whose size no longer matches is refused; false tells
// the caller that the new pixels were not uploaded.
bool SdlRenderer::UpdateHandle(void* handle, const Texture& t) {
    auto* tex = static_cast<SDL_Texture*>(handle);
    int w = 0, h = 0;
    if (!tex || SDL_QueryTexture(tex, nullptr, nullptr, &w, &h) != 0 || w != t.width() || h != t.height())
        return false;
    return SDL_UpdateTexture(tex, nullptr, t.pixels().data(), t.width() * 4) == 0;
}

void SdlRenderer::DestroyHandle(void* handle) {
    if (handle && renderer_) SDL_DestroyTexture(static_cast<SDL_Texture*>(handle));
}

void SdlRenderer::DrawGeometry(const Texture* texture, const Vertex* v, int n, const int* indices, int ni,
                               BlendMode blend) {
    if (!renderer_ || n <= 0) return;
    SDL_Texture* tex = nullptr;
    if (texture) {
        tex = static_cast<SDL_Texture*>(HandleFor(*texture));
        // With no handle the draw is dropped; passing null on would make SDL fill the shape with
        // plain vertex colours.
        if (!tex) return;
        SDL_SetTextureBlendMode(tex, ToSdl(blend));
        // Modulation sticks to the SDL texture, and DrawTexture may have left its tint there. Here
        // the vertex colours carry the tint, so both are set back to neutral.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend));
    }
    // Raw arrays, reused frame to frame, with y flipped to SDL's top-down space.
    xy_.resize(static_cast<size_t>(n) * 2);
    uv_.resize(static_cast<size_t>(n) * 2);
    rgba_.resize(static_cast<size_t>(n) * 4);
    const float h = static_cast<float>(height_);
    for (int i = 0; i < n; ++i) {
        xy_[2 * i] = v[i].position.x;
        xy_[2 * i + 1] = h - v[i].position.y;
        uv_[2 * i] = v[i].uv.x;
        uv_[2 * i + 1] = v[i].uv.y;
        SDL_Color c = ToSdl(v[i].color);
        rgba_[4 * i] = c.r;
        rgba_[4 * i + 1] = c.g;
        rgba_[4 * i + 2] = c.b;
        rgba_[4 * i + 3] = c.a;
    }
    // Strides are in bytes: 8 for two floats, 4 for four colour bytes.
    SDL_RenderGeometryRaw(renderer_, tex, xy_.data(), 8, reinterpret_cast<const SDL_Color*>(rgba_.data()), 4,
                          uv_.data(), 8, n, indices, ni, static_cast<int>(sizeof(int)));
    ++drawCalls_;
}

void SdlRenderer::DrawTexture(const Texture& texture, const Rect& src, const Quad& q, Color tint,
                              BlendMode blend) {
    if (!renderer_) return;
    // An upright quad's corners run bottom-left, bottom-right, top-right, top-left. One of zero
    // width or height fails the strict comparisons below and goes to the base class.
    const Vector2* c = q.corners;
    // Axis-aligned and upright (not mirrored): SDL's plain copy is exact and much cheaper on the
    // software backend than the triangle path.
    bool upright = Near(c[0].y, c[1].y) && Near(c[2].y, c[3].y) && Near(c[0].x, c[3].x) &&
                   Near(c[1].x, c[2].x) && c[1].x > c[0].x && c[3].y > c[0].y;
    if (!upright) {
        Renderer::DrawTexture(texture, src, q, tint, blend);
        return;
    }
    auto* tex = static_cast<SDL_Texture*>(HandleFor(texture));
    if (!tex) return;
    SDL_Color t = ToSdl(tint);
    SDL_SetTextureBlendMode(tex, ToSdl(blend));
    SDL_SetTextureColorMod(tex, t.r, t.g, t.b);
    SDL_SetTextureAlphaMod(tex, t.a);
    SDL_Rect s{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
               static_cast<int>(std::lround(src.width)), static_cast<int>(std::lround(src.height))};
    // SDL wants the top-left corner, which is corner 3: at height 1280, a quad from y 200 to 264
    // starts at 1016 and is 64 high.
    SDL_FRect d{c[0].x, static_cast<float>(height_) - c[3].y, c[1].x - c[0].x, c[3].y - c[0].y};
    if (wholePixelCopies_) {
        // Rounding both edges keeps neighbours joined: left edge 10.4 and width 10.4 give 10 to
        // 21, and the next copy, starting at 20.8, also begins at 21. Rounding the width alone
        // would give 10 and leave a gap.
        const float x0 = std::round(d.x), y0 = std::round(d.y);
        d = {x0, y0, std::round(d.x + d.w) - x0, std::round(d.y + d.h) - y0};
    }
    SDL_RenderCopyF(renderer_, tex, &s, &d);
    ++drawCalls_;
}

void SdlRenderer::FillQuad(const Quad& q, Color color) {
    if (!renderer_) return;
    const Vector2* c = q.corners;
    // Mirroring does not matter for a flat colour, so there is no direction test here; the min and
    // max below sort the edges instead.
    bool upright =
        Near(c[0].y, c[1].y) && Near(c[2].y, c[3].y) && Near(c[0].x, c[3].x) && Near(c[1].x, c[2].x);
    if (!upright) {
        Renderer::FillQuad(q, color);
        return;
    }
    SDL_Color k = ToSdl(color);
    // DrawGeometry may have left the renderer in additive mode.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
    float x0 = std::min(c[0].x, c[1].x), x1 = std::max(c[0].x, c[1].x);
    float y0 = std::min(c[0].y, c[3].y), y1 = std::max(c[0].y, c[3].y);
    SDL_FRect d{x0, static_cast<float>(height_) - y1, x1 - x0, y1 - y0};
    SDL_RenderFillRectF(renderer_, &d);
    ++drawCalls_;
}

namespace {
// The PNG is encoded into memory first: writing it straight to the file would report success
// when the disk fills up (the last buffered bytes fail at close, which nobody checks) and leave a
// cut-off image where the previous one was.
size_t SDLCALL AppendToString(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    static_cast<std::string*>(rw->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    return count;
}
Sint64 SDLCALL NoSize(SDL_RWops*) { return -1; }
Sint64 SDLCALL NoSeek(SDL_RWops*, Sint64, int) { return -1; }
size_t SDLCALL NoRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
int SDLCALL Release(SDL_RWops* rw) {
    // Frees the stream alone; the string it fills is a local of SavePng.
    SDL_FreeRW(rw);
    return 0;
}
}  // namespace

bool SdlRenderer::SavePng(SDL_Surface* surface, const std::string& path, const char* who) {
    const std::string name(who);
    const std::filesystem::path target(path);
    if (target.has_parent_path() && !FileSystem::IsDirectory(target.parent_path().string())) {
        Log::Error(name + ": cannot write " + path + ": its folder does not exist");
        return false;
    }
    std::string png;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        Log::Error(name + ": cannot write " + path + ": " + SDL_GetError());
        return false;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &png;
    rw->size = NoSize;
    rw->seek = NoSeek;
    rw->read = NoRead;
    rw->write = AppendToString;
    rw->close = Release;
    // The final 1 makes SDL_image close the stream, which runs Release, so rw must not be used or
    // freed afterwards.
    if (IMG_SavePNG_RW(surface, rw, 1) != 0) {
        Log::Error(name + ": cannot encode " + path + ": " + IMG_GetError());
        return false;
    }
    // Atomic like every other file: the old screenshot stays whole when this one cannot be written.
    if (!FileSystem::WriteAllText(path, png)) {
        Log::Error(name + ": cannot write " + path + " (" + std::to_string(png.size()) + " bytes)");
        return false;
    }
    return true;
}

}  // namespace engine
