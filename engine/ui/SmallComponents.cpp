// Field tables of the UI components that have no behaviour of their own.

#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

void GraphicRaycaster::Reflect(FieldTable<GraphicRaycaster>& t) {
    // UiSystem::Visit copies this flag into the items under the raycaster's canvas, and HitTest
    // uses it there.
    t.Field("ignoreReversedGraphics", &GraphicRaycaster::ignoreReversedGraphics);
}

// UiSystem::Visit reads cull to keep the object's own graphics out of the draw list.
void CanvasRenderer::Reflect(FieldTable<CanvasRenderer>& t) { t.Field("cull", &CanvasRenderer::cull); }

void LayoutElement::Reflect(FieldTable<LayoutElement>& t) {
    // Entries chain on the table that Field returns; a new member needs its own entry to be
    // listed.
    t.Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

}  // namespace engine
