#pragma once
// A surface of UI drawn over the world in screen space. A root canvas (one with no canvas above
// it) covers the screen: its Transform sits at the screen's centre, scaled by the canvas scale,
// so that world positions of everything inside are window pixels (origin bottom-left, y up).
// Canvases draw by sort order, lowest first; within a canvas later siblings draw on top. A
// canvas inside another one draws with its parent unless it overrides sorting.

#include "engine/core/Component.h"
#include "engine/render/Rect.h"

#include <vector>

namespace engine {

class CanvasScaler;

class Canvas final : public Component {
    OSTRA_COMPONENT(Canvas, Component)
public:
    static void Reflect(FieldTable<Canvas>& t);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// True when no enabled canvas lies above this one.
    bool isRootCanvas() const;
    /// The top-most canvas of this one's tree (itself when root).
    Canvas* rootCanvas() const;
    /// The nearest enabled canvas above this one, or null.
    Canvas* parentCanvas() const;
    /// The sort order this canvas draws with: its own when it is a root or overrides sorting,
    /// else its parent's.
    int renderSortingOrder() const;
    /// The scale from canvas units to window pixels (the root's scaler decides it).
    float scaleFactor() const;
    /// The root canvas's rectangle in its own local space: the window divided by the scale.
    Rect screenRect() const;

    /// Lays out every canvas now.
    static void ForceUpdateCanvases();
    /// The nearest enabled canvas of `go` or its parents, or null.
    static Canvas* Of(const GameObject* go);

    int sortingOrder = 0;
    bool overrideSorting = false;
};

}  // namespace engine
