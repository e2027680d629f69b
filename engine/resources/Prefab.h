#pragma once
// Reading templates (NAME.prefab.json) and scenes (Scenes/NAME.scene.json).
//
// An object is {"name", "tag", "layer", "active", "transform": {"position", "rotation",
// "scale"}, "components": [{"type": "TypeName", "<field>": value, ...}], "children": [...]};
// every member but "name" may be left out. References are paths inside the tree ("Body/BuffRoot",
// "" for the root itself), optionally {"path": "Body", "type": "SpriteRenderer"}; in a scene the
// first segment names a root object. Loaded objects are named with {"asset": "Prefab/X"}.
// A broken file gives one logged error naming the file, the place in it and the reason, and a
// null result.

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;

namespace Prefab {
/// Parses a template from JSON text; `file` names it in error messages.
std::unique_ptr<GameObject> ParseTemplate(const std::string& text, const std::string& file);
std::unique_ptr<GameObject> LoadTemplateFile(const std::string& file);
/// Parses a scene into detached root objects; false (nothing returned) on any error.
bool ParseScene(const std::string& text, const std::string& file,
                std::vector<std::unique_ptr<GameObject>>& roots);
bool LoadSceneFile(const std::string& file, std::vector<std::unique_ptr<GameObject>>& roots);
}  // namespace Prefab
}  // namespace engine
