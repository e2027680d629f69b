#pragma once
// Which promotions to show: a weighted random order by revenue, with caps on how often one app
// is shown on the main screen (per run) and on the result screen (over all runs). A limit of 0
// or less means no limit.

#include "game/services/CrossPromotionData.h"
#include "game/services/CrossPromotionInfo.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ostra {

class CrossPromotionLogic {
public:
    int32_t mainUIMaxSameAppNum = 3;
    int32_t clearUIBlockNum = 8;
    int32_t clearCurrentCPDiplayNum = 0;
    int32_t clearUIMaxCPDisplayNum = 0;
    int32_t clearUIMaxAppDisplayNum = 0;
    /// App identifier -> main-screen showings since the game started (not persisted).
    std::map<std::string, int32_t> mainUIApp2Num;
    CrossPromotionData data;

    /// Stores the limits, restarts the result-screen row count and loads the persisted record.
    void Init(int32_t clearUIBlockNum, int32_t mainUIMaxSameAppNum, int32_t clearUIMaxCPDisplayNum,
              int32_t clearUIMaxAppDisplayNum);

    /// The promotions of `type`, one per app, in a random order that prefers heavy weights;
    /// apps at their result-screen cap come last (weight 0). Empty when every app is capped.
    std::vector<AdInfo> SelectAdInfos(const std::vector<AdInfo>& adInfos, PlacementType type) const;
    /// The main-screen promotion to show next, counting it for its app; nullopt for none.
    std::optional<AdInfo> SelectMainUIAdInfo(const std::vector<AdInfo>& adInfos);
    /// The result-screen row to show next (not yet counted).
    std::vector<AdInfo> SelectClearUIAdInfos(const std::vector<AdInfo>& adInfos) const;
    /// Counts a shown result-screen row: the row count and each app's persisted count.
    void AddClearUIDisplay(const std::vector<AdInfo>& shown);

    /// The integer weight of a picked promotion (eCPM x 1000, x 100 while under the app cap,
    /// 0 at it).
    int32_t WeightOf(const AdInfo& ad) const;
};

}  // namespace ostra
