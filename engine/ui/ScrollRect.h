#pragma once
// A viewport that the player drags to scroll its content, horizontally and/or vertically. The
// content stays within the viewport's bounds (Clamped), springs back after being pulled past
// them (Elastic) or moves freely (Unrestricted); released with speed it glides on and slows down
// (inertia), on real time so that it also glides while the game is paused.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Rect.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
    OSTRA_COMPONENT(ScrollRect, Component)
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    static void Reflect(FieldTable<ScrollRect>& t);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    /// Stops gliding at once.
    void StopMovement() { velocity = Vector2{}; }
    /// Scroll position in 0..1 per axis (0 = left / bottom end of the content).
    Vector2 normalizedPosition() const;
    /// Scrolls to a normalised position (clamped to 0..1).
    void SetNormalizedPosition(Vector2 position);
    /// One axis of normalizedPosition(), to read or to scroll to.
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition({v, normalizedPosition().y}); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({normalizedPosition().x, v}); }
    /// True while the player drags the content.
    bool isDragging() const { return dragging_; }

    Ref<RectTransform> content;
    /// The visible area; the scroll view's own rectangle when unset.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    /// Seconds the Elastic spring takes to bring the content back, roughly.
    float elasticity = 0.1f;
    bool inertia = true;
    /// The fraction of speed kept after one second of gliding.
    float decelerationRate = 0.135f;
    /// Speed of the content in canvas units per second (changes while dragging and gliding).
    Vector2 velocity;

    /// Told the normalised position whenever the content moves.
    UiEvent<Vector2> onValueChanged;

private:
    RectTransform* ViewRect() const;
    /// The viewport's and the content's rectangles in the viewport's local space.
    bool Bounds(Rect& view, Rect& contentBounds) const;
    /// How far the content must move to come back within bounds after moving by `delta`.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    bool dragging_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    Vector2 prevPosition_;
    bool hasPrev_ = false;
};

}  // namespace engine
