#pragma once
// The live world: its root objects, the per-frame lists of components, deferred destruction,
// and scene loading with a loaded notice.

#include "engine/core/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Engine;

class Scene {
public:
    explicit Scene(Engine& engine) : engine_(engine) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    /// Root objects, in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;
    /// Every object in the scene (active or not), depth first from the roots.
    std::vector<GameObject*> AllObjects() const;
    /// How many objects live in the scene (all depths).
    size_t objectCount() const;
    Engine& engine() const { return engine_; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class Engine;
    friend class SceneManager;
    friend struct ObjectOps;

    void AddRoot(GameObject* go);
    void RemoveRoot(GameObject* go);
    void Register(Component* c);
    void Unregister(Component* c);
    void QueueStart(Component* c);
    void QueueDestroy(Object* o);

    void RunFixedUpdate();
    void RunStart();
    void RunUpdate();
    void RunLateUpdate();
    void ProcessDestroyQueue();
    void Compact();
    /// Destroys every root, or every root not kept across loads.
    void DestroyRoots(bool keepDontDestroyOnLoad);

    Engine& engine_;
    std::string name_ = "Main";
    std::vector<GameObject*> roots_;    // owned; null holes until compaction
    std::vector<Component*> lists_[3];  // update, late update, fixed update; null holes
    std::vector<Ref<Component>> startQueue_, startBatch_;
    std::vector<Ref<Object>> destroyQueue_, destroyBatch_;
    bool holes_ = false;
    bool destroying_ = false;  // ProcessDestroyQueue is running
};

/// Loads scenes and tells listeners when one has loaded.
class SceneManager {
public:
    /// Replaces the scene with "Scenes/NAME.scene.json" (an empty scene of that name when there
    /// is no such file), keeping don't-destroy-on-load objects. Inside a frame it happens at the
    /// end of the frame; outside a frame at once. False when the file exists but is broken (the
    /// old scene stays).
    static bool LoadScene(const std::string& name);
    /// Loads the current scene again.
    static bool ReloadScene() { return LoadScene(GetActiveScene().name()); }
    static Scene& GetActiveScene();
    using LoadedListener = std::function<void(Scene&)>;
    /// Subscribes to the loaded notice; returns an id for RemoveSceneLoadedListener.
    static int AddSceneLoadedListener(LoadedListener listener);
    static void RemoveSceneLoadedListener(int id);
    /// Marks the root of `go`'s tree to survive scene loads.
    static void DontDestroyOnLoad(GameObject* go);
};

}  // namespace engine
