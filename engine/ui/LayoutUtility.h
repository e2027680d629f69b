#pragma once
// The sizes an object asks of a layout: from its LayoutElement when that sets them, else from its
// layout group (what its children need), else from its graphic (a text's or a sprite's size).
// Axis 0 is horizontal, 1 vertical.

namespace engine {

class RectTransform;

namespace LayoutUtility {
/// The least size the object accepts.
float GetMinSize(const RectTransform* rt, int axis);
/// The size the object would like (never below its minimum).
float GetPreferredSize(const RectTransform* rt, int axis);
/// The object's share weight of spare room.
float GetFlexibleSize(const RectTransform* rt, int axis);
/// True when the object takes part in its parent's layout (active, not ignoring layout).
bool TakesPart(const RectTransform* rt);
}  // namespace LayoutUtility

}  // namespace engine
