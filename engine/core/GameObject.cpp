#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

namespace {
// What DestroyImmediate took out while an engine call that runs game code was on the stack:
// detached, with its references null and its callbacks done, waiting for the outermost
// DeferFreeScope to end. Leaked on purpose, like the slot table.
struct PendingFrees {
    int depth = 0;
    std::vector<GameObject*> objects, objectBatch;
    std::vector<std::unique_ptr<Component>> components, componentBatch;
};
PendingFrees& Pending() {
    static auto* p = new PendingFrees();
    return *p;
}

void FreePending() {
    PendingFrees& p = Pending();
    // Destructors run no game callbacks, but one that destroys more queues it for this loop.
    ++p.depth;
    while (!p.components.empty() || !p.objects.empty()) {
        // Components taken off an object go first: their object may be waiting here too.
        p.componentBatch.swap(p.components);
        p.componentBatch.clear();
        p.objectBatch.swap(p.objects);
        for (GameObject* go : p.objectBatch) delete go;
        p.objectBatch.clear();
    }
    --p.depth;
}
}  // namespace

DeferFreeScope::DeferFreeScope() { ++Pending().depth; }

DeferFreeScope::~DeferFreeScope() {
    if (--Pending().depth == 0) FreePending();
}

// The engine-internal operations on object trees: copying, destruction and activation.
//
// Game code runs inside most of them (Awake, OnEnable, OnDisable, OnDestroy, and the trigger
// Exit reports a departing collider sends) and may destroy, deactivate or re-parent anything,
// this very object or an ancestor included. So: every loop over components or children is by
// index and steps on only when the element it called is still in its place (a removal before
// it shifts the next one into it); every pass is idempotent, guarded by the flags a nested
// pass sets (enableState_, destroying_, awoken_); and objects destroyed meanwhile keep their
// memory until the outermost DeferFreeScope ends, so the pass can still read their flags.
struct ObjectOps {
    static GameObject* CloneTree(const GameObject* src, ObjectRemap& remap,
                                 std::vector<std::pair<const Component*, Component*>>& pairs) {
        auto* dst = new GameObject(src->name());
        dst->tag_ = src->tag_;
        dst->layer_ = src->layer_;
        dst->activeSelf_ = src->activeSelf_;
        Transform* st = src->transform_;
        Transform* dt = dst->transform_;
        dt->localPosition_ = st->localPosition_;
        dt->localRotation_ = st->localRotation_;
        dt->localScale_ = st->localScale_;
        dt->enabled_ = st->enabled_;
        remap.Add(src, dst);
        remap.Add(st, dt);
        for (size_t i = 1; i < src->components_.size(); ++i) {
            const Component* c = src->components_[i].get();
            if (c->destroying_) continue;
            const TypeInfo& type = c->GetType();
            if (!type.create) continue;
            Component* n = type.create();
            n->gameObject_ = dst;
            n->enabled_ = c->enabled_;
            dst->components_.emplace_back(n);
            remap.Add(c, n);
            pairs.emplace_back(c, n);
        }
        for (Transform* child : st->children_) {
            if (child->gameObject()->destroying_) continue;
            GameObject* cc = CloneTree(child->gameObject(), remap, pairs);
            cc->transform_->parent_ = dt;
            dt->children_.push_back(cc->transform_);
            dt->childRead_.store(true, std::memory_order_relaxed);
        }
        return dst;
    }

    static GameObject* Instantiate(const GameObject* original, Transform* parent, const Vector3* pos,
                                   const Quaternion* rot) {
        if (!original) {
            Log::Error("Instantiate: the object to copy is null");
            return nullptr;
        }
        Engine* engine = Engine::CurrentOrNull();
        Scene* scene = parent ? parent->gameObject()->scene_ : (engine ? &engine->scene() : nullptr);
        if (!scene && !parent) {
            Log::Error("Instantiate: no engine is running");
            return nullptr;
        }
        ObjectRemap remap;
        std::vector<std::pair<const Component*, Component*>> pairs;
        GameObject* root = CloneTree(original, remap, pairs);
        for (auto& [src, dst] : pairs)
            for (const FieldInfo& f : src->GetType().fields)
                if (f.copy) f.copy(*dst, *src, remap);
        root->SetName(original->name() + "(Clone)");

        Transform* rt = root->transform_;
        if (parent) {
            rt->parent_ = parent;
            parent->children_.push_back(rt);
            parent->childRead_.store(true, std::memory_order_relaxed);
        } else {
            // A root copy stands where the original stands in the world.
            const Transform* ot = original->transform_;
            rt->localPosition_ = ot->position();
            rt->localRotation_ = ot->rotation();
            rt->localScale_ = ot->lossyScale();
            scene->AddRoot(root);
        }
        root->SetSceneRecursive(scene);
        rt->MarkDirty();
        if (pos) rt->SetPosition(*pos);
        if (rot) rt->SetRotation(*rot);
        // Awake or OnEnable of the copy may destroy it: then there is no copy to give back.
        Ref<GameObject> made(root);
        root->RefreshActive(parent ? parent->gameObject()->activeInHierarchy_ : true);
        return made.Get();
    }

