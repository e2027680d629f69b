// The layering of design.md, section 1, checked on the source tree: folders lie in ranks, a
// folder includes only folders of its own rank or below, and no folders include one another in a
// loop. A new folder needs a rank here (and a line in design.md) before the test passes again.
#include "FolderGraph.h"

#include "engine/platform/FileSystem.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

namespace {

using ostra_test::FolderGraph;
namespace fs = std::filesystem;

const std::map<std::string, int>& Ranks() {
    static const std::map<std::string, int> ranks = {
        // The engine, from the operating system up.
        {"engine/platform", 1},   // files, sockets, HTTP transfers, crypto, device: no engine types
        {"engine/core", 2},       // objects, scene, frame loop, log, settings, random, workers
        {"engine/async", 3},      // tasks and the main-thread queue
        {"engine/resources", 3},  // assets by path, prefabs and scenes
        {"engine/input", 3},
        {"engine/physics", 3},
        {"engine/net", 4},  // HTTP and UDP services that hand results to the main thread
        {"engine/render", 4},
        {"engine/audio", 4},
        {"engine/ui", 5},
        {"engine/animation", 6},
        {"engine/tween", 6},
        // The game, over the whole engine.
        {"game/base", 1},  // log lines, value texts, the calendar type
        {"game/data", 2},
        {"game/platform", 2},  // stand-ins for vendor SDKs
        {"game/persist", 3},
        {"game/framework", 4},
        {"game/services", 4},
        {"game/core", 5},  // the battle session and the interfaces the battle parts implement
        {"game/hero", 6},
        {"game/weapons", 6},
        {"game/monsters", 6},
        {"game/drops", 6},
        {"game/ui/framework", 6},
        {"game/ui/screens", 7},
        {"game/autoplay", 8},  // the bot: reads the whole game, plays it through the input
    };
    return ranks;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += "  " + l + "\n";
    return out;
}

TEST(Layering, EveryIncludeGoesDownOrSideways) {
    FolderGraph g = FolderGraph::Read(OSTRA_SOURCE_DIR);
    ASSERT_TRUE(g.folders().count("engine/core")) << "the source tree was not found at " << OSTRA_SOURCE_DIR;
    auto bad = g.OrderViolations(Ranks());
    EXPECT_TRUE(bad.empty()) << "includes against the layering (design.md, section 1):\n" << Lines(bad);
}

TEST(Layering, NoFoldersIncludeEachOtherInALoop) {
    auto cycles = FolderGraph::Read(OSTRA_SOURCE_DIR).Cycles(Ranks());
    EXPECT_TRUE(cycles.empty()) << "folders in a loop:\n" << Lines(cycles);
}

// Game code owns no thread (its background work runs on engine services) and draws randomness
// only from the engine's seedable source, or cryptographic bytes through engine::Crypto.
TEST(Layering, GameCodeOwnsNoThreadAndHasNoRandomSourceOfItsOwn) {
    static const std::regex forbidden(
        R"(std::(thread|jthread|async)\b|pthread_create|#\s*include\s*<(thread|future|random)>|)"
        R"(std::(random_device|mt19937|mt19937_64|minstd_rand0?|default_random_engine|ranlux\w*)\b|)"
        R"(\b(s?rand|random|drand48|arc4random)\s*\()");
    std::vector<std::string> found;
    const fs::path game = fs::path(OSTRA_SOURCE_DIR) / "game";
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            auto comment = line.find("//");
            std::string code = comment == std::string::npos ? line : line.substr(0, comment);
            if (std::regex_search(code, forbidden))
                found.push_back(fs::relative(entry.path(), OSTRA_SOURCE_DIR).generic_string() + ":" +
                                std::to_string(n) + ": " + line);
        }
    }
    EXPECT_TRUE(found.empty()) << "threads or random sources in game code:\n" << Lines(found);
}

// The checker itself, on a small tree that has each fault once.
TEST(Layering, TheCheckFindsLoopsRisesAndNewFolders) {
    ostra_test::TempDir tree;
    tree.Write("engine/core/A.h", "#pragma once\n#include \"engine/platform/P.h\"\n");
    tree.Write("engine/platform/P.h", "#include <vector>\n  #  include \"engine/core/A.h\"\n");
    tree.Write("engine/extra/E.cpp", "#include \"game/base/G.h\"\n");
    tree.Write("game/base/G.h", "#include \"engine/core/A.h\"\n#include \"game/base/H.h\"\n");
    tree.Write("game/base/H.h", "// #include \"game/data/D.h\" is only a comment\n");
    // A folder below a ranked one belongs to it: no place of its own needed, no loop with it.
    tree.Write("game/base/more/M.h", "#include \"game/base/G.h\"\n");
    tree.Write("game/base/G.cpp", "#include \"game/base/more/M.h\"\n");
    FolderGraph g = FolderGraph::Read(tree.path());

    const std::set<std::string> folders = {"engine/core", "engine/platform", "engine/extra", "game/base",
                                           "game/base/more"};
    EXPECT_EQ(g.folders(), folders);
    EXPECT_EQ(g.edges().size(), 6u) << "same-folder includes and comments are not edges";

    std::map<std::string, int> ranks = {{"engine/platform", 1}, {"engine/core", 2}, {"game/base", 1}};
    auto bad = g.OrderViolations(ranks);
    ASSERT_EQ(bad.size(), 3u) << Lines(bad);
    EXPECT_EQ(bad[0], "engine/extra has no place in the layering");
    EXPECT_NE(bad[1].find("engine/platform/P.h:2: engine/platform (1) includes engine/core (2)"),
              std::string::npos)
        << bad[1];
    EXPECT_NE(bad[2].find("engine/extra/E.cpp:1: the engine includes the game"), std::string::npos) << bad[2];

    auto cycles = g.Cycles(ranks);
    ASSERT_EQ(cycles.size(), 1u) << Lines(cycles);
    EXPECT_NE(cycles[0].find("engine/core -> engine/platform (engine/core/A.h:2)"
                             " -> engine/core (engine/platform/P.h:2)"),
              std::string::npos)
        << cycles[0];
}

}  // namespace
