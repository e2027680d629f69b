#pragma once
// The rectangle of a UI object, laid out in its parent's rectangle. It sits beside the object's
// Transform: anchors and anchored position place the pivot, and each layout pass writes the
// pivot's place into the Transform's local position, so world-space queries (and the drawing,
// which uses the Transform's matrix with its rotation and scale) see the laid-out place. Moving
// the Transform directly is taken back into the anchored position at the next pass.
//
// A root canvas's rectangle is the screen (divided by the canvas scale). An object inside a
// canvas that has no RectTransform passes its parent's rectangle on to its children.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace engine {

class RectTransform final : public Component {
    OSTRA_COMPONENT(RectTransform, Component)
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };

    static void Reflect(FieldTable<RectTransform>& t);

    /// The RectTransform of `go`, added when it has none.
    static RectTransform* Of(GameObject* go);

    /// The rectangle in local space, relative to the pivot. Kept from the last time it was
    /// worked out until this object's or an ancestor's layout changes (see rectEpoch_).
    Rect rect() const;
    /// The rectangle this one is laid out in (the parent's, or the screen for a root canvas).
    Rect parentRect() const;
    /// The anchored position plus the anchor reference point: the pivot's local position.
    Vector2 pivotLocalPosition() const;

    /// Lower-left corner's offset from the lower-left anchor.
    Vector2 offsetMin() const;
    /// Moves the lower-left corner, keeping the upper-right one.
    void SetOffsetMin(Vector2 v);
    /// Upper-right corner's offset from the upper-right anchor.
    Vector2 offsetMax() const;
    /// Moves the upper-right corner, keeping the lower-left one.
    void SetOffsetMax(Vector2 v);
    /// Sets the size along one axis, keeping the anchors and the pivot's place.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// The four corners in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vector3 corners[4]) const;
    /// Maps a world (screen) point into this rectangle's local space; false when the mapping is
    /// singular (a zero scale).
    bool ScreenPointToLocal(Vector2 screenPoint, Vector2& local) const;

    /// Writes the pivot's place into the Transform, or takes a Transform moved by someone else
    /// back into anchoredPosition. Layout passes call it; call it after changing fields when
    /// world positions are needed before the next pass.
    void SyncTransform();
    /// Runs the layout of every canvas now (layout groups, fitters, transforms).
    static void ForceUpdateRectTransforms();

    // The layout values. Setters, so that a change reaches the kept rectangles.
    Vector2 anchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 v) { Set(anchorMin_, v); }
    Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 v) { Set(anchorMax_, v); }
    /// Both anchors at once (a point anchor when they are equal).
    void SetAnchors(Vector2 min, Vector2 max) {
        Set(anchorMin_, min);
        Set(anchorMax_, max);
    }
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v) { Set(pivot_, v); }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    // The rectangles do not depend on where the pivot is placed: no rectangle goes stale.
    void SetAnchoredPosition(Vector2 v) { anchoredPosition_ = v; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v) { Set(sizeDelta_, v); }

    /// Makes every kept rectangle stale: for changes the setters do not see (the screen's size,
    /// a canvas turned on or off, a RectTransform added or removed). A layout pass calls it
    /// when a root canvas's screen rectangle changed.
    static void InvalidateAllRects() { ++rectEpoch_; }

    RectTransform();
    ~RectTransform() override;

private:
    friend class LayoutGroup;
    void Set(Vector2& field, Vector2 v) {
        if (field == v) return;
        field = v;
        ++rectEpoch_;
    }
    // Works out parentRect_ and rect_ when they are stale.
    void Refresh() const;
    Rect ComputeParentRect() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{0, 0};
    Vector2 sizeDelta_{100, 100};

    // The rectangles are kept with the epoch and the Transform's pose version they were worked
    // out at. Any layout change anywhere moves the epoch (a parent's size reaches its children
    // that way without a walk down), re-parenting and moves of the objects between this one
    // and its parent's RectTransform move the pose version. Between changes a rectangle costs
    // one comparison; after one, each is worked out once from its parent's kept one.
    static inline uint64_t rectEpoch_ = 1;
    mutable uint64_t keptEpoch_ = 0;
    mutable uint64_t keptPose_ = 0;
    mutable Rect rect_{};
    mutable Rect parentRect_{};

    bool synced_ = false;
    // Placed by a layout group this pass: its values win over a moved Transform.
    bool driven_ = false;
    Vector2 lastWritten_{};
    Vector2 lastAnchored_{};
};

}  // namespace engine
