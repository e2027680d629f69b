#pragma once
// The map-style stage screen: the same items as the list, each placed on its own slot (the
// children of posRoot, in stage order). Nothing in the game opens it; it is kept for a map
// layout of the stages.

#include "game/ui/framework/BaseUI.h"

#include "engine/async/Task.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
class Transform;
}  // namespace engine

namespace ostra {

class OstraStageLandItem;

class OstraStageLandUI : public BaseUI {
    OSTRA_COMPONENT(OstraStageLandUI, BaseUI)
public:
    static void Reflect(engine::FieldTable<OstraStageLandUI>& t);
    void OnCreate() override;
    void Init(BaseEventParams* data) override;

    /// Takes the slots again from posRoot's first LevelCount children (the item template and
    /// the items themselves are not slots).
    void InitData();
    void ShowUI();
    /// Makes the LevelCount items on the first call, each on its slot (on posRoot when the
    /// slots run out, logged), then numbers and refreshes them all.
    void RefreshStateList();
    engine::Task<void> OnClickReturn();

    engine::Ref<engine::Button> returnBtn;
    engine::Ref<engine::GameObject> posRoot;
    engine::Ref<engine::GameObject> stageGo;
    std::vector<engine::Ref<engine::Transform>> posInfos;
    std::vector<engine::Ref<OstraStageLandItem>> stageItems;
};

}  // namespace ostra
