/*
 * Moves a content rectangle inside a view by dragging, gliding and springing back. Drag events
 * place the content from where the drag began, and LateUpdate measures its speed meanwhile, then
 * uses that speed for the glide once the drag ends. Bounds puts both rectangles into the view's
 * space, and CalculateOffset turns them into the correction that brings the content back within
 * its limits. Drags, glides and SetNormalizedPosition all move the content through
 * SetContentAnchoredPosition, which respects the enabled axes and reports changes.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ScrollRect::Reflect(FieldTable<ScrollRect>& t) {
    t.Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate);
}

namespace {
float Axis(const Vector2& v, int a) { return a == 0 ? v.x : v.y; }
float& Axis(Vector2& v, int a) { return a == 0 ? v.x : v.y; }

// A critically damped spring towards `target` (as common engines smooth values).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps a smoothing time of zero from dividing by zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // A polynomial approximation of exp(-x), which stays stable for long frames.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float goal = target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = goal + (change + temp) * decay;
    // True when the step reached or passed the target from the side it started on; it then lands
    // exactly there with no speed left.
    if ((goal - current > 0) == (out > goal)) {
        out = goal;
        velocity = dt > 0 ? (out - goal) / dt : 0;
    }
    return out;
}

// How far the content follows a pull past its bounds: less and less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // With a view of 100, a pull of 100 past the edge gives 100 * (1 - 1 / 1.55), about 35.5. The
    // result approaches the view size but does not reach it.
    float s = 1 - 1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1);
    return s * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}
}  // namespace

void ScrollRect::OnEnable() {
    // Without this, the first drag frame after enabling could measure speed from a position kept
    // from before.
    hasPrev_ = false;
    dragging_ = false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = {};
}

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

// Returns false, leaving the outputs unfit for use, when there is no content or view rectangle or
// the screen mapping is singular.
bool ScrollRect::Bounds(Rect& view, Rect& contentBounds) const {
    RectTransform* vr = ViewRect();
    RectTransform* c = content.Get();
    if (!vr || !c) return false;
    view = vr->rect();
    // Walked up through the layout values rather than the Transforms, which the layout pass
    // may not have brought up to date yet this frame.
    Rect cr = c->rect();
    Vector2 lo = cr.min(), hi = cr.max();
    const Transform* t = c->transform();
    // Each step carries the box from one object's space into its parent's by scale and then
    // position; rotation is not applied. The minimum and maximum are taken again because a
    // negative scale swaps the corners.
    for (; t && t != vr->transform(); t = t->parent()) {
        auto* rt = t->GetComponent<RectTransform>();
        Vector2 at = rt ? rt->pivotLocalPosition() : t->localPosition().xy();
        Vector3 s = t->localScale();
        Vector2 a{lo.x * s.x + at.x, lo.y * s.y + at.y}, b{hi.x * s.x + at.x, hi.y * s.y + at.y};
        lo = {std::min(a.x, b.x), std::min(a.y, b.y)};
        hi = {std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    if (!t) {
        // The content is not inside the view: compare where both are on screen.
        Vector3 w[4];
        c->GetWorldCorners(w);
        lo = {1e30f, 1e30f};
        hi = {-1e30f, -1e30f};
        for (const Vector3& p : w) {
            Vector2 l;
            if (!vr->ScreenPointToLocal(p.xy(), l)) return false;
            lo = {std::min(lo.x, l.x), std::min(lo.y, l.y)};
            hi = {std::max(hi.x, l.x), std::max(hi.y, l.y)};
        }
    }
    // Content smaller than the view behaves as if it were view-sized, kept at its pivot side.
    Vector2 size = hi - lo, center = (lo + hi) * 0.5f;
    for (int a = 0; a < 2; ++a) {
        float excess = Axis(view.size(), a) - Axis(size, a);
        if (excess > 0) {
            // With a view height of 100, content height 40 and pivot 1, the excess is 60: the
            // centre moves down 30 and the size grows to 100, so the top edge stays put.
            Axis(center, a) -= excess * (Axis(c->pivot(), a) - 0.5f);
            Axis(size, a) += excess;
        }
    }
    contentBounds = {center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
    return true;
}

// Returns what must be added, after a move by delta, to close a gap between content and view. For
// a view of 0 to 100 and content of 10 to 210 the offset is -10. Bounds makes the content at least
// view-sized, so closing a gap at one edge cannot open one at the other. The small tolerance
// ignores rounding.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    Rect view, bounds;
    if (!Bounds(view, bounds)) return offset;
    const bool enabled[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!enabled[a]) continue;
        float min = Axis(bounds.min(), a) + Axis(delta, a);
        float max = Axis(bounds.max(), a) + Axis(delta, a);
        float minOffset = Axis(view.min(), a) - min;
        float maxOffset = Axis(view.max(), a) - max;
        if (minOffset < -0.001f)
            Axis(offset, a) = minOffset;
        else if (maxOffset > 0.001f)
            Axis(offset, a) = maxOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    if (!horizontal) position.x = c->anchoredPosition().x;
    if (!vertical) position.y = c->anchoredPosition().y;
    if (position == c->anchoredPosition()) return;
    c->SetAnchoredPosition(position);
    // Writes the Transform at once, so listeners and world-space queries see the new place before
    // the next layout pass.
    c->SyncTransform();
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*eventData*/) { velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* vr = ViewRect();
    RectTransform* c = content.Get();
    if (!isActiveAndEnabled() || !vr || !c) return;
    // dragging_ is set only after both start points are known, since OnDrag measures from them.
    if (!vr->ScreenPointToLocal(eventData.position, pointerStartLocal_)) return;
    contentStartPosition_ = c->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* vr = ViewRect();
    RectTransform* c = content.Get();
    if (!dragging_ || !vr || !c) return;
    Vector2 local;
    if (!vr->ScreenPointToLocal(eventData.position, local)) return;
    // Measured from the start of the drag, not from the last event, so the elastic resistance does
    // not build up from event to event.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    Vector2 offset = CalculateOffset(position - c->anchoredPosition());
    // This puts the content exactly at its limit; Elastic then gives part of the pull back. In a
    // view of 100, a pull 100 too far has offset -100 and ends about 35.5 past the edge.
    position += offset;
    if (movementType == MovementType::Elastic) {
        Rect view = vr->rect();
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& /*eventData*/) { dragging_ = false; }

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset({});
    if (!dragging_ && dt > 0 && (offset != Vector2{} || velocity != Vector2{})) {
        Vector2 position = c->anchoredPosition();
        for (int a = 0; a < 2; ++a) {
            float& v = Axis(velocity, a);
            // The spring works even with inertia off, and takes over from the glide on an axis
            // that is out of bounds.
            if (movementType == MovementType::Elastic && Axis(offset, a) != 0) {
                float p = Axis(position, a);
                Axis(position, a) = SmoothDamp(p, p + Axis(offset, a), v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // decelerationRate is the share of speed left after one second, whatever the frame
                // rate: at 0.1, a speed of 1000 falls to 100. The cut-off below 1 ends a decay
                // that would otherwise trail on.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                Axis(position, a) += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            Vector2 o = CalculateOffset(position - c->anchoredPosition());
            position += o;
            // Gliding into the end stops there.
            if (o.x != 0) velocity.x = 0;
            if (o.y != 0) velocity.y = 0;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0 && hasPrev_) {
        // Blends in the content's measured speed so that one uneven frame does not decide the
        // glide; a frame of 0.02 s has a weight of 0.2.
        Vector2 now = (c->anchoredPosition() - prevPosition_) / dt;
        velocity = Vector2::Lerp(velocity, now, std::min(1.0f, dt * 10));
    }
    // Stored after this frame's movement, so the next difference covers the drag events that
    // arrive in between.
    prevPosition_ = c->anchoredPosition();
    hasPrev_ = true;
}

// 0 means the low edges (left or bottom) meet, 1 the high edges. A view of 0 to 100 over content
// of -50 to 150 gives 50 / 100 = 0.5.
Vector2 ScrollRect::normalizedPosition() const {
    Rect view, bounds;
    if (!Bounds(view, bounds)) return {};
    Vector2 out;
    for (int a = 0; a < 2; ++a) {
        float extra = Axis(bounds.size(), a) - Axis(view.size(), a);
        // With nothing to scroll the division would be by about zero, so the answer is just 0 or
        // 1.
        if (extra <= 0.001f)
            Axis(out, a) = Axis(view.min(), a) > Axis(bounds.min(), a) ? 1.0f : 0.0f;
        else
            Axis(out, a) = (Axis(view.min(), a) - Axis(bounds.min(), a)) / extra;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
    RectTransform* c = content.Get();
    Rect view, bounds;
    if (!c || !Bounds(view, bounds)) return;
    Vector2 position = c->anchoredPosition();
    for (int a = 0; a < 2; ++a) {
        float extra = Axis(bounds.size(), a) - Axis(view.size(), a);
        // The inverse of normalizedPosition: in that example a value of 0.25 wants the low edge at
        // -25, so the content moves by +25. Velocity is left alone, so a running glide carries on
        // from the new place.
        float newMin = Axis(view.min(), a) - Mathf::Clamp01(Axis(value, a)) * std::max(0.0f, extra);
        Axis(position, a) += newMin - Axis(bounds.min(), a);
    }
    SetContentAnchoredPosition(position);
}

}  // namespace engine
