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
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
/// Copies the component's object and returns the copy's matching component.
template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original, Transform* parent = nullptr);

/// Destroys an object (with its children) or a component at the end of the frame.
void Destroy(Object* obj);
/// Destroys at once. For engine and tool code; game code uses Destroy.
void DestroyImmediate(Object* obj);
void DontDestroyOnLoad(GameObject* go);

/// Every active, enabled component of type T in the scene.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false);

namespace detail {
std::vector<GameObject*> SceneObjects();
Component* InstantiateComponentCopy(const Component* original, Transform* parent);
}  // namespace detail

template <class T>
    requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original, Transform* parent) {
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
