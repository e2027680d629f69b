#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void RectTransform::Reflect(FieldTable<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

RectTransform* RectTransform::Of(GameObject* go) {
    if (!go) return nullptr;
    if (auto* rt = go->GetComponent<RectTransform>()) return rt;
    return go->AddComponent<RectTransform>();
}

Rect RectTransform::parentRect() const {
    if (Canvas* c = GetComponent<Canvas>(); c && c->isRootCanvas()) return c->screenRect();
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

Rect RectTransform::rect() const {
    if (Canvas* c = GetComponent<Canvas>(); c && c->isRootCanvas()) {
        Rect s = c->screenRect();
        return {-s.width * 0.5f, -s.height * 0.5f, s.width, s.height};
    }
    Rect p = parentRect();
    Vector2 size{(anchorMax.x - anchorMin.x) * p.width + sizeDelta.x, (anchorMax.y - anchorMin.y) * p.height + sizeDelta.y};
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::pivotLocalPosition() const {
    Rect p = parentRect();
    Vector2 aMin{p.x + anchorMin.x * p.width, p.y + anchorMin.y * p.height};
    Vector2 aMax{p.x + anchorMax.x * p.width, p.y + anchorMax.y * p.height};
    return {aMin.x + (aMax.x - aMin.x) * pivot.x + anchoredPosition.x, aMin.y + (aMax.y - aMin.y) * pivot.y + anchoredPosition.y};
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition - Vector2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y}; }

Vector2 RectTransform::offsetMax() const {
    return anchoredPosition + Vector2{sizeDelta.x * (1 - pivot.x), sizeDelta.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 d = v - offsetMin();
    sizeDelta -= d;
    anchoredPosition += Vector2{d.x * (1 - pivot.x), d.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 d = v - offsetMax();
    sizeDelta += d;
    anchoredPosition += Vector2{d.x * pivot.x, d.y * pivot.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    Rect p = parentRect();
    float parentSize = i == 0 ? p.width : p.height;
    float anchorSpan = i == 0 ? anchorMax.x - anchorMin.x : anchorMax.y - anchorMin.y;
    (i == 0 ? sizeDelta.x : sizeDelta.y) = size - parentSize * anchorSpan;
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
    Vector2 anchorRef = pivotLocalPosition() - anchoredPosition;
    // Someone moved the Transform since our last write: that move wins unless the anchored
    // position was changed too or a layout group places this object.
    if (synced_ && !driven_ && local.xy() != lastWritten_ && anchoredPosition == lastAnchored_)
        anchoredPosition = local.xy() - anchorRef;
    driven_ = false;
    Vector2 want = anchorRef + anchoredPosition;
    if (local.x != want.x || local.y != want.y) tr->SetLocalPosition({want.x, want.y, local.z});
    lastWritten_ = want;
    lastAnchored_ = anchoredPosition;
    synced_ = true;
}

void RectTransform::ForceUpdateRectTransforms() {
    if (UiSystem* ui = UiSystem::Find()) ui->UpdateLayout();
}

}  // namespace engine
