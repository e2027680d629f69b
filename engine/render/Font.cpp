/*
 * Opens a font file through SDL_ttf, measures and wraps text with it, and keeps drawn lines as
 * textures. The file is read once into memory, and a face is opened from it for each pixel size on
 * first use. Wrap yields views into the caller's text, and GetLine turns one such line into a
 * white image that is found again by text and size. A use counter stamps the images, so the
 * longest unused go first when the cache is full. There is no locking, so calls on one font must
 * not overlap.
 */
#include "engine/render/Font.h"

#include "engine/core/Config.h"
#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>

namespace engine {
namespace {

constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr size_t kDefaultCapacity = 2048;

bool EnsureTtf() {
    // The static runs this once, so a failed start is remembered and not tried or logged again.
    static bool ok = [] {
        if (TTF_WasInit() || TTF_Init() == 0) return true;
        Log::Error(std::string("Font: SDL_ttf cannot start: ") + TTF_GetError());
        return false;
    }();
    return ok;
}

// Decodes the code point at `i`; `len` gets its length in bytes (1 for a broken byte).
uint32_t DecodeUtf8(std::string_view s, size_t i, size_t& len) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    // A sequence cut off by the end of the text fails the bounds check here and falls through to
    // the broken byte case.
    auto cont = [&](size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
    if (c < 0x80) {
        len = 1;
        return c;
    }
    if ((c & 0xE0) == 0xC0 && cont(i + 1)) {
        len = 2;
        return (c & 0x1Fu) << 6 | (b(i + 1) & 0x3Fu);
    }
    if ((c & 0xF0) == 0xE0 && cont(i + 1) && cont(i + 2)) {
        len = 3;
        // The bytes E4 B8 AD give 0x4000 + 0xE00 + 0x2D = 0x4E2D.
        return (c & 0x0Fu) << 12 | (b(i + 1) & 0x3Fu) << 6 | (b(i + 2) & 0x3Fu);
    }
    if ((c & 0xF8) == 0xF0 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
        len = 4;
        return (c & 0x07u) << 18 | (b(i + 1) & 0x3Fu) << 12 | (b(i + 2) & 0x3Fu) << 6 | (b(i + 3) & 0x3Fu);
    }
    // Stepping a single byte lets the next call look for a good sequence right after it, and a len
    // above zero keeps the callers' loops moving.
    len = 1;
    return 0xFFFD;
}

// Ideographic scripts break between any two characters.
bool IsCjk(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
           (cp >= 0x20000 && cp <= 0x2FFFF);
}

// Punctuation that must not begin a line (it stays with the character before it).
bool NoLineStart(uint32_t cp) {
    switch (cp) {
        case 0x3001:
        case 0x3002:
        case 0xFF0C:
        case 0xFF0E:
        case 0xFF01:
        case 0xFF1F:
        case 0xFF1B:
        case 0xFF1A:
        case 0xFF09:
        case 0x300D:
        case 0x300F:
        case 0x3011:
        case 0x300B:
        case 0x2019:
        case 0x201D:
        case 0x2026:
        case ',':
        case '.':
        case '!':
        case '?':
        case ';':
        case ':':
        case ')': return true;
        default: return false;
    }
}

bool IsSpace(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == 0x3000; }

struct KeyView {
    std::string_view text;
    int size;
};
struct Key {
    std::string text;
    int size;
};
// Lets the cache be searched with a view, without building a string for a hit. Key hashes by way
// of KeyView because both forms of one text and size must give the same hash.
struct KeyHash {
    using is_transparent = void;
    size_t operator()(const KeyView& k) const {
        return std::hash<std::string_view>{}(k.text) * 31u + static_cast<size_t>(k.size);
    }
    size_t operator()(const Key& k) const { return (*this)(KeyView{k.text, k.size}); }
};
struct KeyEq {
    using is_transparent = void;
    static KeyView V(const KeyView& k) { return k; }
    static KeyView V(const Key& k) { return {k.text, k.size}; }
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
        KeyView x = V(a), y = V(b);
        return x.size == y.size && x.text == y.text;
    }
};

}  // namespace

struct Font::Impl {
    std::string file;
    std::string data;  // the whole font file; SDL_ttf reads faces from it
    int faceIndex = 0;
    std::map<int, TTF_Font*> faces;
    struct Entry {
        std::unique_ptr<Texture> texture;
        int width = 0;
        int height = 0;
        uint64_t lastUse = 0;
    };
    std::unordered_map<Key, Entry, KeyHash, KeyEq> cache;
    size_t capacity = kDefaultCapacity;
    uint64_t useClock = 0;
    std::string scratch;  // a NUL-terminated copy of the text being measured
    std::vector<std::pair<uint64_t, const Key*>> evictScratch;

