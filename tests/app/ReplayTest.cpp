// A recorded run played back: the same seed and the same input give the same battles.

#include "OstraRun.h"
#include "support/EngineFixture.h"

#include "engine/input/InputRecording.h"

#include <gtest/gtest.h>

namespace {

using ostra_test::Lines;
using ostra_test::RunOstra;

class ReplayTest : public ::testing::Test {
protected:
    ostra_test::TempDir dir;
    std::string Data(const std::string& name) const { return dir.path() + "/" + name; }
};

TEST_F(ReplayTest, AReplayedAutoplayRunEndsWithTheSameSummariesBitForBit) {
    // Two stage battles, so that the second's fresh seed and scene are replayed too, and an endless
    // battle with another hero; each run from its own fresh data folder, as the recording had.
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::vector<std::string> seeds;
    };
    const Case cases[] = {
        {"stage 1, two battles",
         {"--autoplay-battles", "2", "--stage", "1", "--seconds", "25", "--seed", "11"},
         {"\"seed\":11", "\"seed\":12"}},
        {"endless, FrostKing",
         {"--endless", "--hero", "3", "--seconds", "30", "--seed", "4"},
         {"\"seed\":4"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string tag = std::to_string(n++);
        const std::string rec = Data("run" + tag + ".json");
        std::vector<std::string> args = {"--headless",    "--autoplay", "--data-dir",
                                         Data("a" + tag), "--record",   rec};
        args.insert(args.end(), c.args.begin(), c.args.end());
        auto recorded = RunOstra(args, dir.path());
        ASSERT_EQ(recorded.exitCode, 0) << c.what << "\n" << recorded.err;
        const auto lines = Lines(recorded.out);
        ASSERT_EQ(lines.size(), c.seeds.size()) << c.what << "\n" << recorded.out;
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_NE(lines[i].find(c.seeds[i]), std::string::npos) << c.what << ": " << lines[i];

        std::string error;
        auto file = engine::InputRecording::Load(rec, error);
        ASSERT_TRUE(file) << error;
        EXPECT_FALSE(file->events.empty()) << c.what << ": the bot fed no input";
        EXPECT_EQ(file->RunValue("autoplay"), "1");

        // The replay is started with nothing but the file: the run's options come from it.
        auto replayed = RunOstra({"--headless", "--data-dir", Data("b" + tag), "--replay", rec}, dir.path());
        ASSERT_EQ(replayed.exitCode, 0) << c.what << "\n" << replayed.err;
        EXPECT_EQ(replayed.out, recorded.out) << c.what;
    }
}

// On progress saved as eleven won stages the endless button is open: the bot taps it, and after
// the hero falls goes from the result screen back to the menu and taps it again, with no direct
// entry. The prepared progress is part of the run, so the replay prepares it too.
TEST_F(ReplayTest, EndlessBattlesOnPreparedProgressAreReachedThroughTheMenuAndReplay) {
    const std::string rec = Data("endless.json");
    auto recorded = RunOstra({"--headless", "--autoplay", "--endless", "--won-stages", "11",
                              "--autoplay-battles", "2", "--seed", "7", "--data-dir", Data("a"),
                              "--record", rec},
                             dir.path());
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    EXPECT_EQ(recorded.err.find("locked"), std::string::npos) << "entered directly:\n" << recorded.err;
    const auto lines = Lines(recorded.out);
    ASSERT_EQ(lines.size(), 2u) << recorded.out;
    for (const std::string& line : lines) {
        EXPECT_NE(line.find("\"mode\":\"endless\""), std::string::npos) << line;
        EXPECT_NE(line.find("\"result\":\"failure\""), std::string::npos) << "not ended: " << line;
    }
    std::string error;
    auto file = engine::InputRecording::Load(rec, error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->RunValue("wonStages"), "11");
    auto replayed = RunOstra({"--headless", "--data-dir", Data("b"), "--replay", rec}, dir.path());
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(replayed.out, recorded.out);
}

TEST_F(ReplayTest, APlainBattleWithRecordedKeysReplaysTheSame) {
    // Keys come from the recording alone here: a hand-written file walks the hero left and up.
    engine::InputRecording keys;
    keys.run = {{"seed", "5"},    {"stage", "1"},    {"endless", "0"}, {"hero", "0"},    {"autoplay", "0"},
                {"battles", "1"}, {"seconds", "12"}, {"frames", "0"},  {"headless", "1"}};
    using K = engine::RecordedInput::Kind;
    keys.events = {{70, K::KeyDown, static_cast<int>(engine::KeyCode::A)},
                   {300, K::KeyDown, static_cast<int>(engine::KeyCode::W)},
                   {500, K::KeyUp, static_cast<int>(engine::KeyCode::A)}};
    std::string error;
    ASSERT_TRUE(keys.Save(Data("keys.json"), error)) << error;
    auto first = RunOstra({"--headless", "--data-dir", Data("a"), "--replay", Data("keys.json")}, dir.path());
    auto second =
        RunOstra({"--headless", "--data-dir", Data("b"), "--replay", Data("keys.json")}, dir.path());
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_NE(first.out.find("\"battleTime\":12.0"), std::string::npos) << first.out;
    EXPECT_EQ(second.out, first.out);
}

TEST_F(ReplayTest, ABrokenRecordingIsRefusedWithItsReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"not json", "not JSON"},
        {R"({"format":"ostra-input","version":7,"events":[]})", "another version"},
        {R"({"format":"ostra-input","version":1,"events":[[5,"down","W"],[4,"up","W"]]})",
         "its frame goes back"},
        {R"({"format":"ostra-input","version":1,"run":{"seed":"x"},"events":[]})", "how its run was started"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.Write("bad.json", c.text);
        auto r = RunOstra({"--headless", "--data-dir", Data("d"), "--replay", path}, dir.path());
        EXPECT_EQ(r.exitCode, 2) << c.text;
        EXPECT_TRUE(r.out.empty()) << c.text << ": " << r.out;
        EXPECT_NE(r.err.find("ostra: --replay: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.text << " -> " << r.err;
    }
    auto missing = RunOstra({"--headless", "--replay", Data("none.json")}, dir.path());
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
}

}  // namespace
