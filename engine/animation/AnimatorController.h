#pragma once
// The state machine an Animator plays: states (each with its clip), bool parameters, and
// transitions between states on parameter values and/or the end of a state. An asset read from
// NAME.controller.json:
//
//   {"parameters": {"move": false},
//    "defaultState": "Idle",                       (optional; the first state otherwise)
//    "states": [
//      {"name": "Idle", "loop": true, "fps": 8, "atlas": "Textures/Heroes", "frames": ["idle_0", "idle_1"]},
//      {"name": "Walk", "loop": true, "fps": 12, "frames": ["Textures/Heroes/walk_0",
//      "Textures/Heroes/walk_1"]},
//      {"name": "Open", "length": 0.3, "scale": [[0, 0.6], [0.2, 1.05], [0.3, 1]], "alpha": [[0, 0], [0.15,
//      1]]}],
//    "transitions": [
//      {"from": "Idle", "to": "Walk", "when": {"move": true}},
//      {"from": "Walk", "to": "Idle", "when": {"move": false}},
//      {"from": "Open", "to": "Idle", "exitTime": 1},
//      {"from": "*", "to": "Idle", "when": {"reset": true}}]}
//
// A state's length is "length" when given, else frames / fps, else its curves' last key. Its
// clip is named after the state unless "clip" names it. "exitTime" is in normalized time (1:
// the end of one pass); a transition without it fires as soon as its conditions hold. "*"
// transitions are tried first, from any state but their own target.

#include "engine/animation/AnimationClip.h"
#include "engine/resources/Resources.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AnimatorParameter {
    std::string name;
    bool defaultValue = false;
};

struct AnimatorCondition {
    int parameter = 0;
    bool value = true;
};

struct AnimatorTransition {
    int from = -1;  // -1: any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    float exitTime = -1;  // < 0: none
};

struct AnimatorState {
    std::string name;
    int clip = 0;  // index into animationClips
};

class AnimatorController : public Asset {
public:
    /// Reads a controller; null, with one logged error naming `fileForErrors`, when unusable.
    static std::unique_ptr<AnimatorController> Parse(const std::string& jsonText,
                                                     const std::string& fileForErrors);

    /// The state or parameter of that name, or -1.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

    /// One clip per state, in state order.
    std::vector<AnimationClip> animationClips;
    std::vector<AnimatorState> states;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;
};

}  // namespace engine