    static void MarkDestroying(GameObject* go) {
        go->destroying_ = true;
        for (Transform* c : go->transform_->children_) MarkDestroying(c->gameObject());
    }

    // Steps a loop over `list` past element i when it still holds `was` there; otherwise a
    // callback removed it or something before it, and what is at i now is the next one.
    template <class List, class T>
    static void Advance(const List& list, size_t& i, const T* was) {
        if (i < list.size() && &*list[i] == was) ++i;
    }

    static void DisableComponents(GameObject* go) {
        // Not only while the object still counts as active: a nested pass (an ancestor destroyed
        // from one of these callbacks) finds it already inactive and must still disable what
        // the outer pass has not reached yet, before any OnDestroy.
        // A callback that makes the object active again (SetActive(true) from OnDisable) ends
        // the pass: the components it has not reached stay enabled, as the object now is.
        for (size_t i = 0; i < go->components_.size() && !go->activeInHierarchy_;) {
            Component* c = go->components_[i].get();
            if (c->enableState_) {
                c->enableState_ = false;
                detail::CallGuarded(c, "OnDisable", [c] { c->OnDisable(); });
            }
            Advance(go->components_, i, c);
        }
    }

    static void DisableTree(GameObject* go) {
        if (go->activeInHierarchy_) {
            go->activeInHierarchy_ = false;
            go->NotifyChanged();
        }
        DisableComponents(go);
        auto& children = go->transform_->children_;
        for (size_t i = 0; i < children.size();) {
            Transform* child = children[i];
            DisableTree(child->gameObject());
            Advance(children, i, child);
        }
    }

    static void DestroyCallbacks(GameObject* go) {
        for (size_t i = 0; i < go->components_.size();) {
            Component* c = go->components_[i].get();
            if (c->awoken_ && !c->destroying_) {
                c->destroying_ = true;
                detail::CallGuarded(c, "OnDestroy", [c] { c->OnDestroy(); });
            }
            c->destroying_ = true;
            Advance(go->components_, i, c);
        }
        auto& children = go->transform_->children_;
        for (size_t i = 0; i < children.size();) {
            Transform* child = children[i];
            DestroyCallbacks(child->gameObject());
            Advance(children, i, child);
        }
    }

    static void ReleaseTree(GameObject* go) {
        go->ReleaseSlot();
        for (auto& c : go->components_) c->ReleaseSlot();
        for (Transform* c : go->transform_->children_) ReleaseTree(c->gameObject());
    }

    static void UnregisterTree(GameObject* go) {
        if (go->scene_)
            for (auto& c : go->components_) go->scene_->Unregister(c.get());
        for (Transform* c : go->transform_->children_) UnregisterTree(c->gameObject());
    }

    static void Destroy(Object* obj) {
        if (!obj) return;
        Engine* engine = Engine::CurrentOrNull();
        if (auto* go = dynamic_cast<GameObject*>(obj)) {
            if (go->destroyQueued_ || go->destroying_) return;
            if (!go->scene_ || !engine) {
                Log::Error("Destroy: \"" + go->name() +
                           "\" is a template or outside the scene; it is not destroyed");
                return;
            }
            go->destroyQueued_ = true;
            go->scene_->QueueDestroy(go);
            return;
        }
        if (auto* c = dynamic_cast<Component*>(obj)) {
            if (dynamic_cast<Transform*>(c)) {
                Log::Error("Destroy: a Transform cannot be destroyed; destroy its object instead");
                return;
            }
            if (c->destroyQueued_ || c->destroying_) return;
            GameObject* go = c->gameObject();
            if (!go->scene_ || !engine) {
                Log::Error("Destroy: a component of a template is not destroyed");
                return;
            }
            c->destroyQueued_ = true;
            go->scene_->QueueDestroy(c);
            return;
        }
        Log::Error("Destroy: assets are not destroyed; unload them through Resources");
    }