    ~Impl() {
        cache.clear();
        // The faces still read from data, so they are closed in this body, before the members are
        // destroyed.
        for (auto& [size, f] : faces) TTF_CloseFont(f);
    }

    // Opens each size once and keeps it until the font goes. A failure is not kept, so the next
    // call tries and logs again.
    TTF_Font* Face(int px) {
        px = std::clamp(px, kMinPixelSize, kMaxPixelSize);
        if (auto it = faces.find(px); it != faces.end()) return it->second;
        // The stream points into data without a copy, so data must not change once a face is open.
        // The argument 1 below makes SDL_ttf close the stream.
        SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
        TTF_Font* f = rw ? TTF_OpenFontIndexRW(rw, 1, px, faceIndex) : nullptr;
        if (!f) {
            Log::Error("Font: cannot open " + file + " at " + std::to_string(px) + " px: " + TTF_GetError());
            return nullptr;
        }
        faces.emplace(px, f);
        return f;
    }

    // The result is overwritten by the next call, so it must be used before another text is
    // measured or drawn.
    const char* CStr(std::string_view s) {
        scratch.assign(s.data(), s.size());
        return scratch.c_str();
    }

    int Width(TTF_Font* f, std::string_view s) {
        if (s.empty()) return 0;
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f, CStr(s), &w, &h) != 0) return 0;
        return w;
    }

    // The cache must not be empty, since the entry at drop - 1 is read. Both callers see to that,
    // as the capacity is at least 1.
    void Evict() {
        // Drop the least recently used quarter at once, so a stream of new texts costs one scan
        // per many insertions.
        evictScratch.clear();
        for (auto& [k, e] : cache) evictScratch.emplace_back(e.lastUse, &k);
        size_t drop = std::max<size_t>(1, evictScratch.size() / 4);
        // Only the entry at drop - 1 needs its sorted place. With 2048 entries drop is 512 and cut
        // is the 512th oldest stamp; no two entries share a stamp, so exactly 512 go.
        std::nth_element(evictScratch.begin(), evictScratch.begin() + static_cast<std::ptrdiff_t>(drop - 1),
                         evictScratch.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        uint64_t cut = evictScratch[drop - 1].first;
        for (auto it = cache.begin(); it != cache.end();) {
            if (it->second.lastUse <= cut)
                it = cache.erase(it);
            else
                ++it;
        }
    }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::LoadFile(const std::string& file, int faceIndex) {
    if (!EnsureTtf()) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->file = file;
    impl->faceIndex = std::max(0, faceIndex);
    if (!FileSystem::ReadAllText(file, impl->data) || impl->data.empty()) {
        Log::Error("Font: cannot read " + file);
        return nullptr;
    }
    std::unique_ptr<Font> font(new Font(std::move(impl)));
    // Open one size now so a file that is not a font fails here, not on first draw.
    if (!font->impl_->Face(16)) return nullptr;
    return font;
}

Font* Font::Default() {
    // Runs on the first call only, so a later change of the setting has no effect and a failure is
    // final.
    static Font* font = [] {
        std::string path = Config::GetString("render.font", kDefaultFontPath);
        Font* f = LoadFile(path).release();  // lives for the process, like the fonts of the system
        if (!f && path != kDefaultFontPath) f = LoadFile(kDefaultFontPath).release();
        if (!f) Log::Error("Font: no default font; texts are not drawn");
        return f;
    }();
    return font;
}

Vector2 Font::Measure(std::string_view line, int pixelSize) {
    TTF_Font* f = impl_->Face(pixelSize);
    if (!f) return {};
    int w = 0, h = TTF_FontHeight(f);
    if (!line.empty() && TTF_SizeUTF8(f, impl_->CStr(line), &w, &h) != 0) w = 0;
    return {static_cast<float>(w), static_cast<float>(h)};
}

int Font::LineHeight(int pixelSize) {
    TTF_Font* f = impl_->Face(pixelSize);
    return f ? TTF_FontLineSkip(f) : 0;
}

int Font::Ascent(int pixelSize) {
    TTF_Font* f = impl_->Face(pixelSize);
    return f ? TTF_FontAscent(f) : 0;
}

// Takes one paragraph at a time and cuts lines off its front until the rest fits. Empty text gives
// one empty line, and "a\n" gives "a" and an empty line. Without a face nothing can be measured,
// so only '\n' breaks.
void Font::Wrap(std::string_view text, int pixelSize, float maxWidth, std::vector<std::string_view>& out) {
    out.clear();
    TTF_Font* f = impl_->Face(pixelSize);
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        std::string_view para =
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        auto trimRight = [&](std::string_view s) {
            while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
            return s;
        };
        if (!f || maxWidth <= 0 || static_cast<float>(impl_->Width(f, para)) <= maxWidth) {
            out.push_back(para);
        } else {
            size_t ls = 0;
            while (ls < para.size()) {
                std::string_view rest = para.substr(ls);
                if (static_cast<float>(impl_->Width(f, trimRight(rest))) <= maxWidth) {
                    out.push_back(trimRight(rest));
                    break;
                }
                // The farthest break opportunity whose line still fits.
                size_t best = std::string_view::npos;
                uint32_t prev = 0;
                size_t len = 0;
                for (size_t i = 0; i < rest.size(); i += len) {
                    uint32_t cp = DecodeUtf8(rest, i, len);
                    // In "hello world" the break lies at i = 6, before the 'w', not before the
                    // space. A CJK character allows a break before it, and after it unless a space
                    // follows; barred punctuation rules out both.
                    bool canBreak =
                        i > 0 && !NoLineStart(cp) &&
                        ((IsSpace(prev) && !IsSpace(cp)) || IsCjk(cp) || (IsCjk(prev) && !IsSpace(cp)));
                    prev = cp;
                    if (!canBreak) continue;
                    // Longer candidates are taken to be too wide as well, so the search ends with
                    // the last one that fitted.
                    if (static_cast<float>(impl_->Width(f, trimRight(rest.substr(0, i)))) > maxWidth) break;
                    best = i;
                }
                // A candidate that trims to nothing comes from leading blanks, as in "  word", and
                // would give an empty line.
                if (best == std::string_view::npos || trimRight(rest.substr(0, best)).empty()) {
                    // One word wider than the line: cut it between characters, at least one.
                    int extent = 0, count = 0;
                    // count is in characters and best in bytes, hence the decoding below. If
                    // nothing fits or the call fails, count is 0 and one character is still taken,
                    // so the outer loop moves forward.
                    TTF_MeasureUTF8(f, impl_->CStr(rest), static_cast<int>(maxWidth), &extent, &count);
                    size_t bytes = 0;
                    for (int k = 0; k < std::max(count, 1) && bytes < rest.size(); ++k) {
                        DecodeUtf8(rest, bytes, len);
                        bytes += len;
                    }
                    best = bytes;
                }
                out.push_back(trimRight(rest.substr(0, best)));
                // Blanks at the cut are skipped so that the next line does not start with them.
                ls += best;
                while (ls < para.size() && (para[ls] == ' ' || para[ls] == '\t')) ++ls;
            }
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
}

TextLine Font::GetLine(std::string_view line, int pixelSize) {
    // Clamping before the lookup makes sizes 600 and 512 share one entry.
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    if (line.empty()) return {};
    Impl& m = *impl_;
    ++m.useClock;
    if (auto it = m.cache.find(KeyView{line, pixelSize}); it != m.cache.end()) {
        it->second.lastUse = m.useClock;
        return {it->second.texture.get(), it->second.width, it->second.height};
    }
    TTF_Font* f = m.Face(pixelSize);
    if (!f) return {};
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, m.CStr(line), SDL_Color{255, 255, 255, 255});
    if (!s) {
        Log::Error(std::string("Font: cannot draw a line: ") + TTF_GetError());
        return {};
    }
    // Other formats are converted to 32-bit ARGB. A surface that already matches is used as it is,
    // which is why argb is freed below only when it differs from s.
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    Impl::Entry e;
    if (argb) {
        std::vector<uint32_t> px(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
        SDL_LockSurface(argb);
        // Rows are copied one by one because a surface's pitch may exceed w * 4 bytes.
        for (int y = 0; y < argb->h; ++y)
            std::memcpy(&px[static_cast<size_t>(y) * static_cast<size_t>(argb->w)],
                        static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch,
                        static_cast<size_t>(argb->w) * 4);
        SDL_UnlockSurface(argb);
        e.width = argb->w;
        e.height = argb->h;
        e.texture = std::make_unique<Texture>(argb->w, argb->h, std::move(px));
        if (argb != s) SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(s);
    if (!e.texture) return {};
    // Eviction comes before the insert so that it cannot drop the new image.
    if (m.cache.size() >= m.capacity) m.Evict();
    e.lastUse = m.useClock;
    // The cache owns the texture, so the returned pointer is good only until a later GetLine or
    // SetCacheCapacity evicts it or the font goes.
    auto [it, inserted] = m.cache.emplace(Key{std::string(line), pixelSize}, std::move(e));
    return {it->second.texture.get(), it->second.width, it->second.height};
}

size_t Font::cachedLines() const { return impl_->cache.size(); }

void Font::SetCacheCapacity(size_t lines) {
    // At least 1, as Evict needs an entry to work on. Lowering 100 cached lines to a capacity of
    // 90 drops 25 in one pass and leaves 75.
    impl_->capacity = std::max<size_t>(1, lines);
    while (impl_->cache.size() > impl_->capacity) impl_->Evict();
}

}  // namespace engine
