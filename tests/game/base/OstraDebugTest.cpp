/*
 * Checks the exact text OstraDebug hands to the engine log. Each test opens a LogCapture first,
 * logs through the three levels and then compares the captured entries in call order, so a changed
 * prefix, colour or conversion shows as a string mismatch.
 */
#include "game/base/OstraDebug.h"
#include "game/data/BulletType.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace ostra {
namespace {

// Offers nothing but ToString, so its text in the log can only have come from that method.
struct Dumpable {
    std::string ToString() const { return "dumped"; }
};

TEST(OstraDebug, EachLevelHasItsPrefixAndColour) {
    engine::LogCapture log;
    OstraDebug::Log("hello");
    OstraDebug::Warning("careful");
    OstraDebug::Error("broken");
    ASSERT_EQ(log.entries().size(), 3u);
    EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Info);
    EXPECT_EQ(log.entries()[0].message, "<color=EEEEE0>[Pylo] hello</color>");
    EXPECT_EQ(log.entries()[1].level, engine::LogLevel::Warning);
    EXPECT_EQ(log.entries()[1].message, "<color=green>[Pylo] careful</color>");
    EXPECT_EQ(log.entries()[2].level, engine::LogLevel::Error);
    EXPECT_EQ(log.entries()[2].message, "<color=red>[Pylo] broken</color>");
}

TEST(OstraDebug, ObjectsAreWrittenInTheirStringForm) {
    engine::LogCapture log;
    OstraDebug::Log(12);
    OstraDebug::Log(0.5f);
    OstraDebug::Warning(Dumpable{});
    OstraDebug::Error(BulletType::Fireball);
    // A null pointer is logged without being followed: the prefix and colour remain and the text
    // between them is empty.
    const Dumpable* none = nullptr;
    OstraDebug::Log(none);
    std::vector<std::string> lines;
    for (const auto& e : log.entries()) lines.push_back(e.message);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "<color=EEEEE0>[Pylo] 12</color>",
                         "<color=EEEEE0>[Pylo] 0.5</color>",
                         "<color=green>[Pylo] dumped</color>",
                         "<color=red>[Pylo] Fireball</color>",
                         "<color=EEEEE0>[Pylo] </color>",
                     }));
}

}  // namespace
}  // namespace ostra
