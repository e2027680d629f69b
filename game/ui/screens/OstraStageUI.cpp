/*
 * Shows the stage list by copying a hidden template under stageRoot until there are LevelCount
 * items, then numbering and refreshing them. Init leads through ShowUI to RefreshStateList at each
 * opening, and stageItems carries the copies over to the next one. The return button closes the
 * screen through a task that the click does not wait for.
 */
#include "game/ui/screens/OstraStageUI.h"

#include "game/core/OstraGameConfig.h"
#include "game/ui/screens/OstraStageItem.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

namespace ostra {

void OstraStageUI::Reflect(engine::FieldTable<OstraStageUI>& t) {
    t.Field("returnBtn", &OstraStageUI::returnBtn)
        .Field("stageRoot", &OstraStageUI::stageRoot)
        .Field("stageGo", &OstraStageUI::stageGo);
}

void OstraStageUI::OnCreate() {
    BaseUI::OnCreate();
    if (returnBtn) returnBtn->onClick.AddListener([this] { (void)OnClickReturn(); });
}

void OstraStageUI::Init(BaseEventParams* data) {
    BaseUI::Init(data);
    ShowUI();
}

void OstraStageUI::ShowUI() {
    if (stageGo) stageGo->SetActive(false);
    RefreshStateList();
}

void OstraStageUI::RefreshStateList() {
    const int count = OstraGameConfig::LevelCount;
    // Items are made once: the list holds LevelCount of them from the first opening on, so a
    // second opening only renumbers and refreshes.
    std::erase_if(stageItems, [](const engine::Ref<OstraStageItem>& item) { return !item; });
    // Missing template or root skips only the creation; items already in the list are still
    // refreshed below.
    if (static_cast<int>(stageItems.size()) < count && stageGo && stageRoot) {
        while (static_cast<int>(stageItems.size()) < count) {
            engine::GameObject* copy = engine::Instantiate(stageGo.Get(), stageRoot->transform());
            // Leaving the loop on a failed copy matters: the list would stay short and the loop
            // would never end.
            if (!copy) break;
            copy->transform()->SetLocalScale({1, 1, 1});
            // The template was switched off in ShowUI, so each copy is switched on explicitly.
            copy->SetActive(true);
            auto* item = copy->GetComponent<OstraStageItem>();
            if (!item) break;
            stageItems.emplace_back(item);
        }
    }
    // Numbers follow list position, so the first item is stage 1.
    for (int i = 1; i <= static_cast<int>(stageItems.size()); ++i) {
        if (OstraStageItem* item = stageItems[i - 1].Get()) {
            item->SetData(i);
            item->RefreshShow();
        }
    }
}

engine::Task<void> OstraStageUI::OnClickReturn() {
    co_await engine::Async::BindTo(gameObject());
    co_await Close();
}

}  // namespace ostra
