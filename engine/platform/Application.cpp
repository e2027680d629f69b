/*
 * Resolves the data and assets folders on first use and caches each in a function-local static,
 * where an empty string means not resolved yet. Changing or dropping the data override clears that
 * cache, so the next request resolves again. The path getters return references to the caches, so
 * a later change shows through references handed out earlier. Links are checked here before the
 * installed handler or SDL sees them.
 */
#include "engine/platform/Application.h"

#include "engine/platform/FileSystem.h"

#include <SDL.h>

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

// A variable that is set but empty counts as unset. Without a usable HOME the path is relative to
// the working directory.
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
            // A folder named assets is accepted only when it holds a Config folder; otherwise the
            // climb goes on.
            if (std::filesystem::is_directory(candidate / "Config", ec)) return candidate.string();
            // The root's parent is the root itself, so without this stop the loop would never end.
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

// An empty path makes the next assetsPath() search again.
void SetAssetsPath(const std::string& path) { AssetsCache() = path; }

namespace {
std::function<bool(const std::string&)>& OpenUrlHandler() {
    static std::function<bool(const std::string&)> handler;
    return handler;
}
}  // namespace

bool OpenUrl(const std::string& url) {
    if (url.rfind("https://", 0) != 0 || url.size() <= 8) return false;
    for (unsigned char c : url)
        if (c <= 32 || c >= 127) return false;  // no spaces, controls or raw non-ASCII in a link
    if (auto& handler = OpenUrlHandler()) return handler(url);
    return SDL_OpenURL(url.c_str()) == 0;
}

void SetOpenUrlHandler(std::function<bool(const std::string&)> handler) {
    OpenUrlHandler() = std::move(handler);
}

}  // namespace engine::Application
