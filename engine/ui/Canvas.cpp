/*
 * Works out where a canvas stands among its enabled ancestors, and from that its sort order and
 * scale. The answers come from walking up the parents through Of at each call and nothing is
 * stored, so reparenting or disabling a canvas shows in the next answer. Enabling registers the
 * canvas with its scene's UiSystem and disabling takes it out again.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::Reflect(FieldTable<Canvas>& t) {
    t.Field("sortingOrder", &Canvas::sortingOrder).Field("overrideSorting", &Canvas::overrideSorting);
}

void Canvas::Awake() { RectTransform::Of(gameObject()); }

// The canvas's own world, which need not be the current engine's.
void Canvas::OnEnable() {
    // Whether a canvas is a root (laid out in the screen) changes with it.
    RectTransform::InvalidateAllRects();
    if (Scene* s = gameObject()->scene()) s->engine().Service<UiSystem>().Register(this);
}

void Canvas::OnDisable() {
    RectTransform::InvalidateAllRects();
    // Unlike OnEnable, this does nothing when there is no UiSystem to leave.
    if (Scene* s = gameObject()->scene())
        if (UiSystem* ui = s->engine().FindService<UiSystem>()) ui->Unregister(this);
}

// The search starts at the parent object, since Of would otherwise return this canvas itself.
Canvas* Canvas::parentCanvas() const {
    Transform* p = transform()->parent();
    return p ? Of(p->gameObject()) : nullptr;
}

bool Canvas::isRootCanvas() const { return parentCanvas() == nullptr; }

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (Canvas* up = c->parentCanvas()) c = up;
    return const_cast<Canvas*>(c);
}

// A plain canvas inside an overriding one of order 5, itself under a root of order 0, gets 5: the
// climb stops at the first override.
int Canvas::renderSortingOrder() const {
    const Canvas* c = this;
    while (!c->overrideSorting) {
        Canvas* up = c->parentCanvas();
        if (!up) break;
        c = up;
    }
    return c->sortingOrder;
}

float Canvas::scaleFactor() const {
    Canvas* root = rootCanvas();
    auto* scaler = root->GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1;
    float s =
        scaler->ComputeScaleFactor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    // Keeps the result positive, as screenRect divides by it.
    return s > 0 ? s : 1;
}

// A 1080 x 1920 window at scale 1.5 gives 720 x 1280.
Rect Canvas::screenRect() const {
    float s = scaleFactor();
    return {0, 0, static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

void Canvas::ForceUpdateCanvases() {
    if (UiSystem* ui = UiSystem::Find()) ui->UpdateLayout();
}

Canvas* Canvas::Of(const GameObject* go) {
    for (const GameObject* g = go; g; g = g->parentObject())
        if (auto* c = g->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

}  // namespace engine
