#pragma once
// The press look of a button: pressed, it shrinks to scaleX x scaleY and shifts by offset;
// released, it returns. A drag begun on it goes to dragTarget, or else to the nearest parent
// that handles drags (a scroll view it sits in), and then does not click. A
// button that turns unusable while held returns to its rest scale and place at once.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace ostra {

class UIBtnEffect : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler {
    OSTRA_COMPONENT(UIBtnEffect, engine::Component)
public:
    static void Reflect(engine::FieldTable<UIBtnEffect>& t);
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    float scaleX = 0.94f;
    float scaleY = 0.94f;
    engine::Vector3 pos;
    engine::Vector3 offset;
    bool downDealed = false;
    engine::Ref<engine::Button> btn;
    engine::Ref<engine::GameObject> dragTarget;

private:
    bool Refuses() const;
    /// dragTarget, else the nearest parent that handles drags (a scroll view), else null.
    engine::GameObject* DragReceiver() const;
    /// Rest scale and, after a press, the remembered place.
    void Restore();
};

}  // namespace ostra
