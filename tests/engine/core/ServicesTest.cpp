/*
 * Runs configuration lookup, the persistent data folder and whole-file writes against temporary
 * folders. The config test sends one key, window.width, through its layers: 540 from a file, 600
 * from the environment, 720 from a command line argument. Config values, the data path and
 * environment variables belong to the whole process, so the tests that change them restore or
 * clear them before they end.
 */
#include "support/EngineFixture.h"

#include "engine/core/Config.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"

#include <cstdlib>
#include <sys/stat.h>

using namespace engine;
using ostra_test::TempDir;

TEST(Config, FilesThenEnvironmentThenCommandLine) {
    TempDir dir;
    dir.Write("Config/a.json",
              R"({"window": {"width": 540, "title": "Ostra"}, "storage.key": "k1", "debug": true})");
    dir.Write("Config/b.json", R"({"service": {"ntp": "pool.example"}})");
    dir.Write("Config/broken.json", R"({"x": )");
    LogCapture log;
    // Values left by an earlier test would otherwise mix with the files loaded here.
    Config::Clear();
    Config::LoadFolder(dir.path() + "/Config");
    // A file that does not parse costs one logged error, and the values of a.json and b.json are
    // still there.
    EXPECT_EQ(log.Count(LogLevel::Error, "broken.json"), 1);
    EXPECT_EQ(Config::GetInt("window.width"), 540);
    EXPECT_EQ(Config::GetString("window.title"), "Ostra");
    EXPECT_TRUE(Config::GetBool("debug"));
    EXPECT_EQ(Config::GetString("service.ntp"), "pool.example");
    EXPECT_EQ(Config::GetInt("window.title", 7), 7) << "not a number: the fallback";
    EXPECT_EQ(Config::GetFloat("missing", 2.5f), 2.5f);

    ::setenv("OSTRA_WINDOW_WIDTH", "600", 1);
    // The folder is not loaded again after setenv, so the variable has to win over the stored 540
    // by itself. Its name is the key in upper case, with OSTRA_ in front and the dot turned into
    // an underscore.
    EXPECT_EQ(Config::GetInt("window.width"), 600);
    EXPECT_TRUE(Config::SetFromArgument("window.width=720"));
    // The variable still says 600 here, so 720 shows that the argument outranks it.
    EXPECT_EQ(Config::GetInt("window.width"), 720);
    // An argument needs an equals sign and a key in front of it.
    EXPECT_FALSE(Config::SetFromArgument("novalue"));
    EXPECT_FALSE(Config::SetFromArgument("=5"));
    ::unsetenv("OSTRA_WINDOW_WIDTH");
    Config::Clear();
}

TEST(Application, DataFolderFromXdgOrOverride) {
    TempDir dir;
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied because the setenv below may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    // Forgets a path worked out earlier, so that the next read looks at XDG_DATA_HOME again.
    Application::ResetPersistentDataPath();
    EXPECT_EQ(Application::persistentDataPath(), dir.path() + "/ostra");
    EXPECT_TRUE(FileSystem::IsDirectory(dir.path() + "/ostra")) << "made on first use";
    Application::SetPersistentDataPath(dir.path() + "/custom");
    EXPECT_EQ(Application::persistentDataPath(), dir.path() + "/custom");
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    Application::ResetPersistentDataPath();
}

TEST(FileSystem, AtomicWriteReplacesWholeOrLeavesTheOldFile) {
    TempDir dir;
    std::string path = dir.path() + "/save/record.dat";
    // Nothing creates the "save" folder beforehand, so the write has to make it.
    ASSERT_TRUE(FileSystem::WriteAllText(path, "first"));
    ASSERT_TRUE(FileSystem::WriteAllText(path, "second"));
    std::string text;
    ASSERT_TRUE(FileSystem::ReadAllText(path, text));
    EXPECT_EQ(text, "second");
    EXPECT_EQ(FileSystem::ListDirectory(dir.path() + "/save"), std::vector<std::string>{"record.dat"})
        << "no temporary left";
    // A target that cannot be replaced (a folder stands there) fails and is reported.
    ::mkdir((dir.path() + "/save/blocked").c_str(), 0755);
    FileSystem::WriteAllText(dir.path() + "/save/blocked/inner", "x");
    EXPECT_FALSE(FileSystem::WriteAllText(dir.path() + "/save/blocked", "y"));
    EXPECT_FALSE(FileSystem::ReadAllText(dir.path() + "/nothing", text));
    EXPECT_EQ(text, "second") << "a failed read leaves the output alone";
}
