#pragma once
// A TrueType font (through SDL_ttf) at any pixel size: measuring, wrapping and cached line
// images. The default font (setting "render.font", else WenQuanYi Micro Hei) covers Chinese
// and Latin. Sizes are pixels per em; a line's box is lineHeight() tall.
//
// Each distinct (text, size) becomes one white line image, tinted when drawn, so a colour or
// alpha tween costs nothing and a steady frame of unchanged texts makes no new images. Images
// unused for a while are dropped once the cache is full.

#include "engine/core/Math.h"
#include "engine/resources/Resources.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture;

/// One cached line image: white text on clear, `width` x `height` pixels (the line box).
struct TextLine {
    const Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

class Font : public Asset {
public:
    ~Font() override;

    /// The configured default font; null (logged once) when it cannot be opened.
    static Font* Default();
    /// Opens a font file (TTF/TTC; `faceIndex` picks a face of a collection); null, with a
    /// logged error naming the file, when it cannot be read.
    static std::unique_ptr<Font> LoadFile(const std::string& file, int faceIndex = 0);

    /// Width and height in pixels of one line (no wrapping; '\n' is not special).
    Vector2 Measure(std::string_view line, int pixelSize);
    /// Width in pixels of one line.
    float LineWidth(std::string_view line, int pixelSize) { return Measure(line, pixelSize).x; }
    /// Distance between baselines of consecutive lines.
    int LineHeight(int pixelSize);
    /// Height of the tallest glyphs above the baseline.
    int Ascent(int pixelSize);
    /// Splits `text` into lines no wider than `maxWidth` (a word wider than that is broken
    /// between characters), breaking at spaces and between CJK characters, and always at '\n'.
    /// `maxWidth` <= 0 only breaks at '\n'. The lines view `text`; `out` is cleared first.
    void Wrap(std::string_view text, int pixelSize, float maxWidth, std::vector<std::string_view>& out);
    /// The cached image of one line; its texture is null for an empty line or a failure.
    TextLine GetLine(std::string_view line, int pixelSize);

    /// Cached line images right now (tests, statistics).
    size_t cachedLines() const;
    /// Most line images kept before unused ones are dropped.
    void SetCacheCapacity(size_t lines);

    /// Sizes are clamped to this range.
    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 512;

private:
    struct Impl;
    explicit Font(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
