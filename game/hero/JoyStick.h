#pragma once
// The on-screen joystick: turns a finger or mouse drag on the battle screen into a direction and
// forwards it on the event bus ("OstraOnJoyStickBeginDrag", "OstraOnJoyStickDrag",
// "OstraOnJoyStickEndDrag"), which the hero's controller listens to. The direction is a unit
// vector, so the hero's speed does not depend on how far the finger is dragged; the knob follows
// the finger up to 50 pixels from the drag's start.
//
// The battle screen places the widget; it receives the screen input system's drag events. UI
// coordinates are window pixels (section 7 of design.md), so the joystick appears under the
// finger by taking the pointer's position as it is.

#include "game/hero/OstraOnJoyStickDragParams.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace ostra {

class JoyStick : public engine::Component,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
    OSTRA_COMPONENT(JoyStick, engine::Component)
public:
    /// How far the knob may leave its resting place, in pixels.
    static constexpr float MaxKnobOffset = 50.0f;

    /// The visible joystick (base and knob); hidden while no drag runs.
    engine::Ref<engine::GameObject> joyStickShow;
    /// The knob.
    engine::Ref<engine::Transform> coreRectTrans;
    bool dragging = false;
    /// The placement of joyStickShow, taken when the widget is created.
    engine::Ref<engine::Transform> joyStickShowRectTrans;
    /// Where the drag began, in window pixels.
    engine::Vector2 beginDragPosition{};
    /// The knob's resting local position, taken when the widget is created.
    engine::Vector3 beginCoreLocalPosition{};

    static void Reflect(engine::FieldTable<JoyStick>& t);
    void Awake() override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    /// The drag's steps by pointer position (the handlers above call these).
    void BeginDragAt(engine::Vector2 p);
    void DragTo(engine::Vector2 p);
    void EndDrag();

private:
    // One payload for every drag event: listeners read it during the send only.
    OstraOnJoyStickDragParams params_;
};

}  // namespace ostra
