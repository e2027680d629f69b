#pragma once
// Making, copying, finding and destroying scene objects.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

#include <vector>

namespace engine {

/// Deep-copies an object tree (live or template) into the scene, under `parent` keeping the
/// original's local pose, or as a root at the original's world pose. References that pointed
/// inside the copied tree point to the copies; others are kept. The copy's root is named
/// "NAME(Clone)". Awake and OnEnable run at once when the copy is active.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
/// Copies the component's object and returns the copy's matching component.
template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, Transform* parent = nullptr);

/// Destroys an object (with its children) or a component at the end of the frame.
void Destroy(Object* obj);
/// Destroys at once: OnDisable and OnDestroy run, the object leaves the scene and every
/// reference to it reads null before this returns. Safe from any callback, even one of the
/// object itself or of a descendant; the memory is freed once no engine call that runs game
/// code is on the stack (DeferFreeScope).
void DestroyImmediate(Object* obj);
void DontDestroyOnLoad(GameObject* go);

/// Every active, enabled component of type T in the scene.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false);

/// Held by every engine call that runs game code (a frame, AddComponent, SetActive,
/// Instantiate, SetEnabled, SetParent, DestroyImmediate, scene loads). While one is held,
/// objects and components destroyed at once keep their memory, so the engine and game code
/// below on the stack may still look at what they hold (flags, lists) without reading freed
/// memory; the outermost one frees them as it ends. Nests; main thread only.
class DeferFreeScope {
public:
    DeferFreeScope();
    ~DeferFreeScope();
    DeferFreeScope(const DeferFreeScope&) = delete;
    DeferFreeScope& operator=(const DeferFreeScope&) = delete;
};

namespace detail {
std::vector<GameObject*> SceneObjects();
Component* InstantiateComponentCopy(const Component* original, Transform* parent);
}  // namespace detail

template <class T>
requires std::is_base_of_v<Component, T> T* Instantiate(const T* original, Transform* parent) {
    return static_cast<T*>(detail::InstantiateComponentCopy(original, parent));
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* g : detail::SceneObjects()) {
        if (!includeInactive && !g->activeInHierarchy()) continue;
        for (T* t : g->GetComponents<T>()) {
            if constexpr (std::is_same_v<T, Transform>)
                out.push_back(t);
            else if (includeInactive || t->enabled())
                out.push_back(t);
        }
    }
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    for (GameObject* g : detail::SceneObjects()) {
        if (!includeInactive && !g->activeInHierarchy()) continue;
        for (T* t : g->GetComponents<T>())
            if (includeInactive || t->enabled()) return t;
    }
    return nullptr;
}

}  // namespace engine
