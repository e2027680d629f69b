#pragma once
// UTF-8 text in the RectTransform's rectangle: size, colour, alignment, line spacing, wrapping at
// the rectangle's width (or overflowing it), and lines past the rectangle's height dropped (or
// overflowing it). Explicit line breaks are kept. With best fit the size shrinks from
// resizeTextMaxSize down to resizeTextMinSize until the text fits.
//
// Measures for sizing widgets: preferredWidth() is the widest line without wrapping,
// lineCount() the number of lines as last laid out, fontLineHeight() the line height of the font
// at fontBaseSize() pixels; every relayout calls the dirty-vertices callbacks.

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font;

class Text : public Graphic {
    OSTRA_COMPONENT(Text, Graphic)
public:
    enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
    enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

    static void Reflect(FieldTable<Text>& t);

    void Draw(UiDrawContext& ctx) override;
    void Rebuild() override;
    float preferredWidth() const override;
    float preferredHeight() const override;

    /// Lines as last laid out (after Rebuild or a layout pass).
    int lineCount() const { return static_cast<int>(lines_.size()); }
    /// The lines as last laid out.
    const std::vector<std::string>& lines() const { return lines_; }
    /// The size actually used (differs from fontSize with best fit).
    int fontSizeUsed() const { return sizeUsed_; }
    /// The font's own size: the pixel size its metrics are given at.
    int fontBaseSize() const;
    /// The font's line height at fontBaseSize().
    float fontLineHeight() const;
    /// Width of the widest line of `text` at `size` pixels, without wrapping.
    float MeasureWidth(const std::string& text, int size) const;

    /// The font; the engine's default font when unset.
    Font* font = nullptr;
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

private:
    Font* ResolvedFont() const;
    void LayOut(int size, float width, std::vector<std::string>& out) const;
    float LineHeightAt(int size) const;
    // What the lines were laid out for; a change of any of them relays the text out.
    struct Key {
        std::string text;
        int fontSize = -1;
        float width = -1, height = -1, lineSpacing = 0;
        int hwrap = -1, vwrap = -1, bestFit = -1, minSize = -1, maxSize = -1;
        const Font* font = nullptr;
    };
    Key key_;
    std::vector<std::string> lines_;
    // Scratch space of measuring and wrapping, kept so a steady frame allocates nothing.
    mutable std::vector<std::string_view> views_;
    std::vector<std::string> trial_;
    int sizeUsed_ = 0;
};

}  // namespace engine
