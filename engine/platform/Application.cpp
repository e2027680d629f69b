#include "engine/platform/Application.h"

#include "engine/platform/FileSystem.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace engine::Application {
namespace {
std::optional<std::string>& DataOverride() {
    static std::optional<std::string> p;
    return p;
}
std::string& DataCache() {
    static std::string p;
    return p;
}
std::string& AssetsCache() {
    static std::string p;
    return p;
}

std::string DefaultDataPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return FileSystem::Combine(xdg, "ostra");
    const char* home = std::getenv("HOME");
    return FileSystem::Combine(FileSystem::Combine(home && *home ? home : ".", ".local/share"), "ostra");
}

std::string FindAssets() {
    if (const char* env = std::getenv("OSTRA_ASSETS"); env && *env) return env;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (auto dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
            auto candidate = dir / "assets";
            if (std::filesystem::is_directory(candidate / "Config", ec)) return candidate.string();
            if (dir == dir.root_path()) break;
        }
    }
#ifdef OSTRA_SOURCE_DIR
    return std::string(OSTRA_SOURCE_DIR) + "/assets";
#else
    return "assets";
#endif
}
}  // namespace

const std::string& persistentDataPath() {
    std::string& cache = DataCache();
    if (cache.empty()) {
        cache = DataOverride() ? *DataOverride() : DefaultDataPath();
        FileSystem::CreateDirectories(cache);
    }
    return cache;
}

void SetPersistentDataPath(const std::string& path) {
    DataOverride() = path;
    DataCache().clear();
}

void ResetPersistentDataPath() {
    DataOverride().reset();
    DataCache().clear();
}

const std::string& assetsPath() {
    std::string& cache = AssetsCache();
    if (cache.empty()) cache = FindAssets();
    return cache;
}

void SetAssetsPath(const std::string& path) { AssetsCache() = path; }

}  // namespace engine::Application
