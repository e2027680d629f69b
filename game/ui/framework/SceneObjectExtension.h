#pragma once
// Showing and hiding an object without deactivating it (it keeps running and keeps its layout).

namespace engine {
class GameObject;
}

namespace ostra {

class SceneObjectExtension {
public:
    /// Gives `go` a canvas group if it has none and sets its alpha to 1 (visible) or 0.
    static void SetVisible(engine::GameObject* go, bool isVisible);
};

}  // namespace ostra
