#pragma once
// The engine service that advances every enabled Animator once per frame, in the Animation
// phase after the tweens, on scaled time (or real time for animators that ask for it).

#include "engine/core/Engine.h"

#include <vector>

namespace engine {

class Animator;

class AnimatorSystem final : public EngineService {
public:
    explicit AnimatorSystem(Engine& engine);
    ~AnimatorSystem() override;

    /// The current engine's animator system, made on first use; null without an engine.
    static AnimatorSystem* Current();
    void Add(Animator* animator);
    void Remove(Animator* animator);
    int count() const;

private:
    void Update();

    Engine& engine_;
    std::vector<Animator*> animators_;  // null where one left during a pass
    bool updating_ = false;
    int hook_ = 0;
};

}  // namespace engine
