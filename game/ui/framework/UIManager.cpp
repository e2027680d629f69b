/*
 * Keeps each managed screen either in uiStack, whose back is the top screen, or parked in
 * hiddenList. OpenUI looks in the hidden list, then in the stack, and only then makes a copy of
 * the template; the screen goes on top, the one below is paused, the orders are renumbered, and
 * Init runs before Open. Closing goes the other way round: the screen's own close sequence ends in
 * CloseUI, which parks it and announces the end. Sort orders follow the places in the stack, so
 * each change to it is followed by RefreshSortOrder.
 */
#include "game/ui/framework/UIManager.h"

#include "game/framework/OrvEventManager.h"
#include "game/framework/OrvEventName.h"
#include "game/framework/OrvResManager.h"
#include "game/ui/framework/UIOpenEventParams.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <exception>

namespace ostra {

void UIManager::Reflect(engine::FieldTable<UIManager>& t) {
    t.Field("hiddenRoot", &UIManager::hiddenRoot)
        .Field("ShowUIRoot", &UIManager::ShowUIRoot)
        .Field("uicanvas", &UIManager::uicanvas)
        .Field("tipsCanvas", &UIManager::tipsCanvas)
        .Field("TouchMask", &UIManager::TouchMask);
}

void UIManager::Awake() {
    if (!instance_) instance_ = this;
}

void UIManager::OnDestroy() {
    // A destroyed manager must not be handed out by the next scene's callers.
    if (instance_.Get() == this) instance_ = nullptr;
}

// An unset root falls back to the manager's own transform, so screens always have a parent.
engine::Transform* UIManager::ShowRoot() const { return ShowUIRoot ? ShowUIRoot.Get() : transform(); }
engine::Transform* UIManager::HiddenRoot() const { return hiddenRoot ? hiddenRoot.Get() : transform(); }

void UIManager::DropDead() {
    auto dead = [](const engine::Ref<BaseUI>& ui) { return !ui; };
    uiStack.erase(std::remove_if(uiStack.begin(), uiStack.end(), dead), uiStack.end());
    hiddenList.erase(std::remove_if(hiddenList.begin(), hiddenList.end(), dead), hiddenList.end());
}

BaseUI* UIManager::OpenUI(BaseEventParams* data) {
    auto* request = dynamic_cast<UIOpenEventParams*>(data);
    if (!request) {
        engine::Log::Error("UIManager OpenUI Fail");
        return nullptr;
    }
    // The search of the stack below dereferences every entry, so dead references must be gone
    // first.
    DropDead();
    const std::string name = request->uiName;
    BaseUI* ui = FetchUIInHiddenList(name);
    if (ui) {
        ui->gameObject()->SetActive(true);
        ui->transform()->SetParent(ShowRoot(), false);
    } else {
        // An open screen is lifted out and pushed again below: with A, B, C open, opening A gives
        // B, C, A, numbered 200, 300, 400.
        auto it = std::find_if(uiStack.begin(), uiStack.end(),
                               [&](const engine::Ref<BaseUI>& s) { return s->uiName == name; });
        if (it != uiStack.end()) {
            ui = it->Get();
            uiStack.erase(it);
        }
    }
    if (!ui) {
        // Each step passes null on, so a missing manager, template or component all end in the one
        // failure branch, before the stack is touched.
        OrvResManager* res = OrvResManager::Instance();
        engine::GameObject* tmpl = res ? res->LoadTemplate("UI/" + name) : nullptr;
        engine::GameObject* copy = tmpl ? engine::Instantiate(tmpl, ShowRoot()) : nullptr;
        ui = copy ? copy->GetComponent<BaseUI>() : nullptr;
        if (!ui) {
            // A missing template, or one without a screen on its root: nothing opens.
            if (copy) engine::Destroy(copy);
            engine::Log::Error("UIManager OpenUI Fail: " + name);
            return nullptr;
        }
        ui->uiName = name;
        ui->transform()->SetLocalScale({1, 1, 1});
        // A provisional order above the present top; RefreshSortOrder replaces it below. The first
        // screen on an empty stack gets 300 here and 200 there.
        SetUICanvasOrder(ui, CalcNextCanvasOrder());
    }
    // The push comes before PauseLowerUI, which takes the last entry for the new screen and pauses
    // the one under it.
    uiStack.emplace_back(ui);
    PauseLowerUI();
    RefreshSortOrder();
    // A screen lifted from the stack may still be closing, and a close sequence that ran on would
    // end in CloseUI and park the screen just opened.
    ui->InterruptClose();
    try {
        ui->Init(request);
    } catch (const std::exception& e) {
        // The screen is open but its Init did not finish: the mask its last close raised must
        // not stay over it, or every later tap on it is lost.
        engine::Log::Error("UIManager OpenUI Fail: " + name + ": " + e.what());
        ui->SetInteractable(true);
    }
    // Runs after a failed Init too: the screen is already on the stack, so it is opened and
    // returned all the same.
    ui->Open();
    return ui;
}

void UIManager::CloseUI(BaseEventParams* data) {
    auto* request = dynamic_cast<UICloseEventParams*>(data);
    if (!request) {
        engine::Log::Error("UIManager CloseUI Fail");
        return;
    }
    DropDead();
    auto it = std::find_if(uiStack.begin(), uiStack.end(),
                           [&](const engine::Ref<BaseUI>& s) { return s->uiName == request->uiName; });
    // A Ref and not a raw pointer, because the event below runs other code that may destroy the
    // screen; the Ref then tests false.
    engine::Ref<BaseUI> ui;
    if (it != uiStack.end()) {
        ui = *it;
        uiStack.erase(it);
    }
    // Closes the gap in the numbers: when the middle one of 200, 300, 400 leaves, the top screen
    // drops to 300.
    RefreshSortOrder();
    if (!ui) return;
    ui->gameObject()->SetActive(false);
    ui->transform()->SetParent(HiddenRoot(), false);
    // Parked before the event goes out, so a listener that opens the same name again finds this
    // object and does not load a second one.
    hiddenList.push_back(ui);
    FinishCloseUIEvent finished(ui->uiName);
    OrvEventManager::Instance()->SendEventMessage(OrvEventName::FinishCloseUI, &finished);
    if (ui) ui->CheckBanner();
}

void UIManager::PauseLowerUI() {
    // The top screen decides whether the one below hears of it. The size test also keeps size() -
    // 2 from wrapping round. Dead entries are not dropped here; OpenUI has done that before the
    // call.
    if (uiStack.size() < 2 || !uiStack.back()->IsCallLowerPauseOrResume()) return;
    uiStack[uiStack.size() - 2]->OnPause();
}

void UIManager::ResumeLowerUI() {
    DropDead();
    // The closing screen must still be on top when this is called, so it has to come before
    // CloseUI takes it off.
    if (uiStack.size() < 2 || !uiStack.back()->IsCallLowerPauseOrResume()) return;
    // Walks down from the second screen and resumes the first one that is not closing itself: with
    // A, B (closing), C on the stack, A is resumed. The i-- in the test lets the unsigned index
    // stop after 0.
    for (size_t i = uiStack.size() - 1; i-- > 0;)
        if (!uiStack[i]->IsClosing()) {
            uiStack[i]->OnResume();
            return;
        }
}

int UIManager::CalcNextCanvasOrder() const {
    if (uiStack.empty() || !uiStack.back()) return 300;
    auto* canvas = uiStack.back()->GetComponent<engine::Canvas>();
    // A top screen without a canvas counts as order 0, which gives 100.
    return (canvas ? canvas->sortingOrder : 0) + ORDER_INTERVAL;
}

void UIManager::SetUICanvasOrder(BaseUI* ui, int canvasOrder) {
    if (!ui) return;
    engine::GameObject* go = ui->gameObject();
    auto* raycaster = go->GetComponent<engine::GraphicRaycaster>();
    // A template need not carry a raycaster or a canvas; a missing one is added the first time the
    // screen is numbered and found again later.
    if (!raycaster) raycaster = go->AddComponent<engine::GraphicRaycaster>();
    raycaster->ignoreReversedGraphics = false;
    auto* canvas = go->GetComponent<engine::Canvas>();
    if (!canvas) canvas = go->AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = canvasOrder;
    ui->PlaceMusk();
}

void UIManager::RefreshSortOrder() {
    int order = ORDER_START;
    // A dead entry is skipped by SetUICanvasOrder but still uses up its number.
    for (auto& ui : uiStack) {
        SetUICanvasOrder(ui.Get(), order);
        order += ORDER_INTERVAL;
    }
}

BaseUI* UIManager::FetchUIInHiddenList(const std::string& name) {
    for (auto it = hiddenList.begin(); it != hiddenList.end(); ++it)
        if (*it && (*it)->uiName == name) {
            // The pointer is read before the erase, which invalidates the iterator. The screen is
            // then in neither list, so the caller must put it on the stack.
            BaseUI* ui = it->Get();
            hiddenList.erase(it);
            return ui;
        }
    return nullptr;
}

std::string UIManager::GetTopUIName() const {
    for (auto it = uiStack.rbegin(); it != uiStack.rend(); ++it)
        if (*it) return (*it)->uiName;
    return {};
}

std::vector<std::string> UIManager::GetStackUINames() const {
    std::vector<std::string> names;
    for (const auto& ui : uiStack)
        if (ui) names.push_back(ui->uiName);
    return names;
}

BaseUI* UIManager::GetUIByName(const std::string& name) const {
    for (const auto& ui : uiStack)
        if (ui && ui->uiName == name) return ui.Get();
    return nullptr;
}

engine::Vector2 UIManager::GetTransformInUiPosition(engine::RectTransform* current) const {
    return TransformToCanvasLocalPosition(current, uicanvas.Get());
}

engine::Vector2 UIManager::TransformToCanvasLocalPosition(engine::RectTransform* current,
                                                          engine::Canvas* canvas) {
    if (!current || !canvas) return {};
    auto* canvasRect = engine::RectTransform::Of(canvas->gameObject());
    // Screen overlays: world positions are window pixels, so the world point is the screen point.
    engine::Vector3 world = current->transform()->position();
    engine::Vector2 local;
    canvasRect->ScreenPointToLocal(world.xy(), local);
    engine::Rect r = current->rect();
    // Moves the point from current's pivot to the spot in its rectangle that matches the canvas's
    // pivot. With a width of 100, a left-edge pivot (0) and a canvas pivot of 0.5, x grows by 50,
    // to the middle.
    local.x += r.width * (canvasRect->pivot().x - current->pivot().x);
    local.y += r.height * (canvasRect->pivot().y - current->pivot().y);
    return local;
}

BaseUI* UIManager::Open(const std::string& uiName) {
    UIOpenEventParams request(uiName);
    return OpenUI(&request);
}

void UIManager::Close(const std::string& uiName) {
    // Goes through the screen's own Close, not CloseUI, so its close sequence runs; the result is
    // dropped because nobody waits for it here.
    if (BaseUI* ui = GetUIByName(uiName)) (void)ui->Close();
}

}  // namespace ostra
