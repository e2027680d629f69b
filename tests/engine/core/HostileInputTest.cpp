// Files, settings and paths that are damaged or made to hurt: each is refused with the reader's
// usual error line, never a crash, an escaping exception or a value read as another. Every case
// here was found by the loaders' fuzzer (tools/fuzz), whose corpus keeps the same inputs.

#include "support/EngineFixture.h"

#include "engine/animation/AnimatorController.h"
#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonText.h"
#include "engine/render/Atlas.h"
#include "engine/render/Texture.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using namespace engine;
using ostra_test::EngineFixture;

namespace {

using namespace std::string_literals;

// Wraps `inner` in `depth` arrays: Nested(2) gives [[1]]. With an empty `inner` the innermost
// array is empty, so the text is still well-formed JSON and only its depth can be the reason to
// refuse it.
std::string Nested(int depth, const std::string& inner = "1") {
    return std::string(static_cast<size_t>(depth), '[') + inner +
           std::string(static_cast<size_t>(depth), ']');
}

TEST(JsonText, OneNestingLimitCountsOnlyArraysAndObjectsOutsideStrings) {
    nlohmann::json j;
    JsonText::Error error;
    EXPECT_TRUE(JsonText::Parse(Nested(JsonText::kMaxDepth), j, error)) << error.reason;
    EXPECT_FALSE(JsonText::Parse(Nested(JsonText::kMaxDepth + 1), j, error));
    EXPECT_NE(error.reason.find("deeper than 64 levels"), std::string::npos) << error.reason;
    // The bracket that breaks the limit is number kMaxDepth + 1, and the reported byte counts from
    // one, so both are the same number. The message above spells out 64, so a new limit means a
    // new text there too.
    EXPECT_EQ(error.byte, static_cast<size_t>(JsonText::kMaxDepth + 1));
    // Brackets in strings, escaped quotes included, are text.
    const std::string text = R"({"a": ")" + std::string(500, '[') + R"(\"[[[", "b": [[1]]})";
    // Real nesting here is only three: the object and the two arrays of "b". A scan that counted
    // the 500 brackets inside the string would refuse the text, and one that took the escaped
    // quote for the string's end would lose its place.
    EXPECT_TRUE(JsonText::Parse(text, j, error)) << error.reason;
    EXPECT_EQ(j["b"][0][0], 1);
    // A million levels are refused at once, not built.
    EXPECT_FALSE(JsonText::Parse(Nested(1'000'000), j, error));
    nlohmann::ordered_json o;
    // The same guard has to hold for ordered_json and for objects, not just for json and arrays.
    EXPECT_FALSE(JsonText::Parse(std::string(1'000'000, '{'), o, error));
}

TEST(JsonText, NumbersBeyondADoubleAreAnErrorNotAnException) {
    nlohmann::json j;
    JsonText::Error error;
    // The largest double is about 1.8e308. The JSON library throws on a literal beyond it, so
    // Parse has to turn that into a false return whose reason quotes the number.
    EXPECT_FALSE(JsonText::Parse("[1e400, 0]", j, error));
    EXPECT_NE(error.reason.find("1e400"), std::string::npos) << error.reason;
    EXPECT_FALSE(JsonText::Parse("{\"a\": 1", j, error));
    EXPECT_FALSE(error.reason.empty());
    // 1e308 still fits, and -1e-400 is too small to represent and rounds to zero, which is no
    // error.
    EXPECT_TRUE(JsonText::Parse("[1e308, -1e-400]", j, error)) << "large and tiny doubles are fine";
}

class HostileTemplates : public EngineFixture {};

