#pragma once
// The two requests of the promotion service over the service client; answers are checked on
// receipt (CrossPromotionInfo). Failures throw std::runtime_error.

#include "engine/async/Task.h"
#include "game/framework/Util.h"
#include "game/services/CrossPromotionInfo.h"
#include "game/services/Network.h"

#include <string>
#include <vector>

namespace ostra {

class CrossPromotionNetwork {
public:
    static constexpr int kTimeoutSeconds = 8;

    CrossPromotionNetwork(std::string key, std::string serverUrl, bool isDebug);

    engine::Task<BasicInfo> GetBasicInfo(IapProvider iapProvider, std::string fromApp, std::string country);
    engine::Task<std::vector<AdInfo>> GetAdInfos(std::string userId, IapProvider iapProvider,
                                                 std::string fromApp, std::string country);

    /// "Apple", "GP" or "Amazon".
    static const char* ProviderName(IapProvider p);

private:
    Orvane::Network network_;
};

}  // namespace ostra
