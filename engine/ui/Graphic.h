#pragma once
// Base of everything a canvas draws (images, texts). A graphic fills its RectTransform's
// rectangle, is tinted by its colour (times the alpha of the canvas groups above it), and is a
// pointer target when raycastTarget is set.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <functional>
#include <vector>

namespace engine {

class Canvas;
class RectTransform;
class UiDrawContext;

class Graphic : public Component {
    OSTRA_COMPONENT(Graphic, Component)
public:
    static void Reflect(FieldTable<Graphic>& t);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The RectTransform beside this graphic (added on Awake when missing).
    RectTransform* rectTransform() const;
    /// The nearest enabled canvas above (or on) this graphic's object.
    Canvas* canvas() const;

    /// True when the window point `screenPoint` falls inside this graphic's rectangle.
    virtual bool Raycast(Vector2 screenPoint) const;
    /// Draws the graphic; the context carries the renderer, the clip and the group alpha.
    virtual void Draw(UiDrawContext& ctx) = 0;
    /// Sizes the graphic would like in a layout (0 when it has no opinion).
    virtual float preferredWidth() const { return 0; }
    virtual float preferredHeight() const { return 0; }
    /// Brings derived data (text lines) up to date; the layout pass calls it every frame.
    virtual void Rebuild() {}

    /// Calls `fn` whenever the graphic's geometry changes (text relaid out, say); returns an id.
    int RegisterDirtyVerticesCallback(std::function<void()> fn);
    /// Removes a callback by the id RegisterDirtyVerticesCallback gave.
    void UnregisterDirtyVerticesCallback(int id);
    /// Tells the registered callbacks that the geometry changed.
    void SetVerticesDirty();

    /// The colour as drawn: the colour times the tint a selectable gives it.
    Color drawColor() const { return color * tint_; }
    /// Multiplies the drawn colour (used by buttons for pressed and disabled looks).
    void SetTint(Color tint) { tint_ = tint; }

    Color color = Color::white();
    bool raycastTarget = true;

private:
    Color tint_ = Color::white();
    std::vector<std::pair<int, std::function<void()>>> dirtyCallbacks_;
    int lastCallbackId_ = 0;
    bool notifying_ = false;
};

}  // namespace engine