TEST_F(HostileTemplates, EachFaultIsOneErrorLineAndNoObject) {
    // Each row holds a label for the trace, the template text and a piece of the expected error
    // line. The integers are picked so that plain truncation to 32 bits would give a believable
    // value: 4294967304 is 2^32 + 8 and would pass as layer 8, 4294967297 would become 1, and
    // -2147483649 is one below the smallest int. The float rows lie above about 3.4028e38 but,
    // 1e400 apart, are still valid doubles, so the JSON parser lets them through and the field
    // reader must catch them.
    const struct {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"NUL as a vector member's key", R"({"name":"A","transform":{"position":{"\u0000":1}}})",
         "unexpected member \"\\u0000\""},
        {"two-character vector key", R"({"name":"A","transform":{"position":{"xy":1}}})",
         "unexpected member \"xy\""},
        {"number beyond a double", R"({"name":"A","transform":{"position":[1e400, 0]}})", "malformed JSON"},
        {"layer that would wrap to 8", R"({"name":"A","layer":4294967304})", "from 0 to 31"},
        {"layer as a huge float", R"({"name":"A","layer":1e300})", "from 0 to 31"},
        {"sorting order beyond an int",
         R"({"name":"A","components":[{"type":"SpriteRenderer","sortingOrder":1e300}]})",
         "out of the 32-bit range"},
        {"int field that would wrap to 1",
         R"({"name":"A","components":[{"type":"SpriteRenderer","sortingOrder":4294967297}]})",
         "out of the 32-bit range"},
        {"int field below the range",
         R"({"name":"A","components":[{"type":"SpriteRenderer","sortingOrder":-2147483649}]})",
         "out of the 32-bit range"},
        {"padding beyond an int",
         R"({"name":"A","components":[{"type":"RectTransform"},
             {"type":"GridLayoutGroup","padding":{"left":3.4e38}}]})",
         "out of the 32-bit range"},
        {"scale beyond a float", R"({"name":"A","transform":{"scale":1e39}})", "out of the range of a float"},
        {"position beyond a float", R"({"name":"A","transform":{"position":[3.5e38, 0]}})",
         "out of the range of a float"},
        {"rotation beyond a float", R"({"name":"A","transform":{"rotation":-1e300}})",
         "out of the range of a float"},
        {"children nested deeper than the limit",
         R"({"name":"A","children":)" +
             [] {
                 std::string s;
                 // Each round opens an array and an object, so 5000 rounds make 10000 levels, and
                 // the second loop closes them in reverse order. The text is well-formed, which
                 // leaves depth as its only fault.
                 for (int i = 0; i < 5000; ++i) s += R"([{"children":)";
                 s += "[]";
                 for (int i = 0; i < 5000; ++i) s += "}]";
                 return s;
             }() +
             "}",
         "deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so the count of one below cannot include lines from an
        // earlier row.
        LogCapture log;
        EXPECT_EQ(Prefab::ParseTemplate(c.text, "X.prefab.json"), nullptr);
        // ASSERT rather than EXPECT: the lines after it read element 0, which does not exist if
        // nothing was logged.
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_NE(log.Lines(LogLevel::Error)[0].find(c.reason), std::string::npos)
            << log.Lines(LogLevel::Error)[0];
        EXPECT_NE(log.Lines(LogLevel::Error)[0].find("X.prefab.json"), std::string::npos);
    }
    // The edges of the ranges still read.
    LogCapture log;
    // 31 is the highest layer, -2147483648 the lowest int, and 3.4e38 lies just under the largest
    // float. A range check that is off by one, or that refuses the bound itself, fails here.
    auto ok = Prefab::ParseTemplate(
        R"({"name":"A","layer":31,"transform":{"position":[3.4e38, -3.4e38]},
            "components":[{"type":"SpriteRenderer","sortingOrder":-2147483648}]})",
        "X.prefab.json");
    ASSERT_NE(ok, nullptr) << (log.entries().empty() ? "" : log.entries()[0].message);
    EXPECT_EQ(ok->layer(), 31);
}

TEST_F(HostileTemplates, ScenesRefuseTheSameFaults) {
    for (const std::string& text : {R"({"roots":[{"name":"A","transform":{"position":[1e400, 0]}}]})"s,
                                    R"({"roots":[{"name":"A","transform":{"position":{"\u0000":1}}}]})"s,
                                    R"({"roots":)" + Nested(100000, "") + "}"}) {
        LogCapture log;
        std::vector<std::unique_ptr<GameObject>> roots;
        EXPECT_FALSE(Prefab::ParseScene(text, "Scenes/X.scene.json", roots));
        // A refused scene must hand back no roots at all, not the ones read before the fault.
        EXPECT_TRUE(roots.empty());
        EXPECT_EQ(log.Count(LogLevel::Error, "Scenes/X.scene.json"), 1);
    }
}

TEST(HostilePaths, ANulInAResourcePathFindsNothing) {
    // These two show that the assets are really there. Without them, every "not found" below would
    // also pass with no assets folder.
    EXPECT_TRUE(Resources::Exists("Data/RoleTemplate"));
    EXPECT_FALSE(Resources::AssetPathsIn("Data").empty());
    // The s suffix keeps the NUL and what follows it; a plain C string would end there. Cut at the
    // NUL, "Data/RoleTemplate\0.png" would name an existing asset and "..\0" the parent folder.
    for (const std::string& path :
         {"..\0"s, "Data/..\0"s, "Data/RoleTemplate\0.png"s, "Data\0/../.."s, "\0"s}) {
        // The lengths 3, 8, 22, 11 and 1 all differ, so the length is enough to tell which path
        // failed.
        SCOPED_TRACE(path.size());
        EXPECT_FALSE(Resources::Exists(path));
        EXPECT_EQ(Resources::Load(path), nullptr);
        EXPECT_TRUE(Resources::AssetPathsIn(path).empty()) << "would list the folder above the assets root";
    }
}

class HostileSettings : public ::testing::Test {
protected:
    // Config is global, so values left behind would reach the next test; the exact comparison of
    // Config::Keys() below depends on starting empty. TearDown also runs after a failed ASSERT.
    void TearDown() override { Config::Clear(); }
};

