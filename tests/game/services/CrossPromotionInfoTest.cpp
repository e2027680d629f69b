/*
 * Exercises the static readers and checks of CrossPromotionInfo on literal input, without a server
 * or a fixture. An answer passes through them in order: ParseAnswer refuses broken or too deep
 * text, ResultOf takes out the result, and ReadBasicInfo or ReadAdInfos turns it into records. The
 * tests pin two kinds of failure: a wrong outer shape throws std::runtime_error, while one bad
 * record is dropped and its neighbours are kept. The name and id checks are tested on their own,
 * since they decide what may become a file path or a store id.
 */
#include "game/services/CrossPromotionInfo.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using ostra::CrossPromotionInfo;

TEST(CrossPromotionInfo, BundleNamesArePlainFileNamesInsideTheFolder) {
    struct Case {
        std::string name;
        bool ok;
    };
    const Case cases[] = {
        {"blockad_1.bundle", true},
        {"A-b_c.9", true},
        {std::string(64, 'a'), true},
        {std::string(65, 'a'), false},
        {"", false},
        {".", false},
        {"..", false},
        {"a..b", false},
        {"../x", false},
        {"a/b", false},
        {"/etc/passwd", false},
        {"a\\b", false},
        {"a b", false},
        {"a\nb", false},
        {std::string("a\0b", 3), false},
        {"%2e%2e", false},
        {"名前", false},
    };
    // StaysInside is asserted only for accepted names, because a refused name may still lie inside
    // the folder: "a b" is refused for its space, not for where it points.
    for (const auto& c : cases) {
        EXPECT_EQ(CrossPromotionInfo::IsPlainFileName(c.name), c.ok) << c.name;
        if (c.ok) {
            EXPECT_TRUE(CrossPromotionInfo::StaysInside("/data/CrossPromotion/BlockAd", c.name));
        }
    }
    // StaysInside is a second barrier and must refuse these by itself, without IsPlainFileName
    // having run first.
    EXPECT_FALSE(CrossPromotionInfo::StaysInside("/data/dl", ".."));
    EXPECT_FALSE(CrossPromotionInfo::StaysInside("/data/dl", "../x"));
    EXPECT_FALSE(CrossPromotionInfo::StaysInside("/data/dl", "a/b"));
    // A trailing slash on the folder must not change the verdict.
    EXPECT_TRUE(CrossPromotionInfo::StaysInside("/data/dl/", "a.bin"));
}

TEST(CrossPromotionInfo, IdsHaveFixedShapes) {
    EXPECT_TRUE(CrossPromotionInfo::IsAppId("com.maker.game2"));
    EXPECT_FALSE(CrossPromotionInfo::IsAppId(""));
    EXPECT_FALSE(CrossPromotionInfo::IsAppId("a b"));
    EXPECT_FALSE(CrossPromotionInfo::IsAppId("x/../y"));
    EXPECT_TRUE(CrossPromotionInfo::IsAppleId("1234567890"));
    // An empty store id is accepted, unlike an empty app id above: an app need not be in the
    // store.
    EXPECT_TRUE(CrossPromotionInfo::IsAppleId(""));
    EXPECT_FALSE(CrossPromotionInfo::IsAppleId("12a"));
    EXPECT_FALSE(CrossPromotionInfo::IsAppleId("1234567890123"));
    EXPECT_TRUE(CrossPromotionInfo::IsPackageName("com.maker.game"));
    // A package name needs at least two parts, and no part may be empty or start with a digit.
    EXPECT_FALSE(CrossPromotionInfo::IsPackageName("game"));
    EXPECT_FALSE(CrossPromotionInfo::IsPackageName("com..game"));
    EXPECT_FALSE(CrossPromotionInfo::IsPackageName("com.1game"));
    EXPECT_FALSE(CrossPromotionInfo::IsPackageName("com.game&x=1"));
    EXPECT_TRUE(CrossPromotionInfo::IsAmazonId("B07XJ8C8F5"));
    EXPECT_FALSE(CrossPromotionInfo::IsAmazonId("B07XJ8C8F5?x"));
}

