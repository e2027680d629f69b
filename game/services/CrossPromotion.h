#pragma once
// The cross-promotion service: fetches its limits and promotions from the maker's web service,
// downloads each promotion's bundle, and fills promotion blocks chosen by revenue weight. No
// screen of the game starts it; a host calls Init and UpdateServerInfo.

#include "engine/async/Task.h"
#include "game/services/AdLoader.h"
#include "game/services/CrossPromotionConfig.h"
#include "game/services/CrossPromotionInfo.h"
#include "game/services/CrossPromotionLogic.h"
#include "game/services/CrossPromotionTAEventTracker.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace ostra {

class BlockAdWidget;

class CrossPromotion {
public:
    /// The one service, created on first use.
    static CrossPromotion* Instance();

    std::optional<CrossPromotionConfig> config;
    BasicInfo basicInfo;
    std::vector<AdInfo> adInfos;
    AdLoader adLoader;
    CrossPromotionLogic logic;
    CrossPromotionTAEventTracker tracker;
    bool isUpdateServerInfoFinished = false;

    /// Stores the config and registers the analytics listeners (once per process).
    void Init(CrossPromotionConfig config);
    /// Fetches the limits, the promotions and their bundles. Refuses to start (one error line)
    /// without Init or without a usable key. Never throws.
    engine::Task<void> UpdateServerInfo();
    bool LoadMainUIAd(BlockAdWidget* blockAd);
    /// `row` holds the blocks as children (the first is the pattern for missing ones).
    bool LoadClearUIAds(engine::GameObject* row);
    bool CanShowClearUIAds() const;
    engine::Task<void> DownloadAllBlockAds();
    engine::Task<void> DownloadBlockAd(std::string adName);

    /// Forgets everything, templates included (tests; also before the engine goes).
    void Reset();

    /// The promotions whose bundle is at hand (loaded, or its file downloaded): one whose file
    /// is missing is neither shown nor counted.
    std::vector<AdInfo> ShowableAdInfos() const;

private:
    void LoadInto(BlockAdWidget* block, const AdInfo& ad, PlacementType type, int pos);
    engine::Task<void> LoadIntoAsync(BlockAdWidget* block, AdInfo ad, PlacementType type, int pos,
                                     int request);
    std::vector<engine::Task<void>> loads_;
};

}  // namespace ostra
