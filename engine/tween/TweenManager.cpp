/*
 * Plays tweens on a per-frame clock. Update walks the top-level ones and hands each its new time
 * through Seek, which turns it into a loop number, an eased progress and a written value, then
 * runs the tween's callbacks. For a sequence, Seek goes through RunSequence, which calls Seek on
 * the children, so nesting works by recursion. Complete and Kill(true) use the same Seek, so a
 * jump to the end takes the path of normal play. Since game code can run inside these calls, a
 * freed slot only loses its serial at first; the outermost CallbackScope resets it and makes it
 * reusable.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

namespace engine {

namespace {
// Serials are process-wide, so a handle kept across engines (tests) never names a newer tween.
uint32_t NextSerial() {
    // 0 marks a free slot and an empty handle, so the counter steps over it when it wraps.
    static uint32_t next = 0;
    if (++next == 0) ++next;
    return next;
}

// A callback, getter or setter that throws is logged and the tween goes on as if it had
// returned, like component callbacks in the frame loop: the pass and the frame go on.
template <class Fn>
void CallGuarded(const char* what, Fn&& fn) noexcept {
    // Nothing may leave this function: it is noexcept, and the callers still have flags to settle
    // and scopes to close after the call.
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("Tween: ") + what + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string("Tween: ") + what + " failed: unknown exception");
    }
}
}  // namespace

TweenManager::TweenManager(Engine& engine) : engine_(engine) {
    // The hook holds a raw `this`, so the destructor has to remove it before the manager goes.
    hook_ = engine_.AddHook(
        FramePhase::Animation, [this] { Update(); }, 0);
}

TweenManager::~TweenManager() { engine_.RemoveHook(hook_); }

TweenManager* TweenManager::Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? &e->Service<TweenManager>() : nullptr;
}

TweenManager* TweenManager::Existing() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->FindService<TweenManager>() : nullptr;
}

TweenManager::CallbackScope::~CallbackScope() {
    // Only the outermost scope cleans up; while an outer one is open, a caller further up may
    // still hold a reference to a core or be inside its std::function.
    if (--m.depth_ > 0 || m.graveyard_.empty()) return;
    std::vector<uint32_t> slots;
    // Works on a local list because resetting a core destroys its callables, and what those
    // captured may call back into the manager and add to the graveyard.
    slots.swap(m.graveyard_);
    for (uint32_t s : slots) {
        // Reset comes before the slot is offered for reuse, so Create never picks up a core with
        // old settings.
        m.Reset(s);
        m.free_.push_back(s);
    }
    slots.clear();
    if (m.graveyard_.empty()) m.graveyard_.swap(slots);  // keep the buffer
}

detail::TweenCore* TweenManager::Resolve(const Tween& t) {
    // Without the test for 0, an empty handle (slot 0, serial 0) would match slot 0 whenever that
    // slot is free.
    if (t.serial_ == 0 || t.slot_ >= cores_.size()) return nullptr;
    detail::TweenCore& c = cores_[t.slot_];
    return c.serial == t.serial_ ? &c : nullptr;
}

Tween TweenManager::Create(bool sequence) {
    uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(cores_.size());
        cores_.emplace_back();
    }
    detail::TweenCore& c = cores_[slot];
    c.serial = NextSerial();
    c.isSequence = sequence;
    c.ease = sequence ? Ease::Linear : Ease::OutQuad;
    // Made before this frame's Animation phase: it begins there but takes no time from it.
    c.createdFrame = engine_.inFrame() ? engine_.time().frameCount : -1;
    active_.push_back({slot, c.serial});
    ++activeCount_;
    return Tween(slot, c.serial);
}

void TweenManager::Update() {
    // Held over the whole pass, so a slot freed by one tween's callback is not reused by a tween
    // made later in the same pass.
    CallbackScope scope(*this);
    const TimeState& t = engine_.time();
    const size_t n = active_.size();  // tweens made during the pass begin next frame
    for (size_t i = 0; i < n; ++i) {
        // Copied, not referenced: a callback that makes a tween pushes to active_ and may move its
        // storage.
        const Active a = active_[i];
        if (!Alive(a.slot, a.serial)) continue;
        detail::TweenCore& c = core(a.slot);
        if (c.nested || !c.playing || c.complete) continue;
        float dt = c.unscaled ? t.unscaledDeltaTime : t.deltaTime;
        // The tween is still sought with a step of 0, so without a delay it reads its start value
        // and writes its first value in this frame.
        if (c.createdFrame == t.frameCount) dt = 0;
        Seek(a.slot, c.elapsed + dt);
    }
    // Dead entries are dropped here and not in Free, which may run while the loop above is
    // indexing the list. Nested tweens leave too, since their sequence advances them from now on.
    std::erase_if(active_,
                  [this](const Active& a) { return !Alive(a.slot, a.serial) || core(a.slot).nested; });
}

float TweenManager::TotalLength(const detail::TweenCore& c) const {
    // Delay 0.5, duration 2 and 3 loops give 6.5. An endless tween counts as one loop, here 2.5.
    return c.delay + c.duration * static_cast<float>(std::max(c.loops, 1));
}

bool TweenManager::TargetsAlive(uint32_t slot) {
    const detail::TweenCore& c = core(slot);
    // The has-flags tell a tween that never had a target or link from one whose object is gone;
    // the reference alone is empty in both cases.
    if ((c.hasTarget && !c.target) || (c.hasLink && !c.link)) return false;
    // Looks through nested sequences as well. A child that was killed on its own is skipped, so
    // its lost target does not take the sequence down.
    for (const detail::SequenceItem& it : c.items)
        if (it.serial && Alive(it.slot, it.serial) && !TargetsAlive(it.slot)) return false;
    return true;
}

bool TweenManager::Start(detail::TweenCore& c) {
    if (c.isSequence) return true;
    if (c.property) {
        Object* target = c.target.Get();
        if (!target) return false;
        c.property->get(*target, c.from);
    } else if (c.getter) {
        // If the getter throws, from[0] keeps its earlier value, 0 in a fresh core.
        CallGuarded("a getter", [&c] { c.from[0] = c.getter(); });
    }
    return true;
}

bool TweenManager::Apply(detail::TweenCore& c, float eased) {
    // Checked again because the getter run by Start may have destroyed the target after Seek
    // looked.
    if (c.hasTarget && !c.target) return false;
    float v[4];
    const int dims = c.property ? c.property->dims : 1;
    // From 2 to 6 at 0.25 gives 3. The progress is not clamped here, so a value outside 0 to 1
    // goes past the ends.
    for (int k = 0; k < dims; ++k) v[k] = c.from[k] + (c.to[k] - c.from[k]) * eased;
    if (c.property)
        c.property->set(*c.target.Get(), v);
    else if (c.setter)
        CallGuarded("a setter", [&c, &v] { c.setter(v[0]); });
    return true;
}

// Takes an absolute time, not a step. It does not look at `playing`, which only Update checks, so
// Complete also works on a paused tween.
bool TweenManager::Seek(uint32_t slot, float elapsed) {
    CallbackScope scope(*this);
    detail::TweenCore& c = core(slot);
    const uint32_t serial = c.serial;
    // A completed tween kept without auto-kill stops here, so its value is not written again and
    // OnComplete does not run twice.
    if (c.complete) return true;
    if (!TargetsAlive(slot)) {
        Free(slot);  // quietly: no value written, no completion
        return false;
    }
    c.elapsed = elapsed;
    // The time is already stored, so the delay counts down through the same `elapsed` that Update
    // adds to.
    if (elapsed < c.delay) return true;
    const float t = elapsed - c.delay;
    if (!c.started) {
        // Stays set for the tween's life: later loops reuse the start value read here.
        c.started = true;
        if (!Start(c)) {
            Free(slot);
            return false;
        }
    }
    const float d = c.duration;
    const bool forever = c.loops < 0;
    const int loops = std::max(c.loops, 1);
    // A zero length finishes at once, even with endless loops, which also keeps the division by d
    // below away from zero.
    const bool finished = d <= 0 || (!forever && t >= d * static_cast<float>(loops));
    int loopIndex;
    float local;
    if (finished) {
        loopIndex = forever ? c.loop : loops - 1;
        local = d;
    } else {
        // With d = 2 and t = 3.5, the loop index is 1 and local is 1.5.
        loopIndex = static_cast<int>(std::floor(t / d));
        // t / d can round up to the loop count just before the end; the last loop is the highest
        // valid index.
        if (!forever) loopIndex = std::min(loopIndex, loops - 1);
        local = std::clamp(t - static_cast<float>(loopIndex) * d, 0.0f, d);
    }
    if (c.isSequence) {
        // Plays each loop passed since the last step to its end, so a long frame skips no
        // callbacks. With d = 1 and a jump from loop 0 to loop 2, two full loops run before the
        // partial one. The sequence's own ease and loop type are not read here.
        while (c.loop < loopIndex) {
            if (!RunSequence(slot, d)) return false;
            Rewind(slot);
            ++c.loop;
        }
        if (!RunSequence(slot, local)) return false;
    } else {
        c.loop = loopIndex;
        float p = d > 0 ? local / d : 1;
        // Odd loops run backwards: progress 0.75 in loop 1 becomes 0.25. A yoyo with 2 loops
        // therefore ends on its start value.
        if (c.loopType == LoopType::Yoyo && (loopIndex & 1)) p = 1 - p;
        if (!Apply(c, EaseValue(c.ease, p))) {
            if (Alive(slot, serial)) Free(slot);
            return false;
        }
    }
    // The core can still be read after a kill because this call's scope delays the reset; only the
    // serial tells that the tween died.
    if (!Alive(slot, serial)) return false;
    // Game code that ran above (a sequence's callbacks and tweens, a getter or setter) may have
    // destroyed a target: the tween then dies quietly here, before its own callbacks. A property
    // tween ran none, and its target was checked on the way in.
    const bool ranGameCode = c.isSequence || !c.property;
    if (ranGameCode && !TargetsAlive(slot)) {
        Free(slot);
        return false;
    }
    if (c.onUpdate) {
        CallGuarded("an update callback", [&c] { c.onUpdate(); });
        if (!Alive(slot, serial)) return false;
        if (!TargetsAlive(slot)) {
            Free(slot);
            return false;
        }
    }
    if (finished) {
        // Set before the callback, so a Complete called from inside OnComplete returns at once.
        c.complete = true;
        if (c.onComplete) {
            CallGuarded("a completion callback", [&c] { c.onComplete(); });
            if (!Alive(slot, serial)) return false;
        }
        // A nested tween stays after it ends, because a looping sequence rewinds and plays it
        // again; it is freed with the sequence.
        if (!c.nested && c.autoKill) Free(slot);
    }
    return true;
}

// Plays every item whose start has been reached and that is not done yet. False means the sequence
// itself died, and the caller must stop.
bool TweenManager::RunSequence(uint32_t slot, float position) {
    detail::TweenCore& s = core(slot);
    const uint32_t serial = s.serial;
    // A sequence that has begun is never edited, so its items stay where they are meanwhile.
    for (size_t i = 0; i < s.items.size(); ++i) {
        detail::SequenceItem& it = s.items[i];
        if (it.done || position < it.at) continue;
        if (!it.serial) {
            // Marked before the call: a callback that completes its own sequence enters this loop
            // again and must not run itself a second time.
            it.done = true;
            if (it.callback) CallGuarded("a sequence callback", [&it] { it.callback(); });
            if (!Alive(slot, serial)) return false;
            // The callback may have destroyed an object that later items use, so the sequence ends
            // before reaching them.
            if (!TargetsAlive(slot)) {
                Free(slot);
                return false;
            }
            continue;
        }
        if (!Alive(it.slot, it.serial)) {
            it.done = true;  // killed on its own: the rest of the sequence goes on
            continue;
        }
        const float total = TotalLength(core(it.slot));
        // A child at 1 with total length 2 gets local time 1.5 at position 2.5. At position 4 it
        // gets 2, its exact end, and is then done.
        const float local = std::min(position - it.at, total);
        const bool ok = Seek(it.slot, local);
        // Code run by the child may have killed the sequence; `it` must not be marked as if play
        // went on.
        if (!Alive(slot, serial)) return false;
        if (!ok || local >= total) it.done = true;
    }
    return true;
}

// Prepares the items for another loop without writing any value. `started` is left set, so
// children replay from the start values they first read.
void TweenManager::Rewind(uint32_t slot) {
    for (detail::SequenceItem& it : core(slot).items) {
        it.done = false;
        if (!it.serial || !Alive(it.slot, it.serial)) continue;
        detail::TweenCore& ch = core(it.slot);
        ch.elapsed = 0;
        ch.complete = false;
        ch.loop = 0;
        if (ch.isSequence) Rewind(it.slot);
    }
}

void TweenManager::Complete(uint32_t slot) {
    CallbackScope scope(*this);
    detail::TweenCore& c = core(slot);
    if (c.complete || c.completing) return;
    const uint32_t serial = c.serial;
    // While this is set, a Complete from a callback does nothing and a Kill(true) is put off until
    // the Seek below returns.
    c.completing = true;
    // With `loop` at 2, loops becomes 3, so a tween of duration 1.5 without delay is sent to 4.5.
    if (c.loops < 0) c.loops = c.loop + 1;  // an endless tween completes at the end of this loop
    Seek(slot, TotalLength(c));
    if (!Alive(slot, serial)) return;
    c.completing = false;
    if (c.killPending) Free(slot);
}

void TweenManager::Kill(uint32_t slot, bool complete) {
    CallbackScope scope(*this);
    detail::TweenCore& c = core(slot);
    const uint32_t serial = c.serial;
    if (complete && c.completing) {
        c.killPending = true;  // the completion under way finishes first, then the kill
        return;
    }
    if (complete) Complete(slot);
    // Completion may already have freed the tween through auto-kill, a callback or a lost target.
    if (Alive(slot, serial)) Free(slot);
}

int TweenManager::KillWhere(const std::function<bool(const detail::TweenCore&)>& match, bool complete) {
    CallbackScope scope(*this);
    // Matches are gathered before the first kill, since completion callbacks can make or kill
    // tweens; ones made meanwhile are not touched. The serial stored with each slot shows which
    // are still there.
    std::vector<Active> found;
    for (uint32_t i = 0; i < cores_.size(); ++i)
        if (cores_[i].serial && match(cores_[i])) found.push_back({i, cores_[i].serial});
    int killed = 0;
    for (const Active& a : found) {
        if (!Alive(a.slot, a.serial)) continue;  // went with an earlier one (its sequence)
        Kill(a.slot, complete);
        ++killed;
    }
    return killed;
}

bool TweenManager::Editable(uint32_t seqSlot, const char* what) {
    const detail::TweenCore& s = core(seqSlot);
    if (!s.isSequence) {
        Log::Warning(std::string("Tween::") + what + ": the tween is not a sequence");
        return false;
    }
    // Refusing nested sequences, together with AddTween refusing the sequence itself, keeps a
    // sequence from ending up inside its own children, which would make the recursive walks
    // endless.
    if (s.started || s.nested) {
        Log::Warning(std::string("Tween::") + what +
                     ": a sequence that has begun or belongs to another cannot change");
        return false;
    }
    return true;
}

void TweenManager::InsertItem(detail::TweenCore& seq, detail::SequenceItem item) {
    // Stable by position: things at the same time run in the order they were added.
    auto pos = std::upper_bound(seq.items.begin(), seq.items.end(), item.at,
                                [](float at, const detail::SequenceItem& x) { return at < x.at; });
    seq.items.insert(pos, std::move(item));
}

bool TweenManager::AddTween(uint32_t seqSlot, Place place, float at, const Tween& child) {
    if (!Editable(seqSlot, "Append")) return false;
    detail::TweenCore* ch = Resolve(child);
    if (!ch) return false;  // a tween that never was (no target) or has died: nothing to add
    if (ch->nested || child.slot_ == seqSlot) {
        Log::Warning("Tween::Append: the tween already belongs to a sequence");
        return false;
    }
    detail::TweenCore& s = core(seqSlot);
    // An endless child would never finish in Seek, while its place on the timeline has a fixed
    // length.
    if (ch->loops < 0) ch->loops = 1;
    ch->nested = true;
    // The child's clock goes back to 0 even if it has already run alone, as the sequence now
    // supplies its time.
    ch->elapsed = 0;
    ch->complete = false;
    ch->playing = true;
    // From here the child counts as part of its sequence; Free skips the decrement for nested
    // tweens to match.
    --activeCount_;
    const float len = TotalLength(*ch);
    // With duration 3, appending a tween of 2 puts it at 3 and makes the duration 5. Joining one
    // of 4 also puts it at 3 and makes it 7, where the next append goes.
    const float pos = place == Place::End          ? s.duration
                      : place == Place::LastInsert ? s.lastInsert
                                                   : std::max(0.0f, at);
    s.lastInsert = pos;
    s.duration = std::max(s.duration, pos + len);
    InsertItem(s, {pos, child.slot_, child.serial_, {}, false});
    return true;
}

bool TweenManager::AddCallback(uint32_t seqSlot, Place place, float at, std::function<void()> callback) {
    if (!Editable(seqSlot, "AppendCallback")) return false;
    detail::TweenCore& s = core(seqSlot);
    const float pos = place == Place::End ? s.duration : std::max(0.0f, at);
    s.lastInsert = pos;
    // A callback has no length but can still extend the sequence: inserted at 5 in one of length
    // 3, it makes the length 5. One at the very end still runs, since RunSequence includes items
    // at the exact position.
    s.duration = std::max(s.duration, pos);
    InsertItem(s, {pos, 0, 0, std::move(callback), false});
    return true;
}

bool TweenManager::AddInterval(uint32_t seqSlot, float seconds) {
    if (!Editable(seqSlot, "AppendInterval")) return false;
    detail::TweenCore& s = core(seqSlot);
    // A Join after an interval starts with the interval, not after it: at duration 2, an interval
    // of 1 leaves lastInsert at 2 and the duration at 3.
    s.lastInsert = s.duration;
    s.duration += std::max(0.0f, seconds);
    return true;
}

void TweenManager::Free(uint32_t slot) {
    detail::TweenCore& c = core(slot);
    if (!c.serial) return;
    // From here no handle resolves to this tween, and a second Free returns at the check above, so
    // the count drops only once.
    c.serial = 0;
    if (!c.nested) --activeCount_;
    // Children go with their sequence. The item list itself stays until Reset, as RunSequence may
    // be walking it further up the stack.
    for (const detail::SequenceItem& it : c.items)
        if (it.serial && Alive(it.slot, it.serial)) Free(it.slot);
    if (depth_ > 0) {
        graveyard_.push_back(slot);
    } else {
        Reset(slot);
        free_.push_back(slot);
    }
}

void TweenManager::Reset(uint32_t slot) {
    detail::TweenCore& c = core(slot);
    std::vector<detail::SequenceItem> items = std::move(c.items);
    items.clear();
    // Releases the callbacks and whatever they captured, and puts every setting back to its
    // default.
    c = detail::TweenCore{};
    c.items = std::move(items);  // keeps its capacity for the next sequence in this slot
}

namespace detail {
Tween MakePropertyTween(Object* target, const TweenProperty* property, const float* endValue, float duration,
                        const char* what) {
    if (!target) {
        Log::Warning(std::string("Tween::") + what + ": no target; nothing tweens");
        return {};
    }
    TweenManager* m = TweenManager::Current();
    if (!m) return {};
    Tween t = m->Create(false);
    TweenCore* c = m->Resolve(t);
    c->target = target;
    c->hasTarget = true;
    // Only the pointer is kept, so the property table must outlive the tween. The start value is
    // not read here but by Start, once the delay is over.
    c->property = property;
    for (int k = 0; k < property->dims; ++k) c->to[k] = endValue[k];
    c->duration = std::max(0.0f, duration);
    return t;
}
}  // namespace detail

}  // namespace engine
