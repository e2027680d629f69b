/*
 * Keeps a scene's root objects and one component list per update phase, and runs the phases over
 * those lists. Removal writes null into a slot instead of shifting the rest, so callbacks may add
 * or remove entries while a phase is walking its list. Each object and component stores its own
 * position, which makes removal constant-time. Compact later closes the holes and rewrites those
 * positions, so it must not run inside a phase loop.
 */
#include "engine/core/Scene.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

Scene::~Scene() { DestroyRoots(false); }

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* r : roots_)
        if (r) out.push_back(r);
    return out;
}

namespace {
// Depth-first: a parent comes before its children, and siblings keep their order.
void Collect(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->transform()->children()) Collect(c->gameObject(), out);
}
}  // namespace

std::vector<GameObject*> Scene::AllObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* r : roots_)
        if (r) Collect(r, out);
    return out;
}

size_t Scene::objectCount() const { return AllObjects().size(); }

void Scene::AddRoot(GameObject* go) {
    go->rootIndex_ = static_cast<int32_t>(roots_.size());
    roots_.push_back(go);
}

void Scene::RemoveRoot(GameObject* go) {
    // The slot must still hold this object, so a repeated call or an object that is not a root
    // changes nothing in the list.
    if (go->rootIndex_ >= 0 && static_cast<size_t>(go->rootIndex_) < roots_.size() &&
        roots_[go->rootIndex_] == go) {
        roots_[go->rootIndex_] = nullptr;
        holes_ = true;
    }
    go->rootIndex_ = -1;
}

void Scene::Register(Component* c) {
    uint32_t calls = c->GetType().callbacks;
    // k is both the list number and the bit in ComponentCallbacks: 0 Update, 1 LateUpdate, 2
    // FixedUpdate. Callbacks of 5 (binary 101) therefore join lists 0 and 2. A position already
    // set means the component is listed, so registering twice adds no duplicate.
    for (int k = 0; k < 3; ++k) {
        if (!(calls & (1u << k)) || c->listIndex_[k] >= 0) continue;
        c->listIndex_[k] = static_cast<int32_t>(lists_[k].size());
        lists_[k].push_back(c);
    }
}

void Scene::Unregister(Component* c) {
    for (int k = 0; k < 3; ++k) {
        int32_t i = c->listIndex_[k];
        if (i >= 0 && static_cast<size_t>(i) < lists_[k].size() && lists_[k][i] == c) {
            lists_[k][i] = nullptr;
            holes_ = true;
        }
        c->listIndex_[k] = -1;
    }
}

void Scene::QueueStart(Component* c) {
    // One pending entry per component, and none once it has started.
    if (c->startQueued_ || c->started_) return;
    c->startQueued_ = true;
    startQueue_.emplace_back(c);
}

void Scene::RunFixedUpdate() {
    auto& list = lists_[2];
    // Walks by index and rereads the size, because FixedUpdate may register components and make
    // the vector reallocate.
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c && c->started_ && c->enableState_)
            detail::CallGuarded(c, "FixedUpdate", [c] { c->FixedUpdate(); });
    }
}

void Scene::RunStart() {
    // Only what was queued before this phase starts now; anything added meanwhile waits a frame.
    // The two lists trade places each frame and keep their capacity: no allocation per frame.
    startBatch_.clear();
    // Leaves the queue empty, so a Start that queues another component adds to the next batch and
    // not to the one being walked.
    startBatch_.swap(startQueue_);
    for (auto& ref : startBatch_) {
        Component* c = ref.Get();
        if (!c) continue;
        // Cleared even when the component is skipped below, otherwise QueueStart would refuse it
        // later.
        c->startQueued_ = false;
        if (c->started_ || !c->enableState_ || c->destroying_) continue;  // re-queued when enabled
        // Set before the call, so a QueueStart made from within Start does nothing.
        c->started_ = true;
        detail::CallGuarded(c, "Start", [c] { c->Start(); });
    }
    startBatch_.clear();
}

void Scene::RunUpdate() {
    auto& list = lists_[0];
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c && c->started_ && c->enableState_) detail::CallGuarded(c, "Update", [c] { c->Update(); });
    }
}

void Scene::RunLateUpdate() {
    auto& list = lists_[1];
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c && c->started_ && c->enableState_)
            detail::CallGuarded(c, "LateUpdate", [c] { c->LateUpdate(); });
    }
}

// Keeps the order of the survivors: [A, null, B] becomes [A, B], with B's stored position going
// from 2 to 1. One flag covers the component lists and the roots, so a hole in either compacts
// both.
void Scene::Compact() {
    if (!holes_) return;
    holes_ = false;
    for (int k = 0; k < 3; ++k) {
        auto& list = lists_[k];
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[r]->listIndex_[k] = static_cast<int32_t>(w);
            list[w++] = list[r];
        }
        list.resize(w);
    }
    size_t w = 0;
    for (size_t r = 0; r < roots_.size(); ++r) {
        if (!roots_[r]) continue;
        roots_[r]->rootIndex_ = static_cast<int32_t>(w);
        roots_[w++] = roots_[r];
    }
    roots_.resize(w);
}

// ---- SceneManager ----

bool SceneManager::LoadScene(const std::string& name) {
    Engine& e = Engine::Current();
    // During a frame the load is only noted, so true means accepted, not loaded; a second request
    // before it is served replaces the first name.
    if (e.inFrame()) {
        e.pendingScene_ = name;
        e.sceneRequested_ = true;
        return true;
    }
    return e.DoLoadScene(name);
}

Scene& SceneManager::GetActiveScene() { return Engine::Current().scene(); }

int SceneManager::AddSceneLoadedListener(LoadedListener listener) {
    Engine& e = Engine::Current();
    int id = e.nextId_++;
    e.loadedListeners_.emplace_back(id, std::move(listener));
    return id;
}

void SceneManager::RemoveSceneLoadedListener(int id) {
    // Does nothing when no engine exists, so a listener's owner may outlive it.
    Engine* e = Engine::CurrentOrNull();
    if (!e) return;
    auto& l = e->loadedListeners_;
    l.erase(std::remove_if(l.begin(), l.end(), [id](const auto& p) { return p.first == id; }), l.end());
}

void SceneManager::DontDestroyOnLoad(GameObject* go) {
    if (!go || go->isTemplate()) return;
    // The mark goes on the root of the tree, whichever of its objects was passed.
    GameObject* root = go->transform()->root()->gameObject();
    root->dontDestroyOnLoad_ = true;
}

}  // namespace engine
