#pragma once
// Behaviour attached to a GameObject. The engine calls, per component:
//   Awake       once, when its object is first active in a live scene;
//   OnEnable    each time it becomes active and enabled;
//   Start       once, before its first Update, on the frame after it was added (never while
//               inactive or disabled);
//   FixedUpdate each fixed step, Update and LateUpdate each frame, while active and enabled;
//   OnDisable   each time it stops being active and enabled (also before destruction);
//   OnDestroy   once when destroyed, only if Awake ran.

#include "engine/core/Reflection.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Collider2D;
class Scene;

class Component : public Object {
public:
    static const TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const = 0;
    static void Reflect(FieldTable<Component>& t);

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    /// The object's name (components share their object's name); setting it renames the object.
    const std::string& name() const override;
    void SetName(std::string n) override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    /// The index of the registered type that made this component (TypeInfo::index).
    uint16_t typeIndex() const { return typeIndex_; }
    /// True when this component is of `type` or a type derived from it. O(1), no RTTI.
    bool IsA(const TypeInfo& type) const {
        return detail::g_typeChains[typeIndex_].ids[type.depth] == type.index;
    }
    /// This component as a T (a component type or an interface it implements), or null.
    template <class T>
    T* As();
    template <class T>
    const T* As() const {
        return const_cast<Component*>(this)->As<T>();
    }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
    /// Application notices, sent to every active component.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    bool awakeCalled() const { return awoken_; }
    bool startCalled() const { return started_; }

protected:
    Component() = default;

    /// Called on every component of an object when a component is added to it, removed from
    /// it, enabled or disabled, and when the object becomes active or inactive in the
    /// hierarchy, before the OnEnable or OnDisable that follows. A component that keeps facts
    /// about its object's components (a collider keeps which of them listen to contacts)
    /// forgets them here; nothing else belongs here.
    virtual void OnObjectChanged() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    friend struct ObjectOps;
    friend Component* detail::StampType(Component* c, const TypeInfo& type);

    // First, in the base's padding: every look-up reads it beside the vtable pointer.
    uint16_t typeIndex_ = 0;  // TypeInfo::index of the type that made this component
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableState_ = false;  // OnEnable has run and OnDisable not since
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    bool destroying_ = false;
    int32_t listIndex_[3] = {-1, -1, -1};  // positions in the scene's update lists
};

namespace detail {
/// Logs the exception being handled as a failure of `callback` on `c`.
void LogCallbackFailure(const Component* c, const char* callback) noexcept;
/// Calls a component's callback for the engine. An exception from game code is logged and goes
/// no further: the engine's pass goes on with the next component, as if the callback returned.
template <class Fn>
void CallGuarded(const Component* c, const char* callback, Fn&& fn) noexcept {
    try {
        fn();
    } catch (...) {
        LogCallbackFailure(c, callback);
    }
}
}  // namespace detail

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
// Inline: contact handlers and movers ask for these on every report and every frame.
inline Transform* Component::transform() const { return gameObject_->transform(); }
inline bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

namespace detail {
// A component type registered under its own name: look-ups test its index. Anything else (an
// interface, a class a component mixes in) goes through InterfaceCast.
template <class T>
concept RegisteredComponent = std::is_same_v<T, Component> || requires {
    typename T::OstraRegisteredType;
    requires std::is_same_v<typename T::OstraRegisteredType, T>;
};

// Where an interface H sits inside each registered type, found once per type and kept: the
// offset from the Component part to the H part, kNoInterface when the type lacks H, 0 while
// unknown. A type's components are all made by its factory, so the offset is the same for all
// of them and the cast is worked out only on the first one.
inline constexpr int32_t kNoInterface = INT32_MIN;
template <class H>
H* InterfaceCast(Component* c) {
    static std::atomic<int32_t> offsets[kMaxTypes];
    const uint16_t index = c->typeIndex();
    int32_t known = index ? offsets[index].load(std::memory_order_relaxed) : 0;
    if (known == 0) {
        H* h = dynamic_cast<H*>(c);
        if (!index) return h;  // a component made outside its type's factory
        if (h)
            known =
                static_cast<int32_t>(reinterpret_cast<const char*>(h) - reinterpret_cast<const char*>(c)) + 1;
        else
            known = kNoInterface;
        offsets[index].store(known, std::memory_order_relaxed);
    }
    if (known == kNoInterface) return nullptr;
    return reinterpret_cast<H*>(reinterpret_cast<char*>(c) + (known - 1));
}

template <class T>
T* ComponentCast(Component* c) {
    if constexpr (RegisteredComponent<T>)
        return c->IsA(T::StaticType()) ? static_cast<T*>(c) : nullptr;
    else
        return InterfaceCast<T>(c);
}
}  // namespace detail

template <class T>
T* Component::As() {
    return detail::ComponentCast<T>(this);
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
}  // namespace engine
