#pragma once
// Plays an AnimatorController on its object: one layer, a current state advanced each frame in
// the Animation phase by the frame time times `speed`, bool parameters that drive transitions,
// and direct jumps with Play. What the current clip animates is written each frame: sprite
// frames into the object's SpriteRenderer, the scale curve into the transform's x and y scale,
// the alpha curve into the SpriteRenderer's colour alpha and the CanvasGroup's alpha.
//
// Play takes effect at once: the state info answers the new state straight away, and the pose
// is written in the same call. Transitions are checked once per step, after time advanced.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimatorController;
class AnimationClip;
class SpriteRenderer;
class CanvasGroup;

/// A snapshot of a layer's current state.
struct AnimatorStateInfo {
    std::string_view name;  // the state's name (empty without a controller)
    /// Seconds of one pass of the state's clip at speed 1.
    float length = 0;
    /// Passes played: 0 at the start, 1 at the end of the first pass, above 1 while it goes on.
    float normalizedTime = 0;
    bool loop = false;
    bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

class Animator : public Component {
    OSTRA_COMPONENT(Animator, Component)
public:
    static void Reflect(FieldTable<Animator>& t);
    void OnEnable() override;
    void OnDisable() override;

    /// Sets a bool parameter; an unknown name logs a warning once per name and does nothing.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    /// Jumps to `stateName` (layer -1 or 0: the only layer). With a normalizedTime, the state
    /// starts there (0: from its start, also when it is already playing); without one, a state
    /// not playing starts from its start and the current state just goes on.
    void Play(std::string_view stateName, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    bool HasState(std::string_view stateName) const;
    /// Advances the current state by `seconds` (times `speed`), takes a due transition and
    /// writes the pose. The engine calls it every frame; tests may call it directly.
    void Advance(float seconds);

    AnimatorController* runtimeAnimatorController = nullptr;
    /// Playback speed; 0 freezes the animation where it is.
    float speed = 1;
    /// True: advances on real time, also while the time scale is 0 (screens during a pause).
    bool unscaledTime = false;

private:
    // Binds to the controller on first use and whenever it is swapped.
    bool Bind() const;
    void Enter(int state, float seconds);
    void TakeTransition();
    void WritePose();
    const AnimationClip* CurrentClip() const;

    mutable const AnimatorController* bound_ = nullptr;
    mutable std::vector<char> params_;
    mutable int state_ = -1;
    mutable float seconds_ = 0;  // played in the current state
    std::vector<std::string> warned_;
    Ref<SpriteRenderer> sprite_;
    Ref<CanvasGroup> group_;
    bool lookedUp_ = false;
    size_t shownFrame_ = static_cast<size_t>(-1);
};

}  // namespace engine
