#include "support/EngineFixture.h"

#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "engine/resources/Resources.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace ostra_test {
namespace fs = std::filesystem;

namespace {
// Tests never open a real window or sound device, whatever the machine has.
const bool kHeadlessDrivers = [] {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
// Nor do they open links in a browser: a link a test opens is only refused or taken here.
const bool kNoLinkHandler = [] {
    engine::Application::SetOpenUrlHandler([](const std::string&) { return true; });
    return true;
}();
}  // namespace

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    path_ = (fs::temp_directory_path() /
             ("ostra-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                .string();
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

std::string TempDir::Write(const std::string& relative, const std::string& text) const {
    std::string full = engine::FileSystem::Combine(path_, relative);
    EXPECT_TRUE(engine::FileSystem::WriteAllText(full, text)) << full;
    return full;
}

ScopedAssetsRoot::ScopedAssetsRoot(const std::string& root) : previous_(engine::Application::assetsPath()) {
    engine::Resources::UnloadAll();
    engine::Application::SetAssetsPath(root);
}

ScopedAssetsRoot::~ScopedAssetsRoot() {
    engine::Resources::UnloadAll();
    engine::Application::SetAssetsPath(previous_);
}

}  // namespace ostra_test
