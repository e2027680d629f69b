#pragma once
// The stage list the main menu opens: one item per stage, made once from the hidden item
// template and refreshed (locks) at every opening.

#include "game/ui/framework/BaseUI.h"

#include "engine/async/Task.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace ostra {

class OstraStageItem;

class OstraStageUI : public BaseUI {
    OSTRA_COMPONENT(OstraStageUI, BaseUI)
public:
    static void Reflect(engine::FieldTable<OstraStageUI>& t);
    void OnCreate() override;
    void Init(BaseEventParams* data) override;

    void ShowUI();
    /// Makes the LevelCount items on the first call, then numbers and refreshes them all.
    void RefreshStateList();
    /// Closes the list and waits for it; the menu below resumes with the close.
    engine::Task<void> OnClickReturn();

    engine::Ref<engine::Button> returnBtn;
    engine::Ref<engine::GameObject> stageRoot;
    engine::Ref<engine::GameObject> stageGo;
    std::vector<engine::Ref<OstraStageItem>> stageItems;
};

}  // namespace ostra
