/*
 * Breaks a string into lines, chooses the pixel size and draws each line as a textured quad.
 * Rebuild compares its inputs with the stored key and, when one differs, refills lines_ and
 * sizeUsed_; Draw calls it first and then works from those two. LayOut and preferredHeight share
 * the scratch list views_, whose contents last only until the next wrap.
 */
#include "engine/ui/Text.h"

#include "engine/core/Transform.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace engine {

void Text::Reflect(FieldTable<Text>& t) {
    t.Field("font", &Text::font)
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
        .Field("resizeTextMinSize", &Text::resizeTextMinSize)
        .Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
}

namespace {
// Sizes pass through here before they reach the font, so out-of-range fields are harmless to it.
int ClampSize(int size) { return std::clamp(size, Font::kMinPixelSize, Font::kMaxPixelSize); }
}  // namespace

// May still be null when there is no default font; callers check and then measure 0 or draw
// nothing.
Font* Text::ResolvedFont() const { return font ? font : Font::Default(); }

int Text::fontBaseSize() const { return ClampSize(fontSize); }

float Text::LineHeightAt(int size) const {
    Font* f = ResolvedFont();
    return f ? static_cast<float>(f->LineHeight(ClampSize(size))) : 0;
}

float Text::fontLineHeight() const { return LineHeightAt(fontBaseSize()); }

float Text::MeasureWidth(const std::string& s, int size) const {
    Font* f = ResolvedFont();
    if (!f) return 0;
    float widest = 0;
    std::string_view rest = s;
    while (true) {
        // One line per round: "ab\r\ncd" measures "ab" and "cd". Without a further break, nl is
        // npos, substr takes all the rest and the loop ends.
        size_t nl = rest.find('\n');
        std::string_view line = rest.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) widest = std::max(widest, f->LineWidth(line, ClampSize(size)));
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
    return widest;
}

float Text::preferredWidth() const { return MeasureWidth(text, fontSize); }

float Text::preferredHeight() const {
    RectTransform* rt = rectTransform();
    // Width 0 stands for no wrapping, as in LayOut.
    float width = rt && horizontalOverflow == HorizontalWrapMode::Wrap ? rt->rect().width : 0;
    Font* f = ResolvedFont();
    if (!f || text.empty()) return 0;
    f->Wrap(text, ClampSize(fontSize), width, views_);
    float lh = LineHeightAt(fontSize);
    // Spacing counts between lines, not after the last: 3 lines of height 20 at spacing 1.5 need 2
    // * 20 * 1.5 + 20 = 80.
    return views_.empty() ? 0 : (static_cast<float>(views_.size()) - 1) * lh * lineSpacing + lh;
}

void Text::LayOut(int size, float width, std::vector<std::string>& out) const {
    out.clear();
    Font* f = ResolvedFont();
    if (!f || text.empty()) return;
    f->Wrap(text, ClampSize(size), horizontalOverflow == HorizontalWrapMode::Wrap ? width : 0, views_);
    // Copied into strings because the views are replaced by the next wrap, while the lines must
    // last across frames.
    for (std::string_view v : views_) out.emplace_back(v);
}

