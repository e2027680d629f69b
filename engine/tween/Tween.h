#pragma once
// Tweens: values that move from where they are to an end value over a time, and sequences of
// them with intervals and callbacks. They advance in the frame's Animation phase, on scaled
// time by default or on real time with SetUpdate(true).
//
//     Tween::DOMove(transform(), {0, 2.2f, 0}, 2)->SetEase(Ease::Linear);
//     seq = Tween::Sequence()->Append(Tween::DOFade(text, 0, 2))->AppendCallback([this] { Despawn(); })
//               ->SetUpdate(true);
//     seq.Kill(true);  // jump to the end, run what was left, then stop
//
// A Tween is a weak handle. It reads like a pointer (-> chains settings the way common
// tweening libraries do), stays safe to use after the tween died, and then does nothing.
// A tween's start value is read when it begins: after its delay, or when its sequence reaches
// it. A tween whose target (or linked object) is destroyed dies quietly, without touching the
// target or running its completion; a sequence dies with any of its tweens' targets, since
// its callbacks usually touch the same objects. New tweens start on the next Animation phase
// that comes; one made earlier in the same frame takes no time from that frame.
//
// Defaults: ease OutQuad (Linear for sequences, which run their timeline linearly), no delay,
// scaled time, one loop, auto-kill on completion. A completed tween without auto-kill stays
// (inert) until it is killed.

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Object;
class Transform;
class SpriteRenderer;
class TextMesh;
class Graphic;
class Image;
class CanvasGroup;

enum class LoopType {
    Restart,  // each loop starts again from the start value
    Yoyo,     // every other loop runs backwards (tweens only; sequences restart)
};

class Tween {
public:
    /// A handle to nothing (IsActive false).
    Tween() = default;

    // ---- Making tweens (each plays at once) ----
    /// A float read through `getter` and written through `setter`.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                    float duration);
    /// The same over a target: the getter and setter are never called once `target` is gone,
    /// and KillTarget(target) finds it.
    static Tween To(const Object* target, std::function<float()> getter, std::function<void(float)> setter,
                    float endValue, float duration);
    /// World position, local position, local scale.
    static Tween DOMove(Transform* target, Vector3 endValue, float duration);
    static Tween DOLocalMove(Transform* target, Vector3 endValue, float duration);
    static Tween DOScale(Transform* target, Vector3 endValue, float duration);
    static Tween DOScale(Transform* target, float endValue, float duration);
    /// Colour (alpha included) or alpha alone of a world sprite, world text or UI graphic
    /// (Image, Text); a fade keeps the colour's red, green and blue as they are meanwhile.
    static Tween DOColor(SpriteRenderer* target, Color endValue, float duration);
    static Tween DOFade(SpriteRenderer* target, float endAlpha, float duration);
    static Tween DOColor(TextMesh* target, Color endValue, float duration);
    static Tween DOFade(TextMesh* target, float endAlpha, float duration);
    static Tween DOColor(Graphic* target, Color endValue, float duration);
    static Tween DOFade(Graphic* target, float endAlpha, float duration);
    static Tween DOFade(CanvasGroup* target, float endAlpha, float duration);
    static Tween DOFillAmount(Image* target, float endValue, float duration);
    /// An empty sequence; fill it with Append, Join, Insert, AppendInterval, AppendCallback.
    static Tween Sequence();

    // ---- Settings (each answers this handle, so calls chain) ----
    Tween SetEase(Ease ease) const;
    /// Seconds to wait before starting (before each start, not before each loop).
    Tween SetDelay(float seconds) const;
    /// True: runs on real time, also while the time scale is 0.
    Tween SetUpdate(bool unscaledTime) const;
    Tween SetId(std::string id) const;
    /// `loops` < 0 loops forever (not inside a sequence).
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    /// False keeps the tween (complete, inert) after it ends, until it is killed.
    Tween SetAutoKill(bool autoKill) const;
    /// Ties the tween to an object's life, like a target: it dies quietly with it.
    Tween SetLink(const Object* object) const;
    /// Called once when the tween completes (not when it is killed without completing).
    Tween OnComplete(std::function<void()> callback) const;
    /// Called after every step that changed the value.
    Tween OnUpdate(std::function<void()> callback) const;

    // ---- Sequences (on a handle that is not a sequence these log and do nothing) ----
    /// Adds `tween` at the end; it now belongs to the sequence (its own timing settings are
    /// read now and its auto-kill and time mode no longer count).
    Tween Append(Tween tween) const;
    /// Adds `tween` at the start of the last thing appended or inserted.
    Tween Join(Tween tween) const;
    Tween Insert(float atPosition, Tween tween) const;
    Tween AppendInterval(float seconds) const;
    Tween AppendCallback(std::function<void()> callback) const;
    Tween InsertCallback(float atPosition, std::function<void()> callback) const;

    // ---- Control ----
    /// Stops the tween for good; with `complete` it first jumps to the end (end values,
    /// remaining sequence callbacks, then OnComplete).
    void Kill(bool complete = false) const;
    /// Jumps to the end now, as if its time had run out.
    void Complete() const;
    void Pause() const;
    void Play() const;

    // ---- State ----
    /// True while the tween exists (playing, paused, or complete without auto-kill).
    bool IsActive() const;
    bool IsPlaying() const;
    bool IsComplete() const;
    /// One loop's length in seconds (without the delay); 0 for a dead handle.
    float Duration() const;
    /// Seconds run since it started, the delay included.
    float Elapsed() const;
    explicit operator bool() const { return IsActive(); }
    /// Pointer-like access, so that settings chain with -> as well as with a dot.
    const Tween* operator->() const { return this; }
    friend bool operator==(const Tween& a, const Tween& b) {
        return a.slot_ == b.slot_ && a.serial_ == b.serial_;
    }

    // ---- All tweens of the current engine ----
    /// Kills every tween with this id; answers how many.
    static int Kill(std::string_view id, bool complete = false);
    /// Kills every tween on this target (or linked to it); answers how many.
    static int KillTarget(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    /// Tweens alive, sequences counting once (their own tweens not counted).
    static int ActiveCount();

private:
    friend class TweenManager;
    Tween(uint32_t slot, uint32_t serial) : slot_(slot), serial_(serial) {}
    uint32_t slot_ = 0;
    uint32_t serial_ = 0;
};

}  // namespace engine
