#include "engine/core/Engine.h"

#include "engine/core/AssetLayer.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace engine {
namespace {
Engine*& CurrentSlot() {
    static Engine* current = nullptr;
    return current;
}
}  // namespace

Engine::Engine(EngineOptions options)
    : clock_(options.clock ? std::move(options.clock) : std::make_unique<ManualClock>()),
      scene_(std::make_unique<Scene>(*this)) {
    previous_ = CurrentSlot();
    CurrentSlot() = this;
    startClock_ = lastFrameClock_ = clock_->Now();
}

Engine::~Engine() {
    // Objects first (their OnDestroy may still use services), then services, newest first.
    scene_->DestroyRoots(false);
    while (!services_.empty()) services_.pop_back();
    scene_.reset();
    detail::UnloadAllAssets();
    CurrentSlot() = previous_;
}

Engine& Engine::Current() { return *CurrentSlot(); }
Engine* Engine::CurrentOrNull() { return CurrentSlot(); }

int Engine::AddHook(FramePhase phase, std::function<void()> fn, int order) {
    int id = nextId_++;
    Hook h{id, phase, order, std::move(fn)};
    auto pos = std::upper_bound(hooks_.begin(), hooks_.end(), h, [](const Hook& a, const Hook& b) {
        return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
    });
    hooks_.insert(pos, std::move(h));
    return id;
}

void Engine::RemoveHook(int id) {
    for (auto& h : hooks_)
        if (h.id == id) h.fn = nullptr;  // removed for good on the next frame
}

void Engine::RunHooks(FramePhase phase) {
    // Index loop over a list that may grow; a hook added now runs from the next frame on.
    size_t n = hooks_.size();
    for (size_t i = 0; i < n && i < hooks_.size(); ++i) {
        if (hooks_[i].phase != phase || !hooks_[i].fn) continue;
        auto fn = hooks_[i].fn;  // the hook may remove itself while it runs
        // A hook that throws is logged and the frame goes on, as with component callbacks.
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("A frame hook failed: ") + e.what());
        } catch (...) {
            Log::Error("A frame hook failed: unknown exception");
        }
    }
}

void Engine::RunFrame(float dt) {
    if (dt < 0) dt = 0;
    if (ManualClock* m = manualClock()) m->Advance(dt);
    lastFrameClock_ = clock_->Now();
    Frame(dt);
}

void Engine::RunFrame() {
    double now = clock_->Now();
    float dt = static_cast<float>(now - lastFrameClock_);
    lastFrameClock_ = now;
    Frame(dt < 0 ? 0 : dt);
}

int Engine::RunFor(float seconds, float dt) {
    if (dt <= 0) return 0;
    int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4));
    for (int i = 0; i < frames; ++i) RunFrame(dt);
    return frames;
}

void Engine::Frame(float dt) {
    // Objects destroyed at once during the frame are freed after it, when no engine pass
    // (update lists, trigger reports, tweens) still holds them.
    DeferFreeScope scope;
    inFrame_ = true;
    TimeState& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = dt;
    t.deltaTime = std::min(dt, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += dt;
    t.realtimeSinceStartup = clock_->Now() - startClock_;

    RunHooks(FramePhase::Input);

    t.fixedAccumulator += t.deltaTime;
    // A little slack so that 0.02 s worth of float frame times still makes a whole step.
    const double slack = 1e-6;
    while (t.fixedDeltaTime > 0 && t.fixedAccumulator + slack >= t.fixedDeltaTime) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedTimeStep = true;
        scene_->RunFixedUpdate();
        RunHooks(FramePhase::FixedStep);
        t.inFixedTimeStep = false;
    }
    if (t.fixedAccumulator < 0) t.fixedAccumulator = 0;

    scene_->RunStart();
    scene_->RunUpdate();
    RunHooks(FramePhase::Coroutines);
    RunHooks(FramePhase::Animation);
    scene_->RunLateUpdate();
    RunHooks(FramePhase::Render);
    RunHooks(FramePhase::EndOfFrame);
    scene_->ProcessDestroyQueue();
    if (sceneRequested_) {
        sceneRequested_ = false;
        inFrame_ = false;
        DoLoadScene(pendingScene_);
    }
    scene_->Compact();
    hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const Hook& h) { return !h.fn; }),
                 hooks_.end());
    inFrame_ = false;
}

bool Engine::DoLoadScene(const std::string& name) {
    DeferFreeScope scope;
    std::vector<std::unique_ptr<GameObject>> roots;
    if (!detail::ReadSceneRoots(name, roots)) return false;
    scene_->DestroyRoots(true);
    scene_->name_ = name;
    for (auto& owned : roots) {
        GameObject* root = owned.release();
        scene_->AddRoot(root);
        root->SetSceneRecursive(scene_.get());
    }
    for (GameObject* root : scene_->GetRootGameObjects())
        if (!root->dontDestroyOnLoad()) root->RefreshActive(true);
    auto listeners = loadedListeners_;
    for (auto& [id, fn] : listeners) fn(*scene_);
    return true;
}

namespace {
template <class F>
void ForEachActiveComponent(Scene& scene, const char* callback, F&& f) {
    DeferFreeScope scope;
    std::vector<Ref<Component>> targets;
    for (GameObject* g : scene.AllObjects()) {
        if (!g->activeInHierarchy()) continue;
        for (const auto& c : g->components()) targets.emplace_back(c.get());
    }
    // A notice's handler may destroy or deactivate others: each is asked as it comes.
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.Get();
        if (c && c->isActiveAndEnabled()) detail::CallGuarded(c, callback, [&] { f(c); });
    }
}
}  // namespace

void Engine::SendApplicationPause(bool paused) {
    ForEachActiveComponent(*scene_, "OnApplicationPause",
                           [&](Component* c) { c->OnApplicationPause(paused); });
}
void Engine::SendApplicationFocus(bool focused) {
    ForEachActiveComponent(*scene_, "OnApplicationFocus",
                           [&](Component* c) { c->OnApplicationFocus(focused); });
}
void Engine::SendApplicationQuit() {
    ForEachActiveComponent(*scene_, "OnApplicationQuit", [&](Component* c) { c->OnApplicationQuit(); });
}

}  // namespace engine
