#include "engine/resources/Resources.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"

#include <algorithm>
#include <map>
#include <set>

namespace engine {
namespace {

struct Kind {
    std::string suffix;
    int priority;
    AssetLoader loader;
};

struct Registry {
    std::vector<Kind> kinds;  // highest priority first
    // Keyed by file path: one file is one asset, whichever way it is asked for.
    std::map<std::string, std::unique_ptr<Object>> cache;
    std::set<std::string> failed;   // files that did not load; not retried until UnloadAll
    std::set<std::string> loading;  // files whose loader is running (an asset may load others)
    // Asked path -> (type asked for, what was found), for the assets root `foundRoot`.
    std::map<std::string, std::vector<std::pair<const void*, Object*>>, std::less<>> found;
    std::string foundRoot;
};

Registry& R() {
    static Registry r = [] {
        Registry reg;
        reg.kinds.push_back(
            {".json", -100, [](const std::string& file, const std::string&) -> std::unique_ptr<Object> {
                 std::string text;
                 if (!FileSystem::ReadAllText(file, text)) {
                     Log::Error("Resources: cannot read " + file);
                     return nullptr;
                 }
                 return std::make_unique<TextAsset>(std::move(text));
             }});
        reg.kinds.push_back(
            {".txt", -100, [](const std::string& file, const std::string&) -> std::unique_ptr<Object> {
                 std::string text;
                 if (!FileSystem::ReadAllText(file, text)) return nullptr;
                 return std::make_unique<TextAsset>(std::move(text));
             }});
        return reg;
    }();
    return r;
}

bool SafePath(const std::string& path) {
    // Resource paths come from data files; keep them inside the assets root. A NUL would end
    // the path early at the operating system ("..\0" would name the folder above the root).
    if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "..") return false;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return true;
}

Object* LoadFile(const Kind& kind, const std::string& file, const std::string& path) {
    Registry& r = R();
    if (auto it = r.cache.find(file); it != r.cache.end()) return it->second.get();
    if (r.failed.count(file)) return nullptr;
    // A template that names itself (or a ring of assets that name each other) would recurse
    // until the stack overflows: the inner request is refused and the outer load goes on.
    if (!r.loading.insert(file).second) {
        Log::Error("Resources: " + path + " refers to itself while it loads (" + file + ")");
        return nullptr;
    }
    std::unique_ptr<Object> asset;
    try {
        asset = kind.loader(file, path);
    } catch (...) {
        r.loading.erase(file);
        throw;
    }
    r.loading.erase(file);
    if (!asset) {
        r.failed.insert(file);
        return nullptr;
    }
    if (auto* a = dynamic_cast<Asset*>(asset.get())) a->path = path;
    Object* raw = asset.get();
    r.cache.emplace(file, std::move(asset));
    return raw;
}

}  // namespace

std::string Resources::Root() { return Application::assetsPath(); }

void Resources::ForEachCandidate(const std::string& path, const std::function<bool(Object*)>& visit) {
    if (!SafePath(path)) return;
    std::string base = FileSystem::Combine(Root(), path);
    // Copy: a loader may register further kinds while it runs.
    std::vector<Kind> kinds = R().kinds;
    for (const Kind& k : kinds) {
        std::string file = base + k.suffix;
        if (!FileSystem::Exists(file) || FileSystem::IsDirectory(file)) continue;
        if (Object* o = LoadFile(k, file, path); o && visit(o)) return;
    }
}

Object* Resources::Load(const std::string& path) {
    if (Object* known = Found(path, nullptr)) return known;
    Object* found = nullptr;
    ForEachCandidate(path, [&](Object* o) {
        found = o;
        return true;
    });
    if (found) RememberFound(path, nullptr, found);
    return found;
}

Object* Resources::Found(const std::string& path, const void* typeKey) {
    Registry& r = R();
    if (r.found.empty() || r.foundRoot != Application::assetsPath()) return nullptr;
    auto it = r.found.find(path);
    if (it == r.found.end()) return nullptr;
    for (const auto& [key, asset] : it->second)
        if (key == typeKey) return asset;
    return nullptr;
}

void Resources::RememberFound(const std::string& path, const void* typeKey, Object* asset) {
    Registry& r = R();
    if (r.foundRoot != Application::assetsPath()) {
        r.found.clear();
        r.foundRoot = Application::assetsPath();
    }
    auto& entries = r.found[path];
    for (auto& [key, known] : entries)
        if (key == typeKey) {
            known = asset;
            return;
        }
    entries.emplace_back(typeKey, asset);
}

bool Resources::Exists(const std::string& path) {
    if (!SafePath(path)) return false;
    std::string base = FileSystem::Combine(Root(), path);
    return std::any_of(R().kinds.begin(), R().kinds.end(),
                       [&](const Kind& k) { return FileSystem::Exists(base + k.suffix); });
}

std::vector<std::string> Resources::AssetPathsIn(const std::string& folder) {
    std::vector<std::string> out;
    if (!folder.empty() && !SafePath(folder)) return out;
    std::vector<Kind> kinds = R().kinds;
    // Longest suffix first, so "X.atlas.json" is an atlas and not a ".json".
    std::sort(kinds.begin(), kinds.end(),
              [](const Kind& a, const Kind& b) { return a.suffix.size() > b.suffix.size(); });
    std::set<std::string> seen;
    for (const auto& name : FileSystem::ListDirectory(FileSystem::Combine(Root(), folder))) {
        for (const Kind& k : kinds) {
            if (name.size() > k.suffix.size() &&
                name.compare(name.size() - k.suffix.size(), k.suffix.size(), k.suffix) == 0) {
                std::string p = FileSystem::Combine(folder, name.substr(0, name.size() - k.suffix.size()));
                if (seen.insert(p).second) out.push_back(p);
                break;
            }
        }
    }
    return out;
}

std::vector<Object*> Resources::LoadAll(const std::string& folder) {
    std::vector<Object*> out;
    for (const auto& p : AssetPathsIn(folder))
        if (Object* o = Load(p)) out.push_back(o);
    return out;
}

void Resources::RegisterLoader(const std::string& suffix, int priority, AssetLoader loader) {
    auto& kinds = R().kinds;
    kinds.erase(std::remove_if(kinds.begin(), kinds.end(), [&](const Kind& k) { return k.suffix == suffix; }),
                kinds.end());
    kinds.push_back({suffix, priority, std::move(loader)});
    R().found.clear();  // a new kind may find another asset first
    std::stable_sort(kinds.begin(), kinds.end(),
                     [](const Kind& a, const Kind& b) { return a.priority > b.priority; });
}

void Resources::UnloadAll() {
    // Move out first: destroying a template may reach back into the registry.
    auto cache = std::move(R().cache);
    R().cache.clear();
    R().failed.clear();
    R().found.clear();
    cache.clear();
}

}  // namespace engine
