/*
 * Keeps one record per pointer id and carries it from press through movement to release.
 * ProcessFrame brings the layout up to date and hands the events in order to Process, which picks
 * Press, Move or Release. Press decides which object takes the press and which would take a drag;
 * the later steps use those stored targets, so a drag goes on after the pointer has left the
 * object. The selection is shared by all pointers.
 */
#include "engine/ui/EventSystem.h"

#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

namespace engine {

EventSystem::EventSystem(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddHook(
        FramePhase::Input, [this] { ProcessFrame(); }, 100);
}

// The hook's callback captures `this`, so it must not outlive the service.
EventSystem::~EventSystem() { engine_.RemoveHook(hook_); }

EventSystem* EventSystem::current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->FindService<EventSystem>() : nullptr;
}

void EventSystem::ProcessFrame() {
    auto* input = engine_.FindService<InputService>();
    if (!input || !sendEvents) return;
    const auto& events = input->pointerEvents();
    // Frames without pointer events skip the extra layout pass below.
    if (events.empty()) return;
    UiSystem* ui = engine_.FindService<UiSystem>();
    if (!ui) return;
    // Raycasts must see what this frame's updates will build on: the state after last frame.
    ui->UpdateLayout();
    // Handlers may open screens that feed input; walk a copy.
    std::vector<PointerEvent> copy(events.begin(), events.end());
    for (const PointerEvent& e : copy) Process(e);
}

RaycastResult EventSystem::Raycast(Vector2 screenPosition) const {
    UiSystem* ui = engine_.FindService<UiSystem>();
    return ui ? ui->Raycast(screenPosition) : RaycastResult{};
}

void EventSystem::RaycastAll(Vector2 screenPosition, std::vector<RaycastResult>& results) const {
    results.clear();
    if (UiSystem* ui = engine_.FindService<UiSystem>()) ui->RaycastAll(screenPosition, results);
}

// A pointer that has sent no event yet has no record, hence no known position, and counts as over
// nothing.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const Pointer& p : pointers_)
        if (p.data.pointerId == pointerId) return Raycast(p.data.position).isValid();
    return false;
}

// During OnDeselect the old object is still the selected one; during OnSelect the new one is. A
// nested call from either has no effect.
void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (selecting_ || selected_.Get() == go) return;
    selecting_ = true;  // an OnDeselect that selects something else must not recurse
    if (GameObject* old = selected_.Get())
        for (Selectable* s : old->GetComponents<Selectable>()) s->OnDeselect();
    selected_ = go;
    if (go)
        for (Selectable* s : go->GetComponents<Selectable>()) s->OnSelect();
    selecting_ = false;
}

// Records stay after a release, so the next event can measure its movement from the last position.
EventSystem::Pointer& EventSystem::PointerFor(int id) {
    for (Pointer& p : pointers_)
        if (p.data.pointerId == id) return p;
    pointers_.emplace_back();
    pointers_.back().data.pointerId = id;
    return pointers_.back();
}

void EventSystem::Process(const PointerEvent& e) {
    Pointer& p = PointerFor(e.pointerId);
    switch (e.kind) {
        case PointerEvent::Kind::Down:
            // A second press without a release (a lost event) ends the first one first, without
            // a click nobody made.
            if (p.pressed) {
                p.data.eligibleForClick = false;
                Release(p);
            }
            p.data.delta = e.position - p.data.position;
            p.data.position = e.position;
            Press(p);
            break;
        case PointerEvent::Kind::Move: Move(p, e.position); break;
        case PointerEvent::Kind::Up:
            // A release without a press has no target to notify.
            if (!p.pressed) break;
            // A release at a new position is played as a move first, so a drag gets its final
            // position, or even begins, before it ends.
            if (e.position != p.data.position) Move(p, e.position);
            Release(p);
            break;
    }
}

void EventSystem::Press(Pointer& p) {
    using namespace ExecuteEvents;
    PointerEventData& d = p.data;
    d.used = false;
    // The drag threshold is measured from this point, not from the previous event.
    d.pressPosition = d.position;
    d.pointerCurrentRaycast = Raycast(d.position);
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    d.eligibleForClick = true;
    d.dragging = false;
    d.useDragThreshold = true;
    d.delta = {};
    p.pressed = true;
    GameObject* over = d.pointerCurrentRaycast.gameObject.Get();

    // A press elsewhere ends the selection (a focused input field loses focus).
    GameObject* pressHandler = GetEventHandler<IPointerDownHandler>(over);
    // Pressing the selected object's own down handler keeps the selection; pressing empty space,
    // where the handler is null, clears it.
    if (selected_.Get() && selected_.Get() != pressHandler) SetSelectedGameObject(nullptr);

    GameObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // An object that only handles clicks must still become the pressed one, or Release would find
    // nothing to click.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(over);
    d.pointerPress = pressed;
    d.rawPointerPress = over;
    // Looked up apart from the press target: pressing a button in a scroll view stores the button
    // as pointerPress and the view as pointerDrag.
    d.pointerDrag = GetEventHandler<IDragHandler>(over);
    if (GameObject* drag = d.pointerDrag.Get())
        Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Move(Pointer& p, Vector2 position) {
    using namespace ExecuteEvents;
    PointerEventData& d = p.data;
    d.delta = position - d.position;
    d.position = position;
    // An unpressed pointer only has its position and delta recorded.
    if (!p.pressed) return;
    d.pointerCurrentRaycast = Raycast(position);
    GameObject* drag = d.pointerDrag.Get();
    if (!drag) return;
    if (!d.dragging) {
        float threshold = static_cast<float>(pixelDragThreshold);
        // Squared lengths avoid a square root. With threshold 10, a move of (6, 7) gives 85 < 100
        // and waits, while (6, 8) gives 100 and starts the drag.
        if (d.useDragThreshold && (position - d.pressPosition).sqrMagnitude() < threshold * threshold) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
    }
    // The drag took the pointer over: the pressed object (a button in a scroll view) is
    // released and will not click.
    if (GameObject* pressed = d.pointerPress.Get(); pressed && pressed != drag) {
        Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    // Read again because the handlers called above may have destroyed the drag object.
    if ((drag = d.pointerDrag.Get())) Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(Pointer& p) {
    using namespace ExecuteEvents;
    PointerEventData& d = p.data;
    // A fresh raycast, so that sliding off the pressed object before letting go makes no click.
    d.pointerCurrentRaycast = Raycast(d.position);
    GameObject* over = d.pointerCurrentRaycast.gameObject.Get();
    GameObject* pressed = d.pointerPress.Get();
    if (pressed) Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // Searching upwards lets a release on a button's label count for the button.
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(over);
    if (pressed && pressed == clickHandler && d.eligibleForClick)
        Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    // The press is cleared before OnEndDrag, while pointerDrag and `dragging` stay set until that
    // handler has run.
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    if (GameObject* drag = d.pointerDrag.Get(); drag && d.dragging)
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.pointerDrag = nullptr;
    d.dragging = false;
    p.pressed = false;
}

}  // namespace engine
