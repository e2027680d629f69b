#pragma once
// What the object model needs from the asset layer above it (engine/resources): the root
// objects of a scene file, the loaded assets at a path, and dropping every cached asset when an
// engine goes. Declared here and defined there, like the prefab readers of Reflection.h, so that
// core never includes the asset layer.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Object;

namespace detail {
/// Reads the scene "Scenes/<name>.scene.json" under the assets root into detached roots. True
/// with no roots when there is no such file; false (logged) when the file is broken.
bool ReadSceneRoots(const std::string& name, std::vector<std::unique_ptr<GameObject>>& roots);
/// Calls `visit` with each asset at `path` until it answers true.
void ForEachAssetAt(const std::string& path, const std::function<bool(Object*)>& visit);
/// Drops every cached asset.
void UnloadAllAssets();
}  // namespace detail
}  // namespace engine
