/*
 * Pins the exact text ValueText makes from floats, integers, booleans and lists, in three tests
 * that share no state and call static functions, so no setup or order matters.
 */
#include "game/base/ValueText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ostra {
namespace {

TEST(ValueText, FloatsUseTheShortestGeneralForm) {
    struct Case {
        float value;
        const char* text;
    };
    // Exponent form takes over below 0.0001 and is already in use at 1e9, with at least two
    // exponent digits. 123456789 is stored as 123456792; its shortest distinct digits are
    // 12345679, padded with a zero to 123456790. Negative zero keeps its sign.
    const Case cases[] = {
        {0.5f, "0.5"},
        {1.25f, "1.25"},
        {3.0f, "3"},
        {-2.0f, "-2"},
        {0.0f, "0"},
        {-0.0f, "-0"},
        {0.1f, "0.1"},
        {1.1f, "1.1"},
        {0.3f, "0.3"},
        {100.0f, "100"},
        {123456.7f, "123456.7"},
        {16777216.0f, "16777216"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {0.00012f, "0.00012"},
        {1.5e-7f, "1.5E-07"},
        {1e9f, "1E+09"},
        {123456789.0f, "123456790"},
        {3.4028235e38f, "3.4028235E+38"},
        {1.0f / 3.0f, "0.33333334"},
    };
    for (const Case& c : cases) EXPECT_EQ(ValueText::Of(c.value), c.text) << "value " << c.value;
}

TEST(ValueText, NonFiniteFloatsHaveNames) {
    EXPECT_EQ(ValueText::Of(std::numeric_limits<float>::quiet_NaN()), "NaN");
    EXPECT_EQ(ValueText::Of(std::numeric_limits<float>::infinity()), "Infinity");
    EXPECT_EQ(ValueText::Of(-std::numeric_limits<float>::infinity()), "-Infinity");
}

TEST(ValueText, OtherValuesAndLists) {
    EXPECT_EQ(ValueText::Of(-42), "-42");
    // Bit 40 lies beyond 32 bits, so a narrowed value would not give this text.
    EXPECT_EQ(ValueText::Of(int64_t{1} << 40), "1099511627776");
    EXPECT_EQ(ValueText::Of(true), "True");
    EXPECT_EQ(ValueText::Of(false), "False");
    EXPECT_EQ(ValueText::Of(0.1), "0.1");  // double keeps its own shortest form
    EXPECT_EQ(ValueText::array2string(std::vector<int32_t>{5, 9, 12}), "[5, 9, 12]");
    EXPECT_EQ(ValueText::array2string(std::vector<float>{0.5f, 1.0f}), "[0.5, 1]");
    EXPECT_EQ(ValueText::array2string(std::vector<int32_t>{}), "[]");
    EXPECT_EQ(ValueText::array2string(std::vector<std::string>{"a", "b c"}), "[a, b c]");
}

}  // namespace
}  // namespace ostra
