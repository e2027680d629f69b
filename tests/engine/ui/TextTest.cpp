// Text layout measures: the sizes a best-fit widget reads (preferred width, line height, line
// count) must scale with the font size, wrapping must keep lines inside the rectangle for Latin
// and Chinese, and relayouts are announced once per change.

#include "tests/engine/ui/UiTestSupport.h"

#include "engine/render/Font.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <cmath>
#include <string>

using namespace engine;
using namespace ostra_test;

namespace {

class TextTest : public UiWorld {
protected:
    void SetUp() override {
        // A skip in SetUp also skips the test body, so no test runs with canvas still null.
        if (!Font::Default()) GTEST_SKIP() << "no default font";
        canvas = MakeCanvas("Canvas");
    }
    Text* MakeText(const std::string& s, int size, Rect r) {
        auto* t = Box(canvas, "Text", r)->gameObject()->AddComponent<Text>();
        t->text = s;
        t->fontSize = size;
        return t;
    }
    // Runs a layout pass without a whole frame. Line counts are read after it, while the tests
    // read the preferred width straight after a change of font size.
    void Layout() { UiSystem::Get().UpdateLayout(); }
    Canvas* canvas = nullptr;
};

TEST_F(TextTest, MeasuresScaleWithTheFontSize) {
    for (const char* s : {"Level 12 cleared", "通关第十关解锁无尽模式！"}) {
        SCOPED_TRACE(s);
        // The rectangle is far wider than either string at size 40, so wrapping can't raise the
        // line count.
        Text* t = MakeText(s, 20, {0, 0, 2000, 200});
        float w20 = t->preferredWidth();
        t->fontSize = 40;
        float w40 = t->preferredWidth();
        EXPECT_GT(w20, 20);
        // The width must double with the size, within a ratio of 1.9 to 2.1.
        EXPECT_NEAR(w40 / w20, 2.0f, 0.1f);
        EXPECT_EQ(t->fontBaseSize(), 40);
        // At size 40 the line height has to lie between 36 and 64.
        EXPECT_GE(t->fontLineHeight(), 40 * 0.9f);
        EXPECT_LE(t->fontLineHeight(), 40 * 1.6f);
        Layout();
        EXPECT_EQ(t->lineCount(), 1);
    }
}

TEST_F(TextTest, WrapsAtTheRectangleWidthAndDropsLinesThatDoNotFit) {
    struct Case {
        const char* text;
        float width;
    };
    const Case cases[] = {{"The hero gains a level and picks one of three awards", 200},
                          {"通关第十关解锁无尽模式！请先通过之前的关卡", 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Text* t = MakeText(c.text, 24, {0, 0, c.width, 1000});
        Layout();
        // The checks below need wrapped text. With a single line, cutting the height to two lines
        // would prove nothing.
        ASSERT_GT(t->lineCount(), 1);
        for (const std::string& line : t->lines())
            EXPECT_LE(t->MeasureWidth(line, 24), c.width + 0.5f) << line;
        // The preferred width ignores wrapping: it is the one-line width.
        EXPECT_GT(t->preferredWidth(), c.width);
        EXPECT_NEAR(t->preferredHeight(), (t->lineCount() - 1) * t->fontLineHeight() + t->fontLineHeight(),
                    0.5f);

        // Only as many lines as fit whole stay, unless overflow is allowed.
        int all = t->lineCount();
        auto* rt = t->GetComponent<RectTransform>();
        // Room for two whole lines plus one pixel, so a third can't fit. The width stays as it
        // was, which keeps the wrapping the same.
        rt->SetSizeDelta({rt->sizeDelta().x, t->fontLineHeight() * 2 + 1});
        Layout();
        EXPECT_EQ(t->lineCount(), 2);
        t->verticalOverflow = Text::VerticalWrapMode::Overflow;
        Layout();
        EXPECT_EQ(t->lineCount(), all);
        // With horizontal overflow the text no longer wraps, so the whole string becomes one line
        // again.
        t->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
        Layout();
        EXPECT_EQ(t->lineCount(), 1);
    }
    Text* t = MakeText("first\nsecond\n\nfourth", 20, {0, 0, 500, 500});
    Layout();
    // The empty line between the two breaks counts as a line of its own.
    EXPECT_EQ(t->lineCount(), 4);
}

TEST_F(TextTest, BestFitFromTheMeasuresFitsTheRectangle) {
    // The sizing a best-fit widget does: size = floor(min(W / (w / B * fs), H / (L * n / B * fs)) * fs).
    struct Case {
        const char* text;
        Rect rect;
        int fontSize;
    };
    const Case cases[] = {
        {"LV.12", {0, 0, 200, 60}, 14}, {"第3关", {0, 0, 300, 200}, 80}, {"9999999", {0, 0, 120, 80}, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Text* t = MakeText(c.text, c.fontSize, c.rect);
        // Keeps the text on one line, so the one-line preferred width and the line count used
        // below describe the same layout.
        t->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
        Layout();
        float fs = static_cast<float>(t->fontSize), B = static_cast<float>(t->fontBaseSize());
        float w = t->preferredWidth(), L = t->fontLineHeight(), n = static_cast<float>(t->lineCount());
        // Each quotient is the factor by which the text could grow in one direction, and the
        // smaller one decides. If a text 50 wide and 17 high at size 14 had a 200 x 60 rectangle,
        // the factors would be 4 and 3.53, giving 49. Rounding down keeps the size from passing
        // the limit.
        int size = static_cast<int>(
            std::floor(std::min(c.rect.width / (w / B * fs), c.rect.height / (L * n / B * fs)) * fs));
        t->fontSize = size;
        Layout();
        // Two pixels of slack, because measures need not scale exactly with the size.
        EXPECT_LE(t->preferredWidth(), c.rect.width + 2);
        EXPECT_LE(t->fontLineHeight() * static_cast<float>(t->lineCount()), c.rect.height + 2);
        // And it is not far from the largest size that fits.
        t->fontSize = size + 3;
        EXPECT_TRUE(t->preferredWidth() > c.rect.width || t->fontLineHeight() > c.rect.height);
    }
}

TEST_F(TextTest, OwnBestFitPicksTheLargestSizeInRangeThatFits) {
    Text* t = MakeText("Choose an award", 14, {0, 0, 300, 100});
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 10;
    t->resizeTextMaxSize = 90;
    Layout();
    int used = t->fontSizeUsed();
    // Strictly between the starting size and the maximum, so the size was limited by the rectangle
    // and not by the range. Otherwise the check that one size larger fails would mean nothing.
    EXPECT_GT(used, 14);
    EXPECT_LT(used, 90);
    // Works out the fit from the font alone, independently of the Text component. Three lines of
    // 33 make 99 and fit in 100 with its half pixel of slack; three of 34 make 102 and don't.
    auto fits = [&](int size) {
        // Wrapped at the width, every line whole inside the height.
        float lh = static_cast<float>(Font::Default()->LineHeight(size));
        std::vector<std::string_view> lines;
        Font::Default()->Wrap(t->text, size, 300, lines);
        return (static_cast<float>(lines.size()) - 1) * lh + lh <= 100.5f;
    };
    EXPECT_TRUE(fits(used));
    EXPECT_FALSE(fits(used + 1));
}

TEST_F(TextTest, RelayoutIsAnnouncedOncePerChange) {
    Text* t = MakeText("12", 20, {0, 0, 200, 50});
    int calls = 0;
    // Registered before the first frame, so the first layout is counted too.
    int id = t->RegisterDirtyVerticesCallback([&] { ++calls; });
    Frames(3);
    EXPECT_EQ(calls, 1);  // the first layout
    Frames(3);
    EXPECT_EQ(calls, 1);
    t->text = "345";
    Frames(2);
    EXPECT_EQ(calls, 2);
    // The text is unchanged here: a new rectangle size alone must also be announced.
    t->GetComponent<RectTransform>()->SetSizeDelta({100, 50});
    Frame();
    EXPECT_EQ(calls, 3);
    t->UnregisterDirtyVerticesCallback(id);
    // This change would raise the count to 4 if the callback were still registered.
    t->text = "6";
    Frame();
    EXPECT_EQ(calls, 3);
}

TEST_F(TextTest, FitterSizesALabelToItsText) {
    // Deliberately too small for the text, so the fitter has to enlarge it in both directions.
    Text* t = MakeText("金币不足", 32, {0, 0, 10, 10});
    auto* fitter = t->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Layout();
    Rect r = t->GetComponent<RectTransform>()->rect();
    EXPECT_FLOAT_EQ(r.width, t->preferredWidth());
    EXPECT_FLOAT_EQ(r.height, t->fontLineHeight());
    // One line after a single pass means the text was laid out in the widened rectangle. In the
    // original 10 px width it would have wrapped.
    EXPECT_EQ(t->lineCount(), 1);
}

}  // namespace