void Text::Rebuild() {
    RectTransform* rt = rectTransform();
    Rect r = rt ? rt->rect() : Rect{};
    // The key holds the resolved font, not the field, so a different default font also causes a
    // new layout.
    const Font* resolved = ResolvedFont();
    int hwrap = static_cast<int>(horizontalOverflow), vwrap = static_cast<int>(verticalOverflow);
    int bestFit = resizeTextForBestFit ? 1 : 0;
    // Compared field by field so that an unchanged text costs no copy.
    if (key_.text == text && key_.fontSize == fontSize && key_.width == r.width && key_.height == r.height &&
        key_.lineSpacing == lineSpacing && key_.hwrap == hwrap && key_.vwrap == vwrap &&
        key_.bestFit == bestFit && key_.minSize == resizeTextMinSize && key_.maxSize == resizeTextMaxSize &&
        key_.font == resolved)
        return;
    key_ = Key{text,  fontSize, r.width,           r.height,          lineSpacing, hwrap,
               vwrap, bestFit,  resizeTextMinSize, resizeTextMaxSize, resolved};

    // Tells whether the text fits the rectangle at a size, with half a unit of tolerance for
    // rounding. Width is tested only in Overflow mode, since wrapping already limits it otherwise.
    auto fits = [&](int size, std::vector<std::string>& lines) {
        LayOut(size, r.width, lines);
        float lh = LineHeightAt(size);
        float h = lines.empty() ? 0 : (static_cast<float>(lines.size()) - 1) * lh * lineSpacing + lh;
        if (h > r.height + 0.5f) return false;
        if (horizontalOverflow == HorizontalWrapMode::Overflow)
            for (const auto& l : lines)
                if (MeasureWidth(l, size) > r.width + 0.5f) return false;
        return true;
    };

    if (resizeTextForBestFit && !text.empty()) {
        // The largest size in range that fits; the smallest when none does.
        int lo = ClampSize(std::min(resizeTextMinSize, resizeTextMaxSize));
        // Taking min and max here lets the two limits be given in either order.
        int hi = ClampSize(std::max(resizeTextMinSize, resizeTextMaxSize));
        int best = lo;
        // Binary search, which relies on larger sizes not fitting once a smaller one fails. For 10
        // to 40 it tries 25; if that fits it tries 33, and if that fails it goes on within 26 to
        // 32.
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            if (fits(mid, trial_)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        sizeUsed_ = best;
    } else {
        sizeUsed_ = ClampSize(fontSize);
    }
    // Laid out again because trial_ holds the last size tried, which need not be the best one.
    LayOut(sizeUsed_, r.width, lines_);

    if (verticalOverflow == VerticalWrapMode::Truncate) {
        // Only lines that fit whole are kept.
        float lh = LineHeightAt(sizeUsed_);
        size_t keep = 0;
        // Line number keep ends at keep * step + lh. With height 50, line height 20 and spacing 1
        // the ends are 20, 40 and 60, so two lines stay.
        while (keep < lines_.size() && static_cast<float>(keep) * lh * lineSpacing + lh <= r.height + 0.5f)
            ++keep;
        lines_.resize(keep);
    }
    // Comes last, so that callbacks see the final lines; the key is already stored, so a nested
    // Rebuild with unchanged inputs returns at once.
    SetVerticesDirty();
}

void Text::Draw(UiDrawContext& ctx) {
    Rebuild();
    Font* f = ResolvedFont();
    RectTransform* rt = rectTransform();
    if (!f || !rt || lines_.empty()) return;
    Color c = drawColor();
    c.a *= ctx.alpha;
    if (c.a <= 0) return;
    Rect r = rt->rect();
    const Matrix4x3& m = transform()->localToWorldMatrix();
    // Draw at the on-screen pixel size so a scaled canvas gets sharp glyphs, not stretched ones.
    float scale = std::sqrt(m.c1.x * m.c1.x + m.c1.y * m.c1.y);
    // The scale is the length of the transformed x axis; text collapsed to almost nothing is
    // skipped.
    if (scale <= 1e-4f) return;
    // At size 20 and scale 1.5 the glyphs are made at 30 pixels and toLocal is 20/30, so a texture
    // 90 wide covers 60 local units, which the matrix enlarges to 90 again. Dividing by the
    // clamped size keeps this right at the limits.
    int drawSize = ClampSize(static_cast<int>(std::lround(static_cast<float>(sizeUsed_) * scale)));
    float toLocal = static_cast<float>(sizeUsed_) / static_cast<float>(drawSize);

    float lh = LineHeightAt(sizeUsed_);
    float step = lh * lineSpacing;
    float blockH = (static_cast<float>(lines_.size()) - 1) * step + lh;
    float ha = TextAnchors::Horizontal(alignment), va = TextAnchors::Vertical(alignment);
    // Top edge of the first line, with y pointing up. For a rectangle from 0 to 100 and a block of
    // 40 it is 100 for upper, 70 for middle and 40 for lower alignment.
    float top = r.yMin() + blockH + (r.height - blockH) * va;
    for (size_t i = 0; i < lines_.size(); ++i, top -= step) {
        const std::string& line = lines_[i];
        // An empty line draws nothing but still takes its step through the loop header.
        if (line.empty()) continue;
        TextLine tl = f->GetLine(line, drawSize);
        if (!tl.texture) continue;
        float w = static_cast<float>(tl.width) * toLocal, h = static_cast<float>(tl.height) * toLocal;
        float x = r.x + (r.width - w) * ha;
        ctx.renderer.DrawText(*f, line, drawSize, Quad::Transform(Rect{x, top - h, w, h}, m), c);
    }
}

}  // namespace engine
