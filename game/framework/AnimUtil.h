#pragma once
// Measures animation states for routines that wait for an animation to finish.

#include "engine/async/Task.h"

#include <string>

namespace engine {
class Animator;
}

namespace ostra {

class AnimUtil {
public:
    /// After two ends of frame (so that a state change asked for just before has taken effect):
    /// the length in seconds of `stateName` if it is the current state of layer 0, else 0; an
    /// infinite or undefined length counts as 0. Stops quietly if the animator's object dies.
    static engine::Task<float> GetStateLength(engine::Animator* animator, std::string stateName);
};

}  // namespace ostra
