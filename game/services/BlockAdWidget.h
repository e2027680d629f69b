#pragma once
// One promotion block on screen: a container for the promotion's visual and a button that
// opens the promoted app's store page.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/services/CrossPromotionInfo.h"

namespace engine {
class GameObject;
class Button;
}  // namespace engine

namespace ostra {

class BlockAdWidget : public engine::Component {
    OSTRA_COMPONENT(BlockAdWidget, engine::Component)
public:
    engine::Ref<engine::GameObject> AdObj;
    engine::Ref<engine::Button> SelfButton;
    AppInfo appInfo;
    AdInfo adInfo;
    PlacementType placementType = PlacementType::MainBlock;
    int clearPos = 0;
    bool isShowActive = false;
    /// Number of the latest load asked for this block: a load that finds a later number here
    /// when it completes is dropped, so a reused block never shows a stale promotion.
    int loadRequest = 0;

    void Awake() override;
    void Start() override;
    /// Shows `visual` (or hides the block when null) for the promotion.
    void Show(engine::GameObject* visual, const AppInfo& appInfo, const AdInfo& adInfo,
              PlacementType placementType, int clearPos);
    /// The tap: opens the store page of the promoted app and counts the click.
    void OnSelect();
};

}  // namespace ostra