TEST_F(HostileSettings, NumbersOutOfRangeAreErrorsAndGiveTheDefault) {
    LogCapture log;
    // Loading succeeds because the file is valid JSON: "1e400", "inf" and "nan" are strings here,
    // and 1e300 fits a double. The range is checked only when a getter asks for an int or a float.
    ASSERT_TRUE(Config::LoadText(
        R"({"a": {"big": "4294967297", "low": "-2147483649", "max": 2147483647, "min": -2147483648,
                  "huge": 1e300, "tooFar": "1e400", "inf": "inf", "nan": "nan", "ok": "0.25"}})",
        "Config/a.json"));
    EXPECT_EQ(Config::GetInt("a.big", 7), 7) << "not 1";
    EXPECT_EQ(Config::GetInt("a.big", 7), 7);
    EXPECT_EQ(Config::GetInt("a.low", 7), 7);
    EXPECT_EQ(Config::GetInt("a.max", 7), 2147483647);
    EXPECT_EQ(Config::GetInt("a.min", 7), -2147483648);
    EXPECT_EQ(Config::GetFloat("a.huge", 2.0f), 2.0f);
    EXPECT_EQ(Config::GetFloat("a.tooFar", 2.0f), 2.0f);
    EXPECT_EQ(Config::GetFloat("a.inf", 2.0f), 2.0f);
    EXPECT_EQ(Config::GetFloat("a.nan", 2.0f), 2.0f);
    EXPECT_EQ(Config::GetFloat("a.ok", 2.0f), 0.25f);
    EXPECT_EQ(log.Count(LogLevel::Error, "a.big"), 1) << "said once, however often it is read";
    // One line each for big, low, huge, tooFar, inf and nan. The second read of a.big adds none,
    // and max, min and ok are in range.
    EXPECT_EQ(log.Count(LogLevel::Error), 6);
    // Text that is not a number at all is a plain fallback, as before.
    Config::Set("a.word", "many");
    EXPECT_EQ(Config::GetInt("a.word", 3), 3);
}

TEST_F(HostileSettings, ADeeplyNestedOrOverflowingFileIsSkippedWithOneLine) {
    ostra_test::TempDir dir;
    std::string deep;
    // Every round opens one object, and the same number of braces closes them, so the file is
    // valid apart from its 200000 levels.
    for (int i = 0; i < 200000; ++i) deep += R"({"a":)";
    deep += "1" + std::string(200000, '}');
    dir.Write("Config/1-deep.json", deep);
    dir.Write("Config/2-number.json", R"({"b": [1e400, 0]})");
    dir.Write("Config/3-good.json", R"({"c": {"d": 4}})");
    LogCapture log;
    Config::LoadFolder(dir.path() + "/Config");
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(log.Count(LogLevel::Error, "1-deep.json"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "2-number.json"), 1);
    EXPECT_EQ(Config::GetInt("c.d"), 4);
    // Neither refused file leaves a key behind, not even "b", whose array is broken only at its
    // first number.
    EXPECT_EQ(Config::Keys(), std::vector<std::string>{"c.d"});
}

// A bad position or size costs the atlas that one frame, while a bad pivot keeps the frame; either
// way the rest of the atlas loads.
TEST(HostileAssets, AtlasNumbersBeyondAFloatSkipTheFrameOrKeepTheCentre) {
    LogCapture log;
    auto atlas = Atlas::Parse(R"({"image": "x.png", "frames": [
        {"name": "far", "x": 1e300, "y": 0, "w": 4, "h": 4},
        {"name": "wide", "x": 0, "y": 0, "w": 1e39, "h": 4},
        {"name": "pivot", "x": 0, "y": 0, "w": 4, "h": 4, "pivot": [1e39, 0]}]})",
                              std::make_unique<Texture>(16, 4, std::vector<uint32_t>(64, 0xffffffffu)),
                              "t.atlas.json");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->GetSprite("far"), nullptr);
    EXPECT_EQ(atlas->GetSprite("wide"), nullptr);
    ASSERT_NE(atlas->GetSprite("pivot"), nullptr);
    // One error for each of the three frames. This total has to be checked before the next Parse,
    // which logs into the same capture.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_EQ(Atlas::Parse("{\"frames\": " + Nested(100000, "") + "}",
                           std::make_unique<Texture>(1, 1, std::vector<uint32_t>(1, 0u)), "deep.atlas.json"),
              nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "deep.atlas.json"), 1);
}

// Unlike an atlas, a controller with one bad number is refused whole. 1e300 and -1e39 parse as
// doubles and fail as floats, while 1e400 and the deep nesting already fail in the JSON parser.
TEST(HostileAssets, ControllerNumbersBeyondAFloatAreRefused) {
    for (const std::string& text :
         {R"({"states":[{"name":"A","fps":1e300}]})"s, R"({"states":[{"name":"A","length":-1e39}]})"s,
          R"({"states":[{"name":"A","scale":[[0, 1], [1e300, 2]]}]})"s,
          R"({"states":[{"name":"A","fps":1e400}]})"s, "{\"states\":" + Nested(100000, "") + "}"}) {
        LogCapture log;
        // Only the first 60 characters are printed, since the nested text runs to 200000 brackets.
        EXPECT_EQ(AnimatorController::Parse(text, "x.controller.json"), nullptr) << text.substr(0, 60);
        EXPECT_EQ(log.Count(LogLevel::Error, "x.controller.json"), 1);
    }
}

}  // namespace
