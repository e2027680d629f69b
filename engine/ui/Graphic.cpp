/*
 * Gives a graphic its RectTransform, its rectangle hit test and its change notices. Enabling and
 * disabling count as changes too and reach the registered callbacks through SetVerticesDirty.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Reflect(FieldTable<Graphic>& t) {
    t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::Awake() { RectTransform::Of(gameObject()); }

void Graphic::OnEnable() { SetVerticesDirty(); }

void Graphic::OnDisable() { SetVerticesDirty(); }

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return Canvas::Of(gameObject()); }

bool Graphic::Raycast(Vector2 screenPoint) const {
    RectTransform* rt = rectTransform();
    Vector2 local;
    // The order matters: `local` is only meaningful once ScreenPointToLocal has succeeded.
    return rt && rt->ScreenPointToLocal(screenPoint, local) && rt->rect().Contains(local);
}

int Graphic::RegisterDirtyVerticesCallback(std::function<void()> fn) {
    // Ids count up from 1 and are not reused, so an old id cannot remove a newer callback.
    dirtyCallbacks_.emplace_back(++lastCallbackId_, std::move(fn));
    return lastCallbackId_;
}

void Graphic::UnregisterDirtyVerticesCallback(int id) {
    std::erase_if(dirtyCallbacks_, [id](const auto& e) { return e.first == id; });
}

void Graphic::SetVerticesDirty() {
    // A callback that changes the graphic again (a best-fit size) must not recurse into itself;
    // the next layout pass sees the change.
    if (notifying_ || dirtyCallbacks_.empty()) return;
    notifying_ = true;
    // Callbacks may register or unregister during the loop, which would invalidate iteration over
    // the member. One removed meanwhile is still called this round.
    auto snapshot = dirtyCallbacks_;
    for (auto& [id, fn] : snapshot)
        if (fn) fn();
    notifying_ = false;
}

}  // namespace engine
