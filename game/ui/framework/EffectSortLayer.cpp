/*
 * Start gathers the canvases and renderers once, applies the sort order and then hides the object
 * for DailyTime; Update repeats Apply so that a later change of the screen's order reaches the
 * effects. Renderers are gathered only if the object has a canvas of its own.
 */
#include "game/ui/framework/EffectSortLayer.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/WorldRenderer.h"
#include "engine/ui/Canvas.h"

namespace ostra {

void EffectSortLayer::Reflect(engine::FieldTable<EffectSortLayer>& t) {
    t.Field("HightLayer", &EffectSortLayer::HightLayer)
        .Field("View", &EffectSortLayer::View)
        .Field("SpriteMask", &EffectSortLayer::SpriteMask)
        .Field("DailyTime", &EffectSortLayer::DailyTime);
}

void EffectSortLayer::Start() {
    ThisCanvas = GetComponent<engine::Canvas>();
    if (View) parentCanvas = View->GetComponent<engine::Canvas>();
    if (ThisCanvas) {
        ThisCanvas->overrideSorting = true;
        renders.clear();
        for (engine::WorldRenderer* r : gameObject()->GetComponentsInChildren<engine::WorldRenderer>(true))
            renders.emplace_back(r);
    }
    Apply();
    (void)ShowLater();
}

engine::Task<void> EffectSortLayer::ShowLater() {
    engine::GameObject* go = gameObject();
    go->SetActive(false);
    co_await engine::Async::BindTo(go);
    co_await engine::Async::Delay(DailyTime);
    go->SetActive(true);
}

void EffectSortLayer::Update() { Apply(); }

void EffectSortLayer::Apply() {
    // Without a parent canvas there is no base order, so no order is written.
    if (!parentCanvas) return;
    // A screen at order 200 with HightLayer 5 puts its effects at 205.
    int order = parentCanvas->sortingOrder + HightLayer;
    for (auto& r : renders)
        if (r) r->sortingOrder = order;
    if (ThisCanvas) {
        ThisCanvas->overrideSorting = true;
        ThisCanvas->sortingOrder = order;
    }
}

}  // namespace ostra
