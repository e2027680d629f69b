#pragma once
// Turns this frame's pointer events into UI events. It runs in the input phase after the input
// sources (hook order 100), raycasts each event to the top-most graphic (canvas sort order, then
// draw order within the canvas) and sends, in the manner of common engines:
//   press    -> OnPointerDown to the nearest down handler from the hit object upwards (that
//               object, or else the nearest click handler, takes the press), and
//               OnInitializePotentialDrag to the nearest drag handler;
//   movement -> once past pixelDragThreshold, OnBeginDrag then OnDrag on that drag handler. If
//               the drag handler is not the pressed object (a button inside a scroll view), the
//               pressed object gets OnPointerUp and the press will not click;
//   release  -> OnPointerUp to the pressed object, OnPointerClick when the nearest click handler
//               under the release is the pressed object, then OnEndDrag to a dragging handler.
// One per engine, made by the UI system; game code reaches it through EventSystem::current().

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

#include <vector>

namespace engine {

class EventSystem final : public EngineService {
public:
    /// Hooks into the engine's input phase.
    explicit EventSystem(Engine& engine);
    ~EventSystem() override;

    /// The current engine's event system, or null when no UI exists yet.
    static EventSystem* current();

    /// Dispatches one pointer event now (the frame loop feeds the input's pointer events).
    void Process(const PointerEvent& e);
    /// Dispatches this frame's pointer events from the input service.
    void ProcessFrame();

    /// The top-most pointer target at a window point (invalid result when none).
    RaycastResult Raycast(Vector2 screenPosition) const;
    /// Every pointer target at a window point, top-most first.
    void RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& results) const;
    /// True when the pointer (the mouse: -1) is over a pointer target.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    /// The selected object (a focused input field, say), or null.
    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    /// Selects an object (null to clear): the old one's Selectable hears OnDeselect, the new
    /// one's OnSelect.
    void SetSelectedGameObject(GameObject* go);

    /// Pixels a pressed pointer must move before a drag begins.
    int pixelDragThreshold = 10;
    /// No events are sent while false.
    bool sendEvents = true;

private:
    struct Pointer {
        PointerEventData data;
        bool pressed = false;
    };
    Pointer& PointerFor(int id);
    void Press(Pointer& p);
    void Move(Pointer& p, Vector2 position);
    void Release(Pointer& p);

    Engine& engine_;
    int hook_ = 0;
    std::vector<Pointer> pointers_;
    Ref<GameObject> selected_;
    bool selecting_ = false;
};

}  // namespace engine
