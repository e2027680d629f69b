#pragma once
// The engine service that owns and advances every tween (see Tween.h for the rules). Tweens
// live in a pool of slots reused with a fresh serial, so handles are two integers, a stale
// handle never reaches a newer tween, and a steady stream of short tweens allocates nothing
// once the pool has grown.

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace engine {

namespace detail {

/// How a typed tween reads and writes its target: up to four floats.
struct TweenProperty {
    int dims;
    void (*get)(Object& target, float* out);
    void (*set)(Object& target, const float* value);
};

struct SequenceItem {
    float at = 0;
    uint32_t slot = 0;  // a tween, or none for a callback
    uint32_t serial = 0;
    std::function<void()> callback;
    bool done = false;  // reached in the current loop
};

struct TweenCore {
    uint32_t serial = 0;  // 0: a free slot
    bool isSequence = false;
    bool nested = false;  // owned by a sequence, which advances it
    bool unscaled = false;
    bool autoKill = true;
    bool playing = true;
    bool started = false;  // the start value has been read
    bool complete = false;
    bool completing = false;   // Complete is on the stack (a callback asked for it again)
    bool killPending = false;  // Kill(true) asked during that completion
    bool hasTarget = false;
    bool hasLink = false;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    int loops = 1;
    int loop = 0;  // loops finished so far
    int createdFrame = -1;
    float duration = 0;
    float delay = 0;
    float elapsed = 0;     // since it began playing, the delay included
    float lastInsert = 0;  // sequences: where Join inserts
    std::string id;
    Ref<Object> target;
    Ref<Object> link;
    const TweenProperty* property = nullptr;
    float from[4] = {};
    float to[4] = {};
    std::function<float()> getter;
    std::function<void(float)> setter;
    std::function<void()> onComplete;
    std::function<void()> onUpdate;
    std::vector<SequenceItem> items;  // sequences, ordered by position
};

/// A tween of `property` on `target` towards `endValue` (property->dims floats); a dead handle
/// (with a warning naming `what`) without a target or an engine.
Tween MakePropertyTween(Object* target, const TweenProperty* property, const float* endValue, float duration,
                        const char* what);

}  // namespace detail

class TweenManager final : public EngineService {
public:
    explicit TweenManager(Engine& engine);
    ~TweenManager() override;

    /// The current engine's tween manager, made on first use; null without an engine.
    static TweenManager* Current();
    /// The current engine's manager if it has one (handles use this; they never make one).
    static TweenManager* Existing();

    /// Advances every top-level tween by this frame's time (run in the Animation phase).
    void Update();
    int activeCount() const { return activeCount_; }

    // The handles' side.
    detail::TweenCore* Resolve(const Tween& t);
    Tween Create(bool sequence);
    Tween HandleOf(uint32_t slot) const { return Tween(slot, cores_[slot].serial); }
    void Kill(uint32_t slot, bool complete);
    void Complete(uint32_t slot);
    enum class Place { End, LastInsert, At };
    bool AddTween(uint32_t seqSlot, Place place, float at, const Tween& child);
    bool AddCallback(uint32_t seqSlot, Place place, float at, std::function<void()> callback);
    bool AddInterval(uint32_t seqSlot, float seconds);
    int KillWhere(const std::function<bool(const detail::TweenCore&)>& match, bool complete);

private:
    // Callbacks may kill tweens, even the one running; slots are only reset once no callback
    // is on the stack, so the running std::function and the core stay intact under it.
    struct CallbackScope {
        explicit CallbackScope(TweenManager& m) : m(m) { ++m.depth_; }
        ~CallbackScope();
        TweenManager& m;
    };
    detail::TweenCore& core(uint32_t slot) { return cores_[slot]; }
    bool Alive(uint32_t slot, uint32_t serial) const { return cores_[slot].serial == serial; }
    /// Moves the tween to `elapsed` (its own clock, delay included); false when it died.
    bool Seek(uint32_t slot, float elapsed);
    bool RunSequence(uint32_t slot, float position);
    void Rewind(uint32_t slot);
    bool Start(detail::TweenCore& c);
    bool Apply(detail::TweenCore& c, float eased);
    bool TargetsAlive(uint32_t slot);
    bool Editable(uint32_t seqSlot, const char* what);
    void InsertItem(detail::TweenCore& seq, detail::SequenceItem item);
    float TotalLength(const detail::TweenCore& c) const;
    void Free(uint32_t slot);
    void Reset(uint32_t slot);

    Engine& engine_;
    std::deque<detail::TweenCore> cores_;  // stable addresses while tweens are made in callbacks
    std::vector<uint32_t> free_;
    std::vector<uint32_t> graveyard_;
    struct Active {
        uint32_t slot;
        uint32_t serial;
    };
    std::vector<Active> active_;
    int depth_ = 0;
    int activeCount_ = 0;
    int hook_ = 0;
};

}  // namespace engine
