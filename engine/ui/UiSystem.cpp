/*
 * Lays out the canvases once per frame and flattens their graphics into items_, a single list in
 * drawing order. UpdateLayout walks each root canvas through Visit, which gathers items in units,
 * then sorts the units and joins their items. Draw reads the list forwards and the raycasts read
 * it backwards, so what is drawn last is hit first. Both see the state of the latest layout pass,
 * and check again that a graphic is still alive and enabled.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderService.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"

#include <algorithm>

namespace engine {

// Adapter through which the render service draws the UI. It refers back to the system, so it must
// be taken off the service before the system goes away.
class UiSystem::Layer final : public RenderLayer {
public:
    explicit Layer(UiSystem& ui) : ui_(ui) {}
    int order() const override { return kLayerOrder; }
    void Draw(Renderer& renderer) override { ui_.Draw(renderer); }

private:
    UiSystem& ui_;
};

UiSystem::UiSystem(Engine& engine) : engine_(engine), layer_(std::make_unique<Layer>(*this)) {
    // Made here so that both outlive this system (services die newest first).
    engine_.Service<RenderService>().AddLayer(layer_.get());
    engine_.Service<EventSystem>();
    // Before the render service's own hook, so the drawing sees this frame's layout.
    renderHook_ = engine_.AddHook(
        FramePhase::Render, [this] { UpdateLayout(); }, -100);
}

UiSystem::~UiSystem() {
    // The hook captures this, so it must not outlive the system.
    engine_.RemoveHook(renderHook_);
    if (auto* rs = engine_.FindService<RenderService>()) rs->RemoveLayer(layer_.get());
}

UiSystem& UiSystem::Get() { return Engine::Current().Service<UiSystem>(); }

// For callers that may run without an engine or before the system exists; both cases give null.
UiSystem* UiSystem::Find() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->FindService<UiSystem>() : nullptr;
}

// A canvas already listed keeps its place, and that place decides between root canvases of equal
// sorting order.
void UiSystem::Register(Canvas* canvas) {
    for (auto& [c, seq] : canvases_)
        if (c.Get() == canvas) return;
    canvases_.emplace_back(canvas, ++canvasSequence_);
}

void UiSystem::Unregister(Canvas* canvas) {
    // Drops dead entries along the way.
    std::erase_if(canvases_, [canvas](const auto& e) { return e.first.Get() == canvas || !e.first; });
}

// Reuses the units of earlier passes together with their item buffers; unitCount_, not
// units_.size(), tells how many are in use. Returns an index because growing units_ may move its
// elements.
int UiSystem::NewUnit(int sortingOrder) {
    if (unitCount_ == units_.size()) units_.emplace_back();
    Unit& u = units_[unitCount_];
    u.sortingOrder = sortingOrder;
    u.sequence = unitSequence_++;
    u.items.clear();
    return static_cast<int>(unitCount_++);
}

void UiSystem::UpdateLayout() {
    unitCount_ = 0;
    unitSequence_ = 0;
    // A canvas may have died without telling us (destroyed with its engine's scene, say).
    std::erase_if(canvases_, [](const auto& e) { return !e.first; });
    // What no setter sees reaches the rectangles through the root canvases' screen rectangles
    // (the window's size, a scaler's values): when one of them changed, every kept rectangle
    // is stale; otherwise a steady HUD works none out again.
    size_t roots = 0;
    bool screenChanged = false;
    for (size_t i = 0; i < canvases_.size(); ++i) {
        Canvas* c = canvases_[i].first.Get();
        if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        Rect screen = c->screenRect();
        if (roots == rootScreens_.size()) rootScreens_.emplace_back(c, Rect{});
        auto& [was, wasScreen] = rootScreens_[roots++];
        // Compared by position, so a change in the order of the root canvases counts as well.
        if (was != c || !(wasScreen == screen)) screenChanged = true;
        was = c;
        wasScreen = screen;
    }
    // The differing count catches a root that went away from the end of the list.
    if (screenChanged || roots != rootScreens_.size()) RectTransform::InvalidateAllRects();
    rootScreens_.resize(roots);
    // A second loop, since stale rectangles must be invalidated before any canvas is laid out.
    // Nested canvases are skipped here and reached by Visit from their root.
    for (size_t i = 0; i < canvases_.size(); ++i) {
        Canvas* c = canvases_[i].first.Get();
        if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        VisitState s{NewUnit(c->sortingOrder), 1, Rect{}, false, true, false};
        Visit(c->transform(), s);
    }
    // Sorts indices and leaves the units in place. Sorting orders 0, 5, 0 give the index order 0,
    // 2, 1: equal orders stay in the order they were visited.
    unitOrder_.resize(unitCount_);
    for (size_t i = 0; i < unitCount_; ++i) unitOrder_[i] = i;
    // Sequences are unique, so the order is total and a plain sort keeps it; a stable sort
    // would take a heap buffer on every pass.
    std::sort(unitOrder_.begin(), unitOrder_.end(), [this](size_t a, size_t b) {
        return units_[a].sortingOrder != units_[b].sortingOrder
                   ? units_[a].sortingOrder < units_[b].sortingOrder
                   : units_[a].sequence < units_[b].sequence;
    });
    items_.clear();
    for (size_t i : unitOrder_)
        for (const Item& item : units_[i].items) items_.push_back(item);
}

// Lays out one object, adds its graphics to the current unit and goes on to its children. The
// state is passed by value, so what an object changes reaches its own subtree but not its
// siblings.
void UiSystem::Visit(Transform* t, VisitState s) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;

    // The first RectTransform, fitter and layout group, in one walk over the components.
    RectTransform* rt = nullptr;
    ContentSizeFitter* fitter = nullptr;
    LayoutGroup* group = nullptr;
    for (const auto& comp : go->components()) {
        Component* c = comp.get();
        if (!rt && c->IsA(RectTransform::StaticType()))
            rt = static_cast<RectTransform*>(c);
        else if (!fitter && c->IsA(ContentSizeFitter::StaticType()))
            fitter = static_cast<ContentSizeFitter*>(c);
        else if (!group && c->IsA(LayoutGroup::StaticType()))
            group = static_cast<LayoutGroup*>(c);
    }
    // The order matters: the fitter settles this object's size, the transform follows the
    // rectangle, and the group then places the children, which are visited only at the end.
    if (rt) {
        if (fitter && fitter->enabled()) fitter->Apply();
        rt->SyncTransform();
        if (group && group->enabled()) group->SetLayout();
    }

    // State is gathered in a walk of its own before any graphic is added, so a group or mask
    // listed after a graphic on the same object still affects it.
    bool culled = false;
    for (const auto& comp : go->components()) {
        Component* c = comp.get();
        if (!c->enabled()) continue;
        if (c->IsA(Canvas::StaticType())) {
            auto* canvas = static_cast<Canvas*>(c);
            // A new unit is sorted against all others, so this subtree can leave its parent's
            // place in the drawing order; alpha and clip are still inherited.
            if (canvas->overrideSorting && !canvas->isRootCanvas()) s.unit = NewUnit(canvas->sortingOrder);
            if (auto* ray = go->GetComponent<GraphicRaycaster>()) {
                if (!ray->enabled()) s.raycastable = false;
                s.ignoreReversed = ray->ignoreReversedGraphics;
            }
        } else if (c->IsA(CanvasGroup::StaticType())) {
            auto* group = static_cast<CanvasGroup*>(c);
            float a = Mathf::Clamp01(group->alpha);
            // Nested groups multiply: 0.5 inside 0.5 gives 0.25. With ignoreParentGroups the
            // inherited value is dropped.
            s.alpha = group->ignoreParentGroups ? a : s.alpha * a;
            s.raycastable =
                group->ignoreParentGroups ? group->blocksRaycasts : s.raycastable && group->blocksRaycasts;
        } else if (c->IsA(RectMask2D::StaticType())) {
            if (auto* rt = go->GetComponent<RectTransform>()) {
                Vector3 w[4];
                rt->GetWorldCorners(w);
                // Clipping uses the upright box around the four corners, so a 100 by 100 mask
                // turned by 45 degrees clips to about 141 by 141.
                Rect r = Rect::MinMax(w[0].xy(), w[0].xy());
                for (const Vector3& p : w)
                    r = Rect::MinMax({std::min(r.xMin(), p.x), std::min(r.yMin(), p.y)},
                                     {std::max(r.xMax(), p.x), std::max(r.yMax(), p.y)});
                // The separate clipped flag tells an empty intersection, where nothing shows, from
                // having no mask at all.
                s.clip = s.clipped ? Rect::Intersect(s.clip, r) : r;
                s.clipped = true;
            }
        } else if (c->IsA(CanvasRenderer::StaticType())) {
            // Kept out of the state, so culling hides this object's graphics but not those of its
            // children.
            culled = static_cast<CanvasRenderer*>(c)->cull;
        }
    }

    for (const auto& comp : go->components()) {
        if (!comp->IsA(Graphic::StaticType()) || !comp->enabled()) continue;
        auto* g = static_cast<Graphic*>(comp.get());
        // Done for culled graphics too, so their layout stays current while hidden.
        g->Rebuild();
        if (culled) continue;
        Item item;
        item.graphic = g;
        item.alpha = s.alpha;
        item.clip = s.clip;
        item.clipped = s.clipped;
        item.raycastable = s.raycastable;
        item.ignoreReversed = s.ignoreReversed;
        item.sortingOrder = units_[s.unit].sortingOrder;
        units_[s.unit].items.push_back(item);
    }

    // Children come after the object's own graphics and, within the same unit, are drawn over
    // them.
    for (size_t i = 0; i < t->children().size(); ++i) Visit(t->children()[i], s);
}

void UiSystem::Draw(Renderer& renderer) {
    bool pushed = false;
    Rect current{};
    for (const Item& item : items_) {
        Graphic* g = item.graphic.Get();
        if (!g || !g->isActiveAndEnabled()) continue;
        // Consecutive items with the same clip share one push. At most one rectangle is pushed at
        // a time, because item.clip already combines all masks above.
        if (item.clipped != pushed || (pushed && !(item.clip == current))) {
            if (pushed) renderer.PopClipRect();
            pushed = item.clipped;
            current = item.clip;
            if (pushed) renderer.PushClipRect(current);
        }
        if (item.clipped && item.clip.empty()) continue;
        UiDrawContext ctx(renderer, item.alpha);
        g->Draw(ctx);
    }
    if (pushed) renderer.PopClipRect();
}

bool UiSystem::HitTest(const Item& item, Vector2 p) const {
    Graphic* g = item.graphic.Get();
    if (!g || !item.raycastable || !g->raycastTarget || !g->isActiveAndEnabled()) return false;
    if (item.clipped && !item.clip.Contains(p)) return false;
    // Drops graphics turned away from the viewer: a half turn about the y axis reverses the sign
    // of z.
    if (item.ignoreReversed && (g->transform()->rotation() * Vector3::forward()).z < 0) return false;
    return g->Raycast(p);
}

namespace {
// Expects an item that passed HitTest, since it uses the graphic unchecked. Depth is the index in
// items_, so a higher value means drawn later.
RaycastResult MakeResult(const UiSystem::Item& item, size_t depth, Vector2 screenPoint) {
    RaycastResult r;
    r.graphic = item.graphic;
    r.gameObject = item.graphic->gameObject();
    r.sortingOrder = item.sortingOrder;
    r.depth = static_cast<int>(depth);
    r.screenPosition = screenPoint;
    return r;
}
}  // namespace

void UiSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& results) const {
    results.clear();
    // Testing before the decrement keeps the unsigned index from wrapping, also for an empty list.
    // Results come topmost first.
    for (size_t i = items_.size(); i-- > 0;) {
        const Item& item = items_[i];
        if (HitTest(item, screenPoint)) results.push_back(MakeResult(item, i, screenPoint));
    }
}

// Same order as RaycastAll but stops at the first hit; a miss gives a default result.
RaycastResult UiSystem::Raycast(Vector2 screenPoint) const {
    for (size_t i = items_.size(); i-- > 0;) {
        const Item& item = items_[i];
        if (HitTest(item, screenPoint)) return MakeResult(item, i, screenPoint);
    }
    return {};
}

}  // namespace engine
