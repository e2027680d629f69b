/*
 * Checks the default font's measuring, its line wrapping and its cache of line images. W measures
 * at the fixed size kPx, and most wrap limits are built from it, so the expected breaks do not
 * depend on exact glyph widths. The font comes from Font::Default() and is not owned by the
 * fixture, so the test that shrinks its cache sets the capacity again at the end.
 */
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

class FontTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the pointer
    // without checking it.
    void SetUp() override { ASSERT_NE(font, nullptr) << "the default font must open"; }
    Font* font = Font::Default();
    static constexpr int kPx = 24;
    float W(std::string_view s) { return font->LineWidth(s, kPx); }
    // Copies the resulting views into strings, so the lines can be compared and kept without
    // depending on the text passed in.
    std::vector<std::string> Wrap(std::string_view text, float width) {
        std::vector<std::string_view> lines;
        font->Wrap(text, kPx, width, lines);
        return {lines.begin(), lines.end()};
    }
};

TEST_F(FontTest, MeasuresGrowWithTextAndSize) {
    EXPECT_EQ(W(""), 0);
    EXPECT_GT(font->Measure("", kPx).y, 0) << "an empty line still has a height";
    EXPECT_GT(W("ab"), W("a"));
    // 48 is twice kPx; the factor 1.8 instead of 2 leaves room for widths that do not scale
    // exactly.
    EXPECT_GT(font->LineWidth("Ostra", 48), W("Ostra") * 1.8f);
    EXPECT_GT(W("伤害"), 0) << "Chinese glyphs are in the font";
    EXPECT_GE(font->LineHeight(kPx), kPx);
    EXPECT_GT(font->Ascent(kPx), kPx / 2);
}

TEST_F(FontTest, WrapsAtSpacesBetweenCjkCharactersAndAlwaysAtNewlines) {
    struct Case {
        const char* what;
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    // The + 1 gives a pixel of slack, so the measured text surely fits and the next word or
    // character does not. In the punctuation case the limit holds two characters, but the comma
    // may not start a line, so the character before it moves down with it. A width of 0 turns off
    // wrapping and leaves only the newlines.
    const std::vector<Case> cases = {
        {"fits", "hello world", W("hello world") + 1, {"hello world"}},
        {"at a space", "hello world foo", W("hello world") + 1, {"hello world", "foo"}},
        {"spaces are not carried over", "aa   bb", W("aa b"), {"aa", "bb"}},
        {"between CJK characters", "你好世界你好", W("你好世") + 1, {"你好世", "界你好"}},
        {"punctuation stays with the character before", "你好，世界", W("你好"), {"你", "好，", "世界"}},
        {"mixed scripts", "得分 score 你好", W("得分 score") + 1, {"得分 score", "你好"}},
        {"newlines", "a\n\nb", 0, {"a", "", "b"}},
        {"no width: newlines only", "a long line that never wraps", 0, {"a long line that never wraps"}},
        {"carriage returns dropped", "a\r\nb", 100, {"a", "b"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Wrap(c.text, c.width), c.lines) << c.what;
}

TEST_F(FontTest, AWordWiderThanTheLineIsCutBetweenCharacters) {
    const std::string word = "abcdefghijklmnopqrstuvwxyz";
    const float width = W("abcd") + 1;
    auto lines = Wrap(word, width);
    ASSERT_GT(lines.size(), 3u);
    std::string joined;
    for (const auto& l : lines) {
        EXPECT_FALSE(l.empty());
        EXPECT_LE(W(l), width) << l;
        joined += l;
    }
    // Joining the pieces gives back the word, so no character is lost, repeated or replaced by a
    // hyphen at a cut.
    EXPECT_EQ(joined, word);
    // Even a width narrower than one glyph makes progress.
    EXPECT_EQ(Wrap("你好", 1), (std::vector<std::string>{"你", "好"}));
}

TEST_F(FontTest, LineImagesAreCachedByTextAndSizeAndDroppedLeastRecentlyUsedFirst) {
    TextLine a = font->GetLine("Cache me 缓存", kPx);
    ASSERT_NE(a.texture, nullptr);
    // The cast drops the fraction of the measured width.
    EXPECT_EQ(a.width, static_cast<int>(W("Cache me 缓存")));
    EXPECT_EQ(font->GetLine("Cache me 缓存", kPx).texture, a.texture);
    EXPECT_NE(font->GetLine("Cache me 缓存", kPx + 1).texture, a.texture);
    EXPECT_EQ(font->GetLine("", kPx).texture, nullptr);
    // White glyphs on clear: the colour comes from the tint at draw time.
    bool ink = false;
    // One fully opaque white pixel is enough, since glyph edges may be partly transparent.
    for (uint32_t p : a.texture->pixels()) ink = ink || (p >> 24 == 0xff && (p & 0xffffff) == 0xffffff);
    EXPECT_TRUE(ink);

    font->SetCacheCapacity(8);
    TextLine keep = font->GetLine("keep", kPx);
    // Forty new lines against room for eight force evictions; each pass adds one line and then
    // touches "keep", which must therefore outlive them.
    for (int i = 0; i < 40; ++i) {
        font->GetLine("n" + std::to_string(i), kPx);
        font->GetLine("keep", kPx);  // used every time, so never the oldest
    }
    EXPECT_LE(font->cachedLines(), 8u);
    EXPECT_EQ(font->GetLine("keep", kPx).texture, keep.texture);
    // The font outlives this test, so the small capacity must not stay behind.
    font->SetCacheCapacity(2048);
}

}  // namespace
