#pragma once
// The screen stack: open screens bottom first, top last, numbered 200, 300, 400... by sort order;
// the screen directly below a newly opened one is paused. Screens load from the template at
// "UI/" + name on first use and are parked (inactive, under hiddenRoot) when closed, so the next
// opening of the name reuses the same object; at most one object exists per name.

#include "game/core/IScreenStack.h"
#include "game/ui/framework/BaseUI.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Canvas;
class GameObject;
class RectTransform;
class Transform;
}  // namespace engine

namespace ostra {

class BaseEventParams;
class BaseUI;

class UIManager : public IScreenStack {
    OSTRA_COMPONENT(UIManager, IScreenStack)
public:
    static void Reflect(engine::FieldTable<UIManager>& t);
    void Awake() override;
    void OnDestroy() override;

    /// The scene's screen manager: set by the first one made, cleared when it is destroyed.
    static UIManager* Instance() { return instance_.Get(); }

    /// Opens, re-opens or raises the screen a UIOpenEventParams names; null (logged) otherwise,
    /// and when its template is missing or carries no screen component.
    BaseUI* OpenUI(BaseEventParams* data);
    /// Takes the screen a UICloseEventParams names off the stack and parks it. The screen's
    /// close sequence calls it; everyone else closes through BaseUI::Close.
    void CloseUI(BaseEventParams* data);
    void PauseLowerUI();
    void ResumeLowerUI();
    /// 300 on an empty stack, else the top screen's sort order + 100.
    int CalcNextCanvasOrder() const;
    void SetUICanvasOrder(BaseUI* ui, int canvasOrder);
    /// Numbers the open screens 200, 300, ... from the bottom and re-places their masks.
    void RefreshSortOrder();
    /// The first parked screen of that name, taken out of the hidden list; null when none.
    BaseUI* FetchUIInHiddenList(const std::string& name);
    /// The top screen's name; empty when the stack is empty.
    std::string GetTopUIName() const;
    std::vector<std::string> GetStackUINames() const;
    /// The first open (or closing) screen of that name, bottom first; null when none.
    BaseUI* GetUIByName(const std::string& name) const override;
    engine::Vector2 GetTransformInUiPosition(engine::RectTransform* current) const;
    /// `current`'s place in `canvas`'s rectangle, corrected by the difference of their pivots.
    static engine::Vector2 TransformToCanvasLocalPosition(engine::RectTransform* current,
                                                          engine::Canvas* canvas);

    // The session's view of the stack.
    BaseUI* Open(const std::string& uiName) override;
    void Close(const std::string& uiName) override;

    engine::Ref<engine::Transform> hiddenRoot;
    engine::Ref<engine::Transform> ShowUIRoot;
    engine::Ref<engine::Canvas> uicanvas;
    engine::Ref<engine::Transform> tipsCanvas;
    engine::Ref<engine::GameObject> TouchMask;
    std::vector<engine::Ref<BaseUI>> uiStack;
    std::vector<engine::Ref<BaseUI>> hiddenList;
    static constexpr int ORDER_START = 200;
    static constexpr int ORDER_INTERVAL = 100;

private:
    engine::Transform* ShowRoot() const;
    engine::Transform* HiddenRoot() const;
    // Screens destroyed from outside leave holes; the lists never hand one out.
    void DropDead();

    static inline engine::Ref<UIManager> instance_;
};

}  // namespace ostra
