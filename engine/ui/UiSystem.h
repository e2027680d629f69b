#pragma once
// The per-engine owner of the UI: the live canvases, the layout pass, the draw list and the
// pointer raycast. Every frame it lays out each root canvas, parent first (fitters, layout
// groups, RectTransform to Transform, text lines), and lists the graphics in draw order:
// canvases by sort order (nested canvases that override sorting separately, others with their
// parent; equal orders in the order the canvases were enabled), and within a canvas in
// hierarchy order, later siblings on top. The list is drawn as a screen-space layer of the
// RenderService and is what the event system raycasts against, top first.
//
// The layout runs in the render phase (before drawing, also with no backend attached, so world
// positions of widgets stay current) and again in the input phase when pointer events arrived.

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/render/Rect.h"
#include "engine/render/RenderLayer.h"
#include "engine/ui/RaycastResult.h"

#include <memory>
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class Renderer;
class Transform;

class UiSystem final : public EngineService {
public:
    /// The order of the UI among the screen-space layers.
    static constexpr int kLayerOrder = 1000;

    /// Registers the UI's render layer and hooks, and makes the event system.
    explicit UiSystem(Engine& engine);
    ~UiSystem() override;

    /// The current engine's UI system, made on first use.
    static UiSystem& Get();
    /// The current engine's UI system, or null when none was made.
    static UiSystem* Find();

    /// Canvases list themselves while enabled.
    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);

    /// Lays out every active root canvas now and rebuilds the draw list.
    void UpdateLayout();
    /// Draws the draw list (the render layer calls it).
    void Draw(Renderer& renderer);

    /// Every pointer target at a window point, top-most first (from the last layout).
    void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) const;
    /// The top-most pointer target at a window point; invalid when none.
    RaycastResult Raycast(Vector2 screenPoint) const;

    /// One entry of the draw list.
    struct Item {
        Ref<Graphic> graphic;
        float alpha = 1;
        Rect clip;
        bool clipped = false;
        bool raycastable = true;
        bool ignoreReversed = false;
        int sortingOrder = 0;
    };
    /// The graphics in draw order, bottom first, as of the last layout.
    const std::vector<Item>& drawList() const { return items_; }

private:
    struct Unit {
        int sortingOrder = 0;
        int sequence = 0;
        std::vector<Item> items;
    };
    struct VisitState {
        int unit;
        float alpha;
        Rect clip;
        bool clipped;
        bool raycastable;
        bool ignoreReversed;
    };
    class Layer;
    void Visit(Transform* t, VisitState state);
    int NewUnit(int sortingOrder);
    bool HitTest(const Item& item, Vector2 p) const;

    Engine& engine_;
    std::unique_ptr<Layer> layer_;
    std::vector<std::pair<Ref<Canvas>, int>> canvases_;  // with their enable sequence
    int canvasSequence_ = 0;
    std::vector<Unit> units_;
    size_t unitCount_ = 0;
    std::vector<size_t> unitOrder_;
    // The root canvases of the last pass with their screen rectangles.
    std::vector<std::pair<const Canvas*, Rect>> rootScreens_;
    std::vector<Item> items_;
    int renderHook_ = 0;
    int unitSequence_ = 0;
};

}  // namespace engine
