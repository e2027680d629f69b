/*
 * Turns calls on small Tween handles into changes to the state that TweenManager holds for them.
 * The factories ask the manager to create a tween or sequence and fill in its core; the setters,
 * the sequence builders and the queries look the core up again on each call. A handle that no
 * longer resolves makes these calls do nothing or answer false or 0, so callers may keep handles
 * past the tween's end. Factories give an empty handle when there is no current manager.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace engine {

namespace {

// Null when there is no manager or the handle does not resolve. The pointer is fetched anew for
// each call and not stored in the handle.
detail::TweenCore* Find(const Tween& t) {
    TweenManager* m = TweenManager::Existing();
    return m ? m->Resolve(t) : nullptr;
}

// Runs `f` on the core if it still resolves, and returns the same handle either way, so a chain of
// setters goes on harmlessly after the tween is gone.
template <class F>
Tween Edit(const Tween& t, F&& f) {
    if (detail::TweenCore* c = Find(t)) f(*c);
    return t;
}

void Store3(const Vector3& v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
Vector3 Load3(const float* v) { return {v[0], v[1], v[2]}; }

// Three floats, a reader and a writer. The unchecked casts to Transform hold because
// TransformTween, which hands these tables on, accepts only a Transform as target.
const detail::TweenProperty kPosition{
    3, [](Object& o, float* out) { Store3(static_cast<Transform&>(o).position(), out); },
    [](Object& o, const float* v) { static_cast<Transform&>(o).SetPosition(Load3(v)); }};
const detail::TweenProperty kLocalPosition{
    3, [](Object& o, float* out) { Store3(static_cast<Transform&>(o).localPosition(), out); },
    [](Object& o, const float* v) { static_cast<Transform&>(o).SetLocalPosition(Load3(v)); }};
const detail::TweenProperty kLocalScale{
    3, [](Object& o, float* out) { Store3(static_cast<Transform&>(o).localScale(), out); },
    [](Object& o, const float* v) { static_cast<Transform&>(o).SetLocalScale(Load3(v)); }};

// Shared by the DO... factories. `p` must be one of the tables above, which live as long as the
// program; `v` lives only for this call.
Tween TransformTween(Transform* target, const detail::TweenProperty& p, Vector3 end, float duration,
                     const char* what) {
    float v[3];
    Store3(end, v);
    return detail::MakePropertyTween(target, &p, v, duration, what);
}

}  // namespace

Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                float duration) {
    return To(nullptr, std::move(getter), std::move(setter), endValue, duration);
}

// The getter and setter are both required; without either one a warning is logged and the empty
// handle comes back, on which later setters do nothing.
Tween Tween::To(const Object* target, std::function<float()> getter, std::function<void(float)> setter,
                float endValue, float duration) {
    if (!getter || !setter) {
        Log::Warning("Tween::To: needs a getter and a setter; nothing tweens");
        return {};
    }
    TweenManager* m = TweenManager::Current();
    if (!m) return {};
    Tween t = m->Create(false);
    detail::TweenCore* c = m->Resolve(t);
    c->getter = std::move(getter);
    c->setter = std::move(setter);
    c->to[0] = endValue;
    // A negative duration becomes 0. With the constant as first argument NaN does too, since
    // std::max keeps its first argument when the comparison is false.
    c->duration = std::max(0.0f, duration);
    if (target) {
        c->target = const_cast<Object*>(target);
        // Set only when a target was given, as a null reference alone could not tell a tween that
        // never had one.
        c->hasTarget = true;
    }
    return t;
}

Tween Tween::DOMove(Transform* target, Vector3 endValue, float duration) {
    return TransformTween(target, kPosition, endValue, duration, "DOMove");
}
Tween Tween::DOLocalMove(Transform* target, Vector3 endValue, float duration) {
    return TransformTween(target, kLocalPosition, endValue, duration, "DOLocalMove");
}
Tween Tween::DOScale(Transform* target, Vector3 endValue, float duration) {
    return TransformTween(target, kLocalScale, endValue, duration, "DOScale");
}
Tween Tween::DOScale(Transform* target, float endValue, float duration) {
    return TransformTween(target, kLocalScale, {endValue, endValue, endValue}, duration, "DOScale");
}

Tween Tween::Sequence() {
    TweenManager* m = TweenManager::Current();
    return m ? m->Create(true) : Tween{};
}

Tween Tween::SetEase(Ease ease) const {
    return Edit(*this, [&](detail::TweenCore& c) { c.ease = ease; });
}
Tween Tween::SetDelay(float seconds) const {
    return Edit(*this, [&](detail::TweenCore& c) { c.delay = std::max(0.0f, seconds); });
}
Tween Tween::SetUpdate(bool unscaledTime) const {
    return Edit(*this, [&](detail::TweenCore& c) { c.unscaled = unscaledTime; });
}
Tween Tween::SetId(std::string id) const {
    return Edit(*this, [&](detail::TweenCore& c) { c.id = std::move(id); });
}
Tween Tween::SetLoops(int loops, LoopType type) const {
    return Edit(*this, [&](detail::TweenCore& c) {
        // Zero counts as one pass, and a nested tween may not have a negative count: -1 stays -1
        // on a free tween but becomes 1 on a nested one. `nested` is read at the time of this call
        // only.
        c.loops = loops == 0 ? 1 : loops;
        if (c.nested && c.loops < 0) c.loops = 1;
        c.loopType = type;
    });
}
Tween Tween::SetAutoKill(bool autoKill) const {
    return Edit(*this, [&](detail::TweenCore& c) { c.autoKill = autoKill; });
}
Tween Tween::SetLink(const Object* object) const {
    return Edit(*this, [&](detail::TweenCore& c) {
        c.link = const_cast<Object*>(object);
        // Passing null removes an earlier link.
        c.hasLink = object != nullptr;
    });
}
Tween Tween::OnComplete(std::function<void()> callback) const {
    return Edit(*this, [&](detail::TweenCore& c) { c.onComplete = std::move(callback); });
}
Tween Tween::OnUpdate(std::function<void()> callback) const {
    return Edit(*this, [&](detail::TweenCore& c) { c.onUpdate = std::move(callback); });
}

Tween Tween::Append(Tween tween) const {
    // A successful Find also proves that the manager exists and that slot_ is this tween's own,
    // which the raw slot number alone would not show. The other builders, Kill and Complete rely
    // on the same check.
    if (Find(*this)) TweenManager::Existing()->AddTween(slot_, TweenManager::Place::End, 0, tween);
    return *this;
}
Tween Tween::Join(Tween tween) const {
    if (Find(*this)) TweenManager::Existing()->AddTween(slot_, TweenManager::Place::LastInsert, 0, tween);
    return *this;
}
Tween Tween::Insert(float atPosition, Tween tween) const {
    // The position is handed on as given; no clamping happens here.
    if (Find(*this)) TweenManager::Existing()->AddTween(slot_, TweenManager::Place::At, atPosition, tween);
    return *this;
}
Tween Tween::AppendInterval(float seconds) const {
    if (Find(*this)) TweenManager::Existing()->AddInterval(slot_, seconds);
    return *this;
}
Tween Tween::AppendCallback(std::function<void()> callback) const {
    if (Find(*this))
        TweenManager::Existing()->AddCallback(slot_, TweenManager::Place::End, 0, std::move(callback));
    return *this;
}
Tween Tween::InsertCallback(float atPosition, std::function<void()> callback) const {
    if (Find(*this))
        TweenManager::Existing()->AddCallback(slot_, TweenManager::Place::At, atPosition,
                                              std::move(callback));
    return *this;
}

void Tween::Kill(bool complete) const {
    if (Find(*this)) TweenManager::Existing()->Kill(slot_, complete);
}
void Tween::Complete() const {
    if (Find(*this)) TweenManager::Existing()->Complete(slot_);
}
void Tween::Pause() const {
    // Only the flag changes; elapsed time is kept for a later Play.
    Edit(*this, [](detail::TweenCore& c) { c.playing = false; });
}
void Tween::Play() const {
    Edit(*this, [](detail::TweenCore& c) { c.playing = true; });
}

bool Tween::IsActive() const { return Find(*this) != nullptr; }
bool Tween::IsPlaying() const {
    const detail::TweenCore* c = Find(*this);
    // Play on a completed tween sets the flag, yet this still answers false.
    return c && c->playing && !c->complete;
}
bool Tween::IsComplete() const {
    const detail::TweenCore* c = Find(*this);
    return c && c->complete;
}
float Tween::Duration() const {
    const detail::TweenCore* c = Find(*this);
    // 0 can also mean a real zero duration; IsActive tells the two apart.
    return c ? c->duration : 0;
}
float Tween::Elapsed() const {
    const detail::TweenCore* c = Find(*this);
    return c ? c->elapsed : 0;
}

int Tween::Kill(std::string_view id, bool complete) {
    TweenManager* m = TweenManager::Existing();
    // `id` is a view, so its text must outlive the call.
    return m ? m->KillWhere([id](const detail::TweenCore& c) { return c.id == id; }, complete) : 0;
}
int Tween::KillTarget(const Object* target, bool complete) {
    TweenManager* m = TweenManager::Existing();
    // A null target must stop here: it would equal the empty target or link reference of unrelated
    // tweens and kill them.
    if (!m || !target) return 0;
    return m->KillWhere(
        [target](const detail::TweenCore& c) { return c.target.Get() == target || c.link.Get() == target; },
        complete);
}
int Tween::KillAll(bool complete) {
    TweenManager* m = TweenManager::Existing();
    // Nested tweens are passed over: a sequence holding three tweens matches once, not four times.
    return m ? m->KillWhere([](const detail::TweenCore& c) { return !c.nested; }, complete) : 0;
}
int Tween::ActiveCount() {
    TweenManager* m = TweenManager::Existing();
    return m ? m->activeCount() : 0;
}

}  // namespace engine
