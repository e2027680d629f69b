/*
 * Draws into a memory surface in two ways that must stay in step: fills and geometry go through
 * SDL's software renderer, which batches, while DrawTexture writes pixels itself. DrawTexture and
 * the reading methods therefore flush SDL first. A textured quad is inverted into source
 * coordinates, each row is cut to the columns whose centres lie inside, and FillSpan steps through
 * the texels and blends them. The surface must outlive the SDL renderer made on it.
 */
#include "engine/render/SoftwareRenderer.h"

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

namespace engine {

std::unique_ptr<SoftwareRenderer> SoftwareRenderer::Create(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Error("SoftwareRenderer: bad size " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Error(std::string("SoftwareRenderer: cannot make a surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        Log::Error(std::string("SoftwareRenderer: cannot make a renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    // The constructor is private, so make_unique cannot call it. From here the destructor owns
    // both the surface and the renderer.
    std::unique_ptr<SoftwareRenderer> out(new SoftwareRenderer());
    out->surface_ = surface;
    out->Init(r, width, height);
    return out;
}

SoftwareRenderer::~SoftwareRenderer() {
    // The renderer draws into the surface, so it goes first; the base destructor then calls
    // Shutdown again and finds nothing to do.
    Shutdown();
    if (surface_) SDL_FreeSurface(surface_);
}

namespace {

// x * y / 255, rounded, for bytes.
inline uint32_t Mul255(uint32_t x, uint32_t y) {
    // Rounds correctly for bytes without a division: 128 * 128 + 128 is 16512, then (16512 + 64)
    // >> 8 is 64, and 255 * 255 comes out as 255.
    uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

inline uint32_t Byte(float v) { return static_cast<uint32_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

// Source-over ("alpha") or additive blending of one straight-alpha pixel onto another.
inline uint32_t Blend(uint32_t d, uint32_t s, bool additive) {
    const uint32_t sa = s >> 24;
    // Additive keeps the destination's alpha and caps each channel at 255, so a sum cannot carry
    // into the channel above.
    if (additive) {
        auto ch = [&](int shift) {
            return std::min<uint32_t>(255, ((d >> shift) & 0xff) + Mul255((s >> shift) & 0xff, sa)) << shift;
        };
        return (d & 0xff000000u) | ch(16) | ch(8) | ch(0);
    }
    if (sa == 255) return s;
    // The two weights add up to 255, so a channel sum stays within a byte: 200 at alpha 128 over
    // 100 gives 100 + 50 = 150.
    const uint32_t ia = 255 - sa;
    auto ch = [&](int shift) {
        return (Mul255((s >> shift) & 0xff, sa) + Mul255((d >> shift) & 0xff, ia)) << shift;
    };
    const uint32_t da = sa + Mul255(d >> 24, ia);
    return da << 24 | ch(16) | ch(8) | ch(0);
}

// Input for one row. out points at column 0 of that row, col1 is exclusive, and the sx and sy
// limits are inclusive; u and v belong to the centre of col0.
struct Span {
    uint32_t* out;
    int col0, col1;
    const uint32_t* tex;
    int tw, sx0, sx1, sy0, sy1;
    int32_t u, v, du, dv;  // 16.16
    uint32_t tr, tg, tb, ta;
};

// One row of a textured quad; the tint and the blend are fixed per call, so each mix gets its
// own loop.
template <bool Modulate, bool Additive>
void FillSpan(const Span& span) {
    // Locals, not the struct's fields: the stores below could alias them and force reloads.
    uint32_t* const out = span.out;
    const uint32_t* const tex = span.tex;
    const size_t tw = static_cast<size_t>(span.tw);
    const int sx0 = span.sx0, sx1 = span.sx1, sy0 = span.sy0, sy1 = span.sy1, end = span.col1;
    const int32_t du = span.du, dv = span.dv;
    const uint32_t tr = span.tr, tg = span.tg, tb = span.tb, ta = span.ta;
    int32_t u = span.u, v = span.v;
    for (int col = span.col0; col < end; ++col, u += du, v += dv) {
        // The clamp keeps a rounding error at the quad's edge from picking a texel of the
        // neighbouring atlas frame.
        const int tx = std::clamp(u >> 16, sx0, sx1);
        const int ty = std::clamp(v >> 16, sy0, sy1);
        uint32_t p = tex[static_cast<size_t>(ty) * tw + static_cast<size_t>(tx)];
        if constexpr (Modulate)
            p = Mul255(p >> 24, ta) << 24 | Mul255((p >> 16) & 0xff, tr) << 16 |
                Mul255((p >> 8) & 0xff, tg) << 8 | Mul255(p & 0xff, tb);
        const uint32_t a = p >> 24;
        if (a == 0) continue;
        // An opaque texel is stored without reading the destination: the store does not wait
        // for memory, the read would.
        if (!Additive && a == 255)
            out[col] = p;
        else
            out[col] = Blend(out[col], p, Additive);
    }
}

}  // namespace

void SoftwareRenderer::DrawTexture(const Texture& texture, const Rect& src, const Quad& q, Color tint,
                                   BlendMode blend) {
    if (!surface_ || texture.width() <= 0 || texture.height() <= 0 || src.width <= 0 || src.height <= 0)
        return;
    // Keep the order with what SDL still has queued (fills, lines, particles).
    if (sdlRenderer()) SDL_RenderFlush(sdlRenderer());
    ++drawCalls_;
    const uint32_t tr = Byte(tint.r), tg = Byte(tint.g), tb = Byte(tint.b), ta = Byte(tint.a);
    if (ta == 0) return;
    const bool modulate = tr != 255 || tg != 255 || tb != 255 || ta != 255;
    const bool additive = blend == BlendMode::Additive;

    // Work in surface space (y down). A point p of the quad is c0 + a * e1 + b * e2 with
    // (a, b) in [0, 1): a runs along the source's width, b up its height.
    const float H = static_cast<float>(surface_->h);
    const Vector2 c0{q.corners[0].x, H - q.corners[0].y};
    const Vector2 e1 = Vector2{q.corners[1].x, H - q.corners[1].y} - c0;
    const Vector2 e2 = Vector2{q.corners[3].x, H - q.corners[3].y} - c0;
    // det is the signed area of the parallelogram; near zero the quad has collapsed to a line and
    // has no inverse. Corner 2 is never read: it is taken to be c0 + e1 + e2.
    const float det = e1.x * e2.y - e1.y * e2.x;
    if (std::fabs(det) < 1e-6f) return;
    // For an upright quad 64 wide and 32 high, e1 is (64, 0), e2 is (0, -32) and det is -2048, so
    // ax is 1/64 and by is -1/32: 8 pixels above c0, dy is -8 and b is 0.25.
    const float ax = e2.y / det, ay = -e2.x / det;  // a = ax * dx + ay * dy
    const float bx = -e1.y / det, by = e1.x / det;  // b = bx * dx + by * dy

    // Rows and columns to visit: the quad's bounds within the clip rectangle.
    float minX = c0.x, maxX = c0.x, minY = c0.y, maxY = c0.y;
    for (Vector2 p : {c0 + e1, c0 + e2, c0 + e1 + e2}) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const Rect clip = clipRect();
    const float clipX0 = std::max(0.0f, clip.x),
                clipX1 = std::min(static_cast<float>(surface_->w), clip.xMax());
    const float clipY0 = std::max(0.0f, H - clip.yMax()), clipY1 = std::min(H, H - clip.y);
    // A pixel belongs to the quad when its centre does, hence ceil(edge - 0.5). Edges 10.4 and
    // 20.6 give rows 10 to 20, and a quad starting at 20.6 begins at row 21, so abutting quads
    // neither overlap nor leave a gap.
    const int row0 = std::max(static_cast<int>(std::ceil(std::max(minY, clipY0) - 0.5f)), 0);
    const int row1 = std::min(static_cast<int>(std::ceil(std::min(maxY, clipY1) - 0.5f)), surface_->h);
    const int colClip0 = std::max(static_cast<int>(std::ceil(clipX0 - 0.5f)), 0);
    const int colClip1 = std::min(static_cast<int>(std::ceil(clipX1 - 0.5f)), surface_->w);

    const int tw = texture.width();
    const uint32_t* tex = texture.pixels().data();
    const int sx0 = std::clamp(static_cast<int>(std::floor(src.x)), 0, tw - 1);
    // The last texel is inclusive: x 64 with width 32 gives 64 to 95. Bounding it below by sx0
    // keeps the range valid for the clamp in FillSpan.
    const int sx1 = std::clamp(static_cast<int>(std::ceil(src.xMax())) - 1, sx0, tw - 1);
    const int sy0 = std::clamp(static_cast<int>(std::floor(src.y)), 0, texture.height() - 1);
    const int sy1 = std::clamp(static_cast<int>(std::ceil(src.yMax())) - 1, sy0, texture.height() - 1);

    auto* base = static_cast<uint8_t*>(surface_->pixels);
    for (int row = row0; row < row1; ++row) {
        const float dy = static_cast<float>(row) + 0.5f - c0.y;
        // a and b along this row are A + ax * x and B + bx * x (x a pixel centre minus c0.x).
        const float A = ay * dy, B = by * dy;
        // lo and hi are offsets from c0.x. They start at the clip, and limit only narrows them.
        float lo = static_cast<float>(colClip0) + 0.5f - c0.x,
              hi = static_cast<float>(colClip1) + 0.5f - c0.x;
        auto limit = [&](float k, float start) {
            // Keep 0 <= start + k * x < 1.
            if (std::fabs(k) < 1e-12f) {
                if (start < 0 || start >= 1) hi = lo;
                return;
            }
            // These are the offsets where the coordinate reaches 0 and 1; a negative k reverses
            // them, hence the swap.
            float x0 = (0 - start) / k, x1 = (1 - start) / k;
            if (x0 > x1) std::swap(x0, x1);
            lo = std::max(lo, x0);
            hi = std::min(hi, x1);
        };
        limit(ax, A);
        limit(bx, B);
        if (hi <= lo) continue;
        // Clamped to the clip again, since float rounding could put a column just outside it and
        // write past the row.
        const int col0 = std::max(colClip0, static_cast<int>(std::ceil(lo + c0.x - 0.5f)));
        const int col1 = std::min(colClip1, static_cast<int>(std::ceil(hi + c0.x - 0.5f)));
        auto* out = reinterpret_cast<uint32_t*>(base + static_cast<ptrdiff_t>(row) * surface_->pitch);
        const float x = static_cast<float>(col0) + 0.5f - c0.x;
        // Texel coordinates in 16.16 fixed point, stepped per pixel.
        const float u = static_cast<float>(sx0) + (A + ax * x) * src.width,
                    v = static_cast<float>(sy0) + (1.0f - (B + bx * x)) * src.height;
        // The v step is negated because b grows upwards while source rows grow downwards. A
        // 32-texel width drawn over 64 pixels gives du = 32768, half a texel per pixel.
        Span span{out,
                  col0,
                  col1,
                  tex,
                  tw,
                  sx0,
                  sx1,
                  sy0,
                  sy1,
                  static_cast<int32_t>(u * 65536.0f),
                  static_cast<int32_t>(v * 65536.0f),
                  static_cast<int32_t>(ax * src.width * 65536.0f),
                  static_cast<int32_t>(-bx * src.height * 65536.0f),
                  tr,
                  tg,
                  tb,
                  ta};
        if (additive)
            modulate ? FillSpan<true, true>(span) : FillSpan<false, true>(span);
        else
            modulate ? FillSpan<true, false>(span) : FillSpan<false, false>(span);
    }
}

uint32_t SoftwareRenderer::ReadPixel(int x, int y) const {
    // Outside the surface the answer is 0, the same as a transparent black pixel.
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    if (sdlRenderer()) SDL_RenderFlush(sdlRenderer());
    return static_cast<const uint32_t*>(surface_->pixels)[y * (surface_->pitch / 4) + x];
}

std::vector<uint32_t> SoftwareRenderer::ReadPixels() const {
    std::vector<uint32_t> out;
    if (!surface_) return out;
    if (sdlRenderer()) SDL_RenderFlush(sdlRenderer());
    out.resize(static_cast<size_t>(surface_->w) * static_cast<size_t>(surface_->h));
    // Copied row by row because the pitch may exceed the width in bytes.
    for (int y = 0; y < surface_->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) +
                                                            y * surface_->pitch);
        std::copy(row, row + surface_->w, out.begin() + static_cast<std::ptrdiff_t>(y) * surface_->w);
    }
    return out;
}

bool SoftwareRenderer::SaveScreenshot(const std::string& path) const {
    if (!surface_) return false;
    if (sdlRenderer()) SDL_RenderFlush(sdlRenderer());
    return SavePng(surface_, path, "SoftwareRenderer");
}

}  // namespace engine
