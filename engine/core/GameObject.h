#pragma once
// A node of the scene: name, tag, layer, active flag, one Transform and a list of components.
// Live objects belong to the scene; templates (prefabs) are trees outside it that are never
// updated and only copied. Create objects with GameObject::Create, never with new.

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Component;
class Transform;
class Scene;
struct TypeInfo;

namespace detail {
// Defined in Component.h: c as a T (a component type or an interface), or null.
template <class T>
T* ComponentCast(Component* c);
}  // namespace detail

class GameObject final : public Object {
public:
    ~GameObject() override;

    /// A new active object at the origin, a root of the active scene or a child of `parent`.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    /// A new object outside any scene (a template being built). The caller owns it.
    static std::unique_ptr<GameObject> CreateDetached(std::string name = "GameObject");

    const std::string& name() const override { return name_; }
    void SetName(std::string n) override { name_ = std::move(n); }
    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    /// True for objects outside the live scene (templates and trees being built).
    bool isTemplate() const { return scene_ == nullptr; }

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    // As a view, so that a literal's length is known where this is inlined and the bytes are
    // compared in place.
    bool CompareTag(std::string_view tag) const { return std::string_view(tag_) == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates this object; the change cascades to its children.
    void SetActive(bool active);

    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(AddComponent(T::StaticType()));
    }
    /// Adds a component of a registered type; null for an abstract type.
    Component* AddComponent(const TypeInfo& type);
    /// The first component of type T (or derived), or null. T may also be an interface that
    /// components implement. Registered types are told apart by their type index (Component.h).
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (T* t = detail::ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (T* t = detail::ComponentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    Component* GetComponent(const TypeInfo& type) const;
    /// This object's, then its descendants' (depth first); inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitTree(includeInactive, [&](const GameObject& g) {
            found = g.GetComponent<T>();
            return found != nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    /// As above, into `results` (cleared first, its storage kept): a caller that asks every
    /// time a screen changes allocates nothing once the buffer has grown.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& results, bool includeInactive = false) const {
        results.clear();
        VisitTree(includeInactive, [&](const GameObject& g) {
            for (const auto& c : g.components_)
                if (T* t = detail::ComponentCast<T>(c.get())) results.push_back(t);
            return false;
        });
    }
    /// This object's, then its ancestors'.
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// The parent's object, or null for a root.
    GameObject* parentObject() const;

    /// Marks the root of this object's tree to survive scene loads.
    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }
    /// True once Destroy was called (the object still exists until the end of the frame).
    bool destroyQueued() const { return destroyQueued_; }

    /// The first active object with this name, or a path "Root/Child/Grandchild".
    static GameObject* Find(std::string_view nameOrPath);
    /// The first active object with this tag, or null.
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

private:
    friend class Transform;
    friend class Scene;
    friend class Engine;
    friend struct ObjectOps;
    friend class SceneManager;
    friend class Component;
    explicit GameObject(std::string name);

    // Tells every component that the set of components, one's enabled state or this object's
    // activity changed (Component::OnObjectChanged).
    void NotifyChanged();

    // Visits this object and its descendants until `visit` returns true.
    template <class F>
    bool VisitTree(bool includeInactive, F&& visit) const;
    bool VisitTreeImpl(bool includeInactive, const void* ctx,
                       bool (*fn)(const void*, const GameObject&)) const;
    void RefreshActive(bool parentActive);
    // Awake (once) and OnEnable for a component of an object that is active in the scene.
    void WakeComponent(Component* c);
    void SetSceneRecursive(Scene* scene);

    // What contact reports and their handlers read of a crowd's objects comes first, so that it
    // shares as few cache lines as possible.
    Transform* transform_ = nullptr;
    int layer_ = 0;
    bool activeInHierarchy_ = false;
    bool activeSelf_ = true;
    std::string tag_ = "Untagged";
    std::string name_;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    int32_t rootIndex_ = -1;
    bool dontDestroyOnLoad_ = false;
    bool destroyQueued_ = false;
    bool destroying_ = false;
};

template <class F>
bool GameObject::VisitTree(bool includeInactive, F&& visit) const {
    using Fn = std::remove_reference_t<F>;
    return VisitTreeImpl(includeInactive, &visit, [](const void* ctx, const GameObject& g) {
        return (*static_cast<Fn*>(const_cast<void*>(ctx)))(g);
    });
}

}  // namespace engine

namespace engine {
template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parentObject())
        if (T* c = g->GetComponent<T>()) return c;
    return nullptr;
}
}  // namespace engine

#include "engine/core/Transform.h"
