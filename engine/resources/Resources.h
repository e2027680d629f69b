#pragma once
// Assets found by extension-less path under the assets root ("Data/RoleTemplate",
// "Prefab/Bullet/Fireball"), loaded once and cached: the same path always gives the same object
// (same instance id) until UnloadAll. New asset kinds plug in with RegisterLoader.

#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Base of loaded assets (data, sprites, clips...). `path` is the resource path it came from.
class Asset : public Object {
public:
    std::string path;
    const std::string& name() const override { return name_; }
    void SetName(std::string n) override { name_ = std::move(n); }

private:
    std::string name_;
};

/// A text file: data tables, controllers and other JSON read by their owners.
class TextAsset : public Asset {
public:
    explicit TextAsset(std::string text) : text_(std::move(text)) {}
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

/// Makes an asset from a file. `filePath` is the file on disk, `resourcePath` the extension-less
/// path asked for. Null (after logging why, naming the file) when the file is unusable.
using AssetLoader =
    std::function<std::unique_ptr<Object>(const std::string& filePath, const std::string& resourcePath)>;

class Resources {
public:
    /// The asset at `path`, or null when no registered kind has a file there.
    static Object* Load(const std::string& path);
    /// The first asset at `path` that is a T (a path can hold an atlas and its PNG, say).
    template <class T>
    static T* Load(const std::string& path) {
        if (Object* known = Found(path, &kTypeKey<T>)) return static_cast<T*>(known);
        T* found = nullptr;
        ForEachCandidate(path, [&](Object* o) {
            found = dynamic_cast<T*>(o);
            return found != nullptr;
        });
        if (found) RememberFound(path, &kTypeKey<T>, found);
        return found;
    }
    /// Every asset directly inside `folder`, by file name order.
    static std::vector<Object*> LoadAll(const std::string& folder);
    template <class T>
    static std::vector<T*> LoadAll(const std::string& folder) {
        std::vector<T*> out;
        for (const auto& p : AssetPathsIn(folder))
            if (T* t = Load<T>(p)) out.push_back(t);
        return out;
    }
    /// True when some kind has a file at `path` (nothing is loaded).
    static bool Exists(const std::string& path);

    /// Registers a kind by file suffix (".prefab.json", ".png"). Higher priority is tried first;
    /// a suffix registered again replaces the earlier loader.
    static void RegisterLoader(const std::string& suffix, int priority, AssetLoader loader);
    /// Drops every cached asset (engine shutdown, tests). References to them read null after.
    static void UnloadAll();
    /// The assets root used for every path (see Application::assetsPath).
    static std::string Root();

    /// Extension-less paths of the assets directly inside `folder`, sorted, each once.
    static std::vector<std::string> AssetPathsIn(const std::string& folder);
    /// Calls `visit` with each asset at `path` (loading it) until it answers true.
    static void ForEachCandidate(const std::string& path, const std::function<bool(Object*)>& visit);

    /// What a Load of `path` for the type of `typeKey` found before (null when it has not, or
    /// the assets root, the cache or the loaders changed since). A found asset stays in the cache
    /// until UnloadAll, so asking again gives the same answer without building paths or asking
    /// the file system: a screen that sets its icons each time it opens allocates nothing.
    static Object* Found(const std::string& path, const void* typeKey);
    static void RememberFound(const std::string& path, const void* typeKey, Object* asset);
    template <class T>
    static constexpr char kTypeKey = 0;
};

}  // namespace engine
