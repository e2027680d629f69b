#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void RectTransform::Reflect(FieldTable<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin_)
        .Field("anchorMax", &RectTransform::anchorMax_)
        .Field("pivot", &RectTransform::pivot_)
        .Field("anchoredPosition", &RectTransform::anchoredPosition_)
        .Field("sizeDelta", &RectTransform::sizeDelta_);
}

// Fields are written straight only while an object is read or copied, before anything has
// read its rectangle; a new or removed RectTransform changes which rectangle its descendants
// are laid out in.
RectTransform::RectTransform() { InvalidateAllRects(); }
RectTransform::~RectTransform() { InvalidateAllRects(); }

RectTransform* RectTransform::Of(GameObject* go) {
    if (!go) return nullptr;
    if (auto* rt = go->GetComponent<RectTransform>()) return rt;
    return go->AddComponent<RectTransform>();
}

Rect RectTransform::ComputeParentRect() const {
    // Plain objects between this one and the nearest RectTransform pass that rectangle on,
    // shifted into their own space.
    Vector2 shift{};
    for (Transform* p = transform()->parent(); p; p = p->parent()) {
        if (auto* rt = p->GetComponent<RectTransform>()) {
            Rect r = rt->rect();
            return {r.x - shift.x, r.y - shift.y, r.width, r.height};
        }
        shift += p->localPosition().xy();
    }
    return {};
}

void RectTransform::Refresh() const {
    const uint64_t pose = transform()->poseVersion();
    if (keptEpoch_ == rectEpoch_ && keptPose_ == pose) return;
    if (Canvas* c = GetComponent<Canvas>(); c && c->isRootCanvas()) {
        Rect s = c->screenRect();
        parentRect_ = s;
        rect_ = {-s.width * 0.5f, -s.height * 0.5f, s.width, s.height};
    } else {
        const Rect p = ComputeParentRect();
        const Vector2 size{(anchorMax_.x - anchorMin_.x) * p.width + sizeDelta_.x,
                           (anchorMax_.y - anchorMin_.y) * p.height + sizeDelta_.y};
        parentRect_ = p;
        rect_ = {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    }
    // Working the parent out cannot move this one, but it may have made a stale parent current
    // (and so moved nothing here): the epoch read now is the one these values belong to.
    keptEpoch_ = rectEpoch_;
    keptPose_ = pose;
}

Rect RectTransform::parentRect() const {
    Refresh();
    return parentRect_;
}

Rect RectTransform::rect() const {
    Refresh();
    return rect_;
}

Vector2 RectTransform::pivotLocalPosition() const {
    Rect p = parentRect();
    Vector2 aMin{p.x + anchorMin_.x * p.width, p.y + anchorMin_.y * p.height};
    Vector2 aMax{p.x + anchorMax_.x * p.width, p.y + anchorMax_.y * p.height};
    return {aMin.x + (aMax.x - aMin.x) * pivot_.x + anchoredPosition_.x,
            aMin.y + (aMax.y - aMin.y) * pivot_.y + anchoredPosition_.y};
}

Vector2 RectTransform::offsetMin() const {
    return anchoredPosition_ - Vector2{sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + Vector2{sizeDelta_.x * (1 - pivot_.x), sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 d = v - offsetMin();
    Set(sizeDelta_, sizeDelta_ - d);
    anchoredPosition_ += Vector2{d.x * (1 - pivot_.x), d.y * (1 - pivot_.y)};
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    Set(sizeDelta_, sizeDelta_ + d);
    anchoredPosition_ += Vector2{d.x * pivot_.x, d.y * pivot_.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    Rect p = parentRect();
    float parentSize = i == 0 ? p.width : p.height;
    float anchorSpan = i == 0 ? anchorMax_.x - anchorMin_.x : anchorMax_.y - anchorMin_.y;
    Vector2 v = sizeDelta_;
    (i == 0 ? v.x : v.y) = size - parentSize * anchorSpan;
    Set(sizeDelta_, v);
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
    Rect r = rect();
    const Matrix4x3& m = transform()->localToWorldMatrix();
    corners[0] = m.MultiplyPoint({r.xMin(), r.yMin(), 0});
    corners[1] = m.MultiplyPoint({r.xMin(), r.yMax(), 0});
    corners[2] = m.MultiplyPoint({r.xMax(), r.yMax(), 0});
    corners[3] = m.MultiplyPoint({r.xMax(), r.yMin(), 0});
}

bool RectTransform::ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const {
    const Matrix4x3& m = transform()->localToWorldMatrix();
    // Only the plane z = 0 of the object matters: invert its 2D part.
    float a = m.c0.x, b = m.c1.x, c = m.c0.y, d = m.c1.y;
    float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return false;
    float px = screenPoint.x - m.t.x, py = screenPoint.y - m.t.y;
    local = {(d * px - b * py) / det, (-c * px + a * py) / det};
    return true;
}

void RectTransform::SyncTransform() {
    Transform* tr = transform();
    if (Canvas* c = GetComponent<Canvas>(); c && c->isRootCanvas()) {
        // A root canvas covers the window: centred on it, scaled to canvas units.
        float s = c->scaleFactor();
        Rect screen = c->screenRect();
        Vector3 pos{screen.width * s * 0.5f, screen.height * s * 0.5f, 0};
        if (tr->position() != pos) tr->SetPosition(pos);
        if (tr->localScale() != Vector3{s, s, 1}) tr->SetLocalScale({s, s, 1});
        synced_ = false;
        return;
    }
    Vector3 local = tr->localPosition();
    Vector2 anchorRef = pivotLocalPosition() - anchoredPosition_;
    // Someone moved the Transform since our last write: that move wins unless the anchored
    // position was changed too or a layout group places this object.
    if (synced_ && !driven_ && local.xy() != lastWritten_ && anchoredPosition_ == lastAnchored_)
        anchoredPosition_ = local.xy() - anchorRef;
    driven_ = false;
    Vector2 want = anchorRef + anchoredPosition_;
    if (local.x != want.x || local.y != want.y) tr->SetLocalPosition({want.x, want.y, local.z});
    lastWritten_ = want;
    lastAnchored_ = anchoredPosition_;
    synced_ = true;
}

void RectTransform::ForceUpdateRectTransforms() {
    if (UiSystem* ui = UiSystem::Find()) ui->UpdateLayout();
}

}  // namespace engine