TEST(CrossPromotionInfo, BadPromotionRecordsAreDroppedWithAWarning) {
    auto j = nlohmann::json::parse(R"([
        {"toApp":"com.a","placement":"MainBlock","adName":"a.bundle","eCPM":1.5},
        {"toApp":"com.b","placement":"ClearBlocks","adName":"../../evil","eCPM":1},
        {"toApp":"com.c","placement":"Banner","adName":"c","eCPM":1},
        {"toApp":"com.d","placement":"MainBlock","adName":"d","eCPM":-1},
        {"toApp":"com.e","placement":"MainBlock","adName":"e","eCPM":"2"},
        {"toApp":"com.f","placement":"MainBlock","adName":"f","eCPM":1e300},
        {"toApp":7,"placement":"MainBlock","adName":"g","eCPM":1},
        {"toApp":"com.h","placement":"MainBlock","adName":"h"},
        {"toApp":"com.i","placement":"MainBlock","adName":["i"],"eCPM":1},
        "not an object",
        {"toApp":"com.j","placement":"ClearBlocks","adName":"j","eCPM":0}
    ])");
    // The capture has to exist before the read, or the dropped records could not be counted below.
    engine::LogCapture log;
    auto ads = CrossPromotionInfo::ReadAdInfos(j);
    // Of the eleven entries, com.a, com.f and com.j survive in their original order; the other
    // eight give one warning each, so 3 + 8 accounts for the whole array.
    ASSERT_EQ(ads.size(), 3u);
    EXPECT_EQ(ads[0].toApp, "com.a");
    EXPECT_FLOAT_EQ(ads[0].eCPM, 1.5f);
    EXPECT_EQ(ads[1].toApp, "com.f");
    // 1e300 is a valid JSON number but far beyond the range of a float, so it must be limited
    // before it is narrowed. A negative eCPM is dropped instead, as com.d shows.
    EXPECT_FLOAT_EQ(ads[1].eCPM, CrossPromotionInfo::kMaxECPM) << "huge numbers are clamped";
    EXPECT_EQ(ads[2].toApp, "com.j");
    EXPECT_EQ(ads[2].placementType(), ostra::PlacementType::ClearBlocks);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "drops a bad"), 8);
    EXPECT_THROW(CrossPromotionInfo::ReadAdInfos(nlohmann::json::object()), std::runtime_error);
}

TEST(CrossPromotionInfo, AtMostOneHundredRecordsPerAnswer) {
    auto j = nlohmann::json::array();
    // The 250 records are valid and have distinct app ids, so only the cap can shorten the list.
    for (int i = 0; i < 250; ++i)
        j.push_back({{"toApp", "com.a" + std::to_string(i)},
                     {"placement", "MainBlock"},
                     {"adName", "x"},
                     {"eCPM", 1}});
    EXPECT_EQ(CrossPromotionInfo::ReadAdInfos(j).size(), CrossPromotionInfo::kMaxRecords);
}

TEST(CrossPromotionInfo, BasicInfoLimitsDefaultWhenOmittedOrOutOfRange) {
    // The defaults differ by field: the first two limits fall back to 0, the last two to -1.
    auto b = CrossPromotionInfo::ReadBasicInfo(nlohmann::json::object());
    EXPECT_EQ(b.clearUIBlockNum, 0);
    EXPECT_EQ(b.mainUIMaxSameAppNum, 0);
    EXPECT_EQ(b.clearUIMaxCPDisplayNum, -1);
    EXPECT_EQ(b.clearUIMaxAppDisplayNum, -1);
    // The J delimiter is needed because the text contains a closing parenthesis followed by a
    // quote, which would end a plain raw string early.
    auto j = nlohmann::json::parse(R"J({"clearUIBlockNum":4,"mainUIMaxSameAppNum":99999999999,
        "clearUIMaxCPDisplayNum":"2","clearUIMaxAppDisplayNum":2.5,
        "appInfos":[{"app":"com.a","apple":"123","googlePlay":"com.a","amazon":""},
                    {"app":"com.b","apple":"javascript:alert(1)"},{"app":""},
                    {"app":"com.c","googlePlay":5}]})J");
    b = CrossPromotionInfo::ReadBasicInfo(j);
    EXPECT_EQ(b.clearUIBlockNum, 4);
    // 99999999999 does not fit a 32-bit int and goes back to the default instead of being cut or
    // clamped. The string "2" and the fraction 2.5 are treated the same way below.
    EXPECT_EQ(b.mainUIMaxSameAppNum, 0);
    EXPECT_EQ(b.clearUIMaxCPDisplayNum, -1);
    EXPECT_EQ(b.clearUIMaxAppDisplayNum, -1);
    // Only com.a is left: com.b has an apple id that is not digits, the third entry has an empty
    // app, and com.c has a number as its package name.
    ASSERT_EQ(b.appInfos.size(), 1u);
    EXPECT_EQ(b.appInfos[0].apple, "123");
}

TEST(CrossPromotionInfo, DeeplyNestedOrBrokenAnswersAreRefusedBeforeParsing) {
    // The brackets balance, so this is well-formed JSON and only its depth can be the reason for
    // refusal.
    std::string deep = std::string(100000, '[') + std::string(100000, ']');
    EXPECT_FALSE(CrossPromotionInfo::ParseAnswer(deep).has_value());
    EXPECT_FALSE(CrossPromotionInfo::ParseAnswer("{\"result\":").has_value());
    // Brackets inside strings do not count.
    auto ok = CrossPromotionInfo::ParseAnswer(
        R"({"result":"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[\"{{{{{{{{{{{{{{{{{{{{"})");
    ASSERT_TRUE(ok.has_value());
    // The escaped quote does not end the string, so the braces after it must not count towards the
    // depth either.
    EXPECT_TRUE(CrossPromotionInfo::ResultOf(*ok).is_string());
    EXPECT_THROW(CrossPromotionInfo::ResultOf(nlohmann::json::array()), std::runtime_error);
}

}  // namespace
