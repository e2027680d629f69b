/*
 * Shows one promotion in a reusable block and handles its tap. Show stores the app, the ad and the
 * placement, swaps the visual inside the holder and switches the block on; OnSelect later reads
 * those stored values to pick a store id and the click event. The isShowActive flag links Show
 * with Awake, which hides a block that has nothing to show.
 */
#include "game/services/BlockAdWidget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/framework/TrackEvent.h"
#include "game/framework/Util.h"
#include "game/services/NativeUtil.h"

#include <nlohmann/json.hpp>

namespace ostra {

namespace {
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

void BlockAdWidget::Awake() {
    engine::Log::Info(std::string("CrossPromotion BlockAdWidget Awake isShowActive: ") +
                      TrueFalse(isShowActive));
    if (!isShowActive) gameObject()->SetActive(false);
}

void BlockAdWidget::Start() {
    if (!SelfButton) return;
    // Cleared first so that one tap runs OnSelect once, whatever listeners the button had before.
    SelfButton->onClick.RemoveAllListeners();
    SelfButton->onClick.AddListener([this] { OnSelect(); });
}

void BlockAdWidget::Show(engine::GameObject* visual, const AppInfo& app, const AdInfo& ad, PlacementType type,
                         int pos) {
    nlohmann::ordered_json j;
    j["app"] = app.app;
    j["apple"] = app.apple;
    j["googlePlay"] = app.googlePlay;
    j["amazon"] = app.amazon;
    Util::PrintJsonStr(j, "CrossPromotion BlockAdWidget AppInfo:");
    // The block is hidden before anything else, so a null visual needs no further work; the
    // details of the previous promotion then stay stored but cannot be seen.
    gameObject()->SetActive(false);
    isShowActive = false;
    if (visual) {
        appInfo = app;
        adInfo = ad;
        placementType = type;
        clearPos = pos;
        if (AdObj) {
            engine::Transform* holder = AdObj->transform();
            // Counting down keeps the remaining indexes valid even if a child leaves the list at
            // once: three children go as 2, 1, 0. The new visual is attached after the loop, so it
            // is not destroyed with the old ones.
            for (int i = holder->childCount() - 1; i >= 0; --i)
                engine::Destroy(holder->GetChild(i)->gameObject());
            visual->transform()->SetParent(holder, false);
        }
        // Set before activation, so an Awake that runs during SetActive finds it true and does not
        // hide the block again.
        isShowActive = true;
        gameObject()->SetActive(true);
    }
    engine::Log::Info(std::string("CrossPromotion Show isShowActive: ") + TrueFalse(isShowActive));
}

void BlockAdWidget::OnSelect() {
    IapProvider store = NativeUtil::Store();
    const std::string& id = store == IapProvider::Amazon ? appInfo.amazon
                            : store == IapProvider::GP   ? appInfo.googlePlay
                                                         : appInfo.apple;
    if (id.empty()) {
        engine::Log::Error("BlockAdWidget OnSelect Should find appId for " + appInfo.app);
        // Leaving here means that a tap which opens no page is not counted as a click.
        return;
    }
    // The Apple build's store-by-id call opens nothing; its page opens through the App Store
    // link instead, and the tap counts as a click like any other.
    if (store == IapProvider::Apple)
        NativeUtil::GoToStore(id);
    else
        NativeUtil::showAppStoreByIdString(id);
    if (placementType == PlacementType::ClearBlocks) {
        CrossPromotionClearClickTrackEvent e;
        e.AppName = adInfo.toApp;
        e.AdName = adInfo.adName;
        e.AdPos = clearPos;
        e.Trigger();
    } else {
        CrossPromotionMainClickTrackEvent e;
        e.AppName = adInfo.toApp;
        e.AdName = adInfo.adName;
        e.Trigger();
    }
}

}  // namespace ostra
