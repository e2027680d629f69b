#pragma once
// The frame loop and the owner of one world (scene, time, engine services). app/ and tests
// drive it with RunFrame/RunFor. Creating an Engine makes it the current one (what the static
// facades such as Time and GameObject::Find read); destroying it restores the previous one.
//
// One frame, always in this order:
//   1. input hooks (events polled, keys, UI pointer events)
//   2. fixed steps: each whole fixedDeltaTime of scaled time runs FixedUpdate, then the
//      fixed-step hooks (physics step and trigger callbacks); none at time scale 0
//   3. Start of new components, then Update
//   4. coroutine hooks (continuations due this frame)
//   5. animation hooks (tweens, animators)
//   6. LateUpdate
//   7. render hooks
//   8. end-of-frame hooks, then deferred destruction, then a requested scene load

#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

enum class FramePhase { Input, FixedStep, Coroutines, Animation, Render, EndOfFrame, Count };

/// A per-engine service (physics world, task scheduler, tweens...), made on first use through
/// Engine::Service<T>() and destroyed with the engine after the scene.
class EngineService {
public:
    virtual ~EngineService() = default;
};

struct EngineOptions {
    /// Null means a manual clock.
    std::unique_ptr<Clock> clock;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The current engine; only valid while one exists.
    static Engine& Current();
    static Engine* CurrentOrNull();

    /// Runs one frame of `dt` seconds of real time (a manual clock advances by it).
    void RunFrame(float dt);
    /// Runs one frame measured on the clock since the previous frame.
    void RunFrame();
    /// Runs frames of `dt` until `seconds` of real time have passed; returns the frame count.
    int RunFor(float seconds, float dt);
    bool inFrame() const { return inFrame_; }

    TimeState& time() { return time_; }
    const TimeState& time() const { return time_; }
    Scene& scene() { return *scene_; }
    Clock& clock() { return *clock_; }
    ManualClock* manualClock() {
        return clock_->isManual() ? static_cast<ManualClock*>(clock_.get()) : nullptr;
    }

    /// Adds a callback run in `phase` every frame (FixedStep: every fixed step), lowest order
    /// first; returns an id for RemoveHook.
    int AddHook(FramePhase phase, std::function<void()> fn, int order = 0);
    void RemoveHook(int id);

    /// The engine's service of type T, made on first use as T(Engine&).
    template <class T>
    T& Service() {
        for (auto& [type, svc] : services_)
            if (type == std::type_index(typeid(T))) return static_cast<T&>(*svc);
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        services_.emplace_back(std::type_index(typeid(T)), std::move(owned));
        return ref;
    }
    template <class T>
    T* FindService() {
        for (auto& [type, svc] : services_)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(svc.get());
        return nullptr;
    }

    /// Sends an application notice to every active component.
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();

    /// Stops the loop of RunUntilQuit (the window was closed, say).
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    friend class SceneManager;
    struct Hook {
        int id;
        FramePhase phase;
        int order;
        std::function<void()> fn;
    };
    void RunHooks(FramePhase phase);
    void Frame(float dt);
    bool DoLoadScene(const std::string& name);

    std::unique_ptr<Clock> clock_;
    TimeState time_;
    std::unique_ptr<Scene> scene_;
    std::vector<Hook> hooks_;
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineService>>> services_;
    std::vector<std::pair<int, std::function<void(Scene&)>>> loadedListeners_;
    std::string pendingScene_;
    bool sceneRequested_ = false;
    double startClock_ = 0;
    double lastFrameClock_ = 0;
    int nextId_ = 1;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace engine