    static void DestroyNow(GameObject* go) {
        if (go->destroying_) return;
        DeferFreeScope scope;
        MarkDestroying(go);
        DisableTree(go);
        DestroyCallbacks(go);
        Transform* t = go->transform_;
        if (t->parent_) {
            auto& sib = t->parent_->children_;
            sib.erase(std::remove(sib.begin(), sib.end(), t), sib.end());
            t->parent_ = nullptr;
        } else if (go->scene_) {
            go->scene_->RemoveRoot(go);
        }
        UnregisterTree(go);
        ReleaseTree(go);
        // A nested DestroyNow of an ancestor (from one of the callbacks above) has left this
        // tree inside its own; it is out of it now, so each is freed once.
        Pending().objects.push_back(go);
    }

    static void DestroyNow(Component* c) {
        if (c->destroying_) return;
        DeferFreeScope scope;
        GameObject* go = c->gameObject_;
        c->destroying_ = true;
        if (c->enableState_) {
            c->enableState_ = false;
            detail::CallGuarded(c, "OnDisable", [c] { c->OnDisable(); });
        }
        if (c->awoken_) detail::CallGuarded(c, "OnDestroy", [c] { c->OnDestroy(); });
        if (go->scene_) go->scene_->Unregister(c);
        c->ReleaseSlot();
        auto& list = go->components_;
        auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
        if (it != list.end()) {
            Pending().components.push_back(std::move(*it));
            list.erase(it);
            go->NotifyChanged();
        }
    }
};

GameObject::GameObject(std::string name) {
    SetName(std::move(name));
    auto* t = static_cast<Transform*>(Transform::StaticType().create());
    t->gameObject_ = this;
    transform_ = t;
    components_.emplace_back(t);
}

GameObject::~GameObject() {
    // Children first, then components in reverse order of addition.
    std::vector<Transform*> children;
    children.swap(transform_->children_);
    for (Transform* c : children) {
        c->parent_ = nullptr;
        delete c->gameObject();
    }
    while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine && !parent) {
        Log::Error("GameObject::Create(\"" + name + "\"): no engine is running");
        return nullptr;
    }
    auto* go = new GameObject(std::move(name));
    if (parent) {
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
        parent->childRead_.store(true, std::memory_order_relaxed);
        go->scene_ = parent->gameObject()->scene_;
        go->transform_->MarkDirty();
        go->RefreshActive(parent->gameObject()->activeInHierarchy_);
    } else {
        go->scene_ = &engine->scene();
        go->scene_->AddRoot(go);
        go->RefreshActive(true);
    }
    return go;
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
    return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

GameObject* GameObject::parentObject() const {
    Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

void GameObject::NotifyChanged() {
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnObjectChanged();
}

void GameObject::SetLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    DeferFreeScope scope;
    activeSelf_ = active;
    GameObject* p = parentObject();
    RefreshActive(p ? p->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
    bool now = activeSelf_ && parentActive && scene_ != nullptr && !destroying_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    NotifyChanged();
    if (now) {
        // Awake and OnEnable may add, remove or destroy components and children, or this object.
        for (size_t i = 0; i < components_.size() && activeInHierarchy_;) {
            Component* c = components_[i].get();
            WakeComponent(c);
            ObjectOps::Advance(components_, i, c);
        }
    } else {
        ObjectOps::DisableComponents(this);
    }
    auto& children = transform_->children_;
    for (size_t i = 0; i < children.size();) {
        Transform* child = children[i];
        child->gameObject()->RefreshActive(activeInHierarchy_);
        ObjectOps::Advance(children, i, child);
    }
}

void GameObject::WakeComponent(Component* c) {
    if (c->destroying_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        scene_->Register(c);
        detail::CallGuarded(c, "Awake", [c] { c->Awake(); });
    }
    // Awake may have deactivated the object or destroyed the component or the object.
    if (activeInHierarchy_ && c->enabled_ && !c->enableState_ && !c->destroying_) {
        c->enableState_ = true;
        detail::CallGuarded(c, "OnEnable", [c] { c->OnEnable(); });
        if (!c->started_ && !c->destroying_ && c->enableState_) scene_->QueueStart(c);
    }
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (Transform* c : transform_->children_) c->gameObject()->SetSceneRecursive(scene);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) {
        Log::Error("AddComponent: \"" + type.name + "\" is abstract and cannot be added to \"" + name() +
                   "\"");
        return nullptr;
    }
    if (type.IsA(Transform::StaticType())) {
        Log::Error("AddComponent: \"" + name() + "\" already has its Transform");
        return nullptr;
    }
    DeferFreeScope scope;
    Component* c = type.create();
    c->gameObject_ = this;
    components_.emplace_back(c);
    NotifyChanged();
    // Its Awake or OnEnable may destroy it or this object: then there is nothing to give back.
    Ref<Component> made(c);
    if (activeInHierarchy_) WakeComponent(c);
    return made.Get();
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (c->IsA(type)) return c.get();
    return nullptr;
}

