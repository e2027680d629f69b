// The asset layer's side of engine/core/AssetLayer.h.
#include "engine/core/AssetLayer.h"

#include "engine/core/GameObject.h"
#include "engine/platform/FileSystem.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"

namespace engine::detail {

// A scene without a file counts as success and leaves `roots` as it was. False is kept for a file
// that exists but cannot be read or parsed, and LoadSceneFile leaves `roots` alone then too.
bool ReadSceneRoots(const std::string& name, std::vector<std::unique_ptr<GameObject>>& roots) {
    std::string file = FileSystem::Combine(Resources::Root(), "Scenes/" + name + ".scene.json");
    return !FileSystem::Exists(file) || Prefab::LoadSceneFile(file, roots);
}

void ForEachAssetAt(const std::string& path, const std::function<bool(Object*)>& visit) {
    Resources::ForEachCandidate(path, visit);
}

void UnloadAllAssets() { Resources::UnloadAll(); }

}  // namespace engine::detail
