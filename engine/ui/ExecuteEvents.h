#pragma once
// Sending pointer events to the handler components of an object. A handler counts only while
// its component is active and enabled.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <vector>

// Handlers are found through the type registry (Component::As), not dynamic_cast.

namespace engine::ExecuteEvents {

/// True when `go` has an active, enabled component implementing H.
template <class H>
bool CanHandle(const GameObject* go) {
    if (!go || !go->activeInHierarchy()) return false;
    for (const auto& c : go->components())
        if (c->enabled() && c->template As<H>()) return true;
    return false;
}

/// `go` or its nearest ancestor that can handle H, or null.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
    for (GameObject* g = go; g; g = g->parentObject())
        if (CanHandle<H>(g)) return g;
    return nullptr;
}

/// Calls `fn(handler)` for every handler H on `go`; true when there was one.
template <class H, class F>
bool Execute(GameObject* go, F&& fn) {
    if (!CanHandle<H>(go)) return false;
    // Handlers may add, remove or deactivate components while we call them.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : go->components())
        if (c->enabled() && c->template As<H>()) handlers.emplace_back(c.get());
    for (auto& ref : handlers) {
        Component* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        fn(*c->template As<H>());
    }
    return true;
}

/// Sends to the nearest object from `go` upwards that handles H; returns that object or null.
template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& fn) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, fn);
    return target;
}

}  // namespace engine::ExecuteEvents