bool GameObject::VisitTreeImpl(bool includeInactive, const void* ctx,
                               bool (*fn)(const void*, const GameObject&)) const {
    if (!includeInactive && !activeInHierarchy_) return false;
    if (fn(ctx, *this)) return true;
    for (Transform* c : transform_->children_)
        if (c->gameObject()->VisitTreeImpl(includeInactive, ctx, fn)) return true;
    return false;
}

namespace {
GameObject* FindIn(GameObject* go, std::string_view name) {
    if (!go || !go->activeInHierarchy()) return nullptr;
    if (go->name() == name) return go;
    for (Transform* c : go->transform()->children())
        if (GameObject* f = FindIn(c->gameObject(), name)) return f;
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view path) {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) return nullptr;
    Scene& scene = engine->scene();
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    size_t slash = path.find('/');
    if (slash != std::string_view::npos) {
        std::string_view rootName = path.substr(0, slash);
        for (GameObject* r : scene.roots_) {
            if (!r || r->name() != rootName || !r->activeInHierarchy_) continue;
            Transform* t = r->transform_->Find(path.substr(slash + 1));
            if (t && t->gameObject()->activeInHierarchy_) return t->gameObject();
        }
        return nullptr;
    }
    for (GameObject* r : scene.roots_)
        if (GameObject* f = FindIn(r, path)) return f;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* g : detail::SceneObjects())
        if (g->activeInHierarchy_ && g->tag_ == tag) return g;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* g : detail::SceneObjects())
        if (g->activeInHierarchy_ && g->tag_ == tag) out.push_back(g);
    return out;
}

// ---- Objects.h ----

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    DeferFreeScope scope;
    return ObjectOps::Instantiate(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    DeferFreeScope scope;
    return ObjectOps::Instantiate(original, parent, &position, &rotation);
}

namespace detail {
Component* InstantiateComponentCopy(const Component* original, Transform* parent) {
    if (!original) return nullptr;
    DeferFreeScope scope;
    const GameObject* go = original->gameObject();
    GameObject* copy = ObjectOps::Instantiate(go, parent, nullptr, nullptr);
    if (!copy) return nullptr;
    // The copy's component of the same type at the same rank among that type's components.
    const TypeInfo& type = original->GetType();
    int rank = 0;
    for (const auto& c : go->components()) {
        if (c.get() == original) break;
        if (&c->GetType() == &type) ++rank;
    }
    for (const auto& c : copy->components())
        if (&c->GetType() == &type && rank-- == 0) return c.get();
    return nullptr;
}

std::vector<GameObject*> SceneObjects() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->scene().AllObjects() : std::vector<GameObject*>{};
}
}  // namespace detail

void Destroy(Object* obj) { ObjectOps::Destroy(obj); }

void DestroyImmediate(Object* obj) {
    if (!obj) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        ObjectOps::DestroyNow(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (!dynamic_cast<Transform*>(c)) ObjectOps::DestroyNow(c);
    }
}

void DontDestroyOnLoad(GameObject* go) { SceneManager::DontDestroyOnLoad(go); }

// ---- Scene internals that need the tree operations ----

void Scene::QueueDestroy(Object* o) { destroyQueue_.emplace_back(o); }

void Scene::ProcessDestroyQueue() {
    // OnDestroy may destroy more; keep going until nothing is left. A nested call (a scene
    // loaded from an OnDestroy outside a frame) leaves the work to the loop already running.
    if (destroying_) return;
    destroying_ = true;
    while (!destroyQueue_.empty()) {
        destroyBatch_.clear();
        destroyBatch_.swap(destroyQueue_);
        for (auto& ref : destroyBatch_) {
            Object* o = ref.Get();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o))
                ObjectOps::DestroyNow(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                ObjectOps::DestroyNow(c);
        }
    }
    destroyBatch_.clear();
    destroying_ = false;
}

void Scene::DestroyRoots(bool keepDontDestroyOnLoad) {
    DeferFreeScope scope;
    std::vector<GameObject*> roots;
    for (GameObject* r : roots_)
        if (r && !(keepDontDestroyOnLoad && r->dontDestroyOnLoad_)) roots.push_back(r);
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (auto& r : refs)
        if (GameObject* g = r.Get()) ObjectOps::DestroyNow(g);
    ProcessDestroyQueue();
}

}  // namespace engine
