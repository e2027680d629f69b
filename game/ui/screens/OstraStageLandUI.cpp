/*
 * Fills a map-style stage screen with one numbered item per stage, each parented to its own slot
 * under posRoot. Each opening runs Init, which collects the slots, hides the template and then
 * tops up and refreshes the items. Items survive between openings in stageItems, while posInfos is
 * rebuilt each time. The slots must be collected before the items are made, since a new item takes
 * the slot at its own index.
 */
#include "game/ui/screens/OstraStageLandUI.h"

#include "game/base/OstraDebug.h"
#include "game/core/OstraGameConfig.h"
#include "game/ui/screens/OstraStageLandItem.h"

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

#include <string>

namespace ostra {

void OstraStageLandUI::Reflect(engine::FieldTable<OstraStageLandUI>& t) {
    t.Field("returnBtn", &OstraStageLandUI::returnBtn)
        .Field("posRoot", &OstraStageLandUI::posRoot)
        .Field("stageGo", &OstraStageLandUI::stageGo);
}

void OstraStageLandUI::OnCreate() {
    BaseUI::OnCreate();
    if (returnBtn) returnBtn->onClick.AddListener([this] { (void)OnClickReturn(); });
}

void OstraStageLandUI::Init(BaseEventParams* data) {
    BaseUI::Init(data);
    InitData();
    ShowUI();
}

void OstraStageLandUI::InitData() {
    // Rebuilt at every opening: appending would list the same slots again each time.
    posInfos.clear();
    // Without a slot root the list stays empty, and RefreshStateList then makes no items either.
    if (!posRoot) return;
    const int count = OstraGameConfig::LevelCount;
    for (engine::Transform* child : posRoot->transform()->children()) {
        if (static_cast<int>(posInfos.size()) >= count) break;
        engine::GameObject* go = child->gameObject();
        // The template and earlier copies may be direct children of posRoot too; counting them
        // would push later stages onto the wrong slots.
        if (go == stageGo.Get() || go->GetComponent<OstraStageLandItem>()) continue;
        posInfos.emplace_back(child);
    }
}

void OstraStageLandUI::ShowUI() {
    if (stageGo) stageGo->SetActive(false);
    RefreshStateList();
}

void OstraStageLandUI::RefreshStateList() {
    const int count = OstraGameConfig::LevelCount;
    // Refs whose item has been destroyed are dropped first, so the size counts live items and the
    // loop below makes up the difference.
    std::erase_if(stageItems, [](const engine::Ref<OstraStageLandItem>& item) { return !item; });
    if (static_cast<int>(stageItems.size()) < count && stageGo && posRoot) {
        if (static_cast<int>(posInfos.size()) < count)
            OstraDebug::Warning("OstraStageLandUI: " + std::to_string(posInfos.size()) + " slots for " +
                                std::to_string(count) + " stages; the rest sit on the slot root");
        while (static_cast<int>(stageItems.size()) < count) {
            const size_t i = stageItems.size();
            // With 3 slots and 5 stages, indexes 0 to 2 get slots, while 3 and 4 fall back to
            // posRoot.
            engine::Transform* slot = i < posInfos.size() ? posInfos[i].Get() : nullptr;
            engine::GameObject* copy = engine::Instantiate(stageGo.Get(), slot ? slot : posRoot->transform());
            // A failed copy ends the loop, because the list would not grow and the condition would
            // hold forever.
            if (!copy) break;
            copy->SetActive(true);
            auto* item = copy->GetComponent<OstraStageLandItem>();
            if (!item) break;
            stageItems.emplace_back(item);
        }
    }
    // Stage numbers are 1-based and list indexes 0-based. The number is set before the refresh
    // that displays it.
    for (int i = 1; i <= static_cast<int>(stageItems.size()); ++i) {
        if (OstraStageLandItem* item = stageItems[i - 1].Get()) {
            item->SetData(i);
            item->RefreshShow();
        }
    }
}

engine::Task<void> OstraStageLandUI::OnClickReturn() {
    co_await engine::Async::BindTo(gameObject());
    co_await Close();
}

}  // namespace ostra
