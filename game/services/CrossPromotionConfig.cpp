/*
 * Collects the service's addresses and key from the engine settings once, at construction, and
 * builds a folder path under the persistent data directory.
 */
#include "game/services/CrossPromotionConfig.h"

#include "engine/core/Config.h"
#include "engine/platform/Application.h"

namespace ostra {

CrossPromotionConfig::CrossPromotionConfig(std::string userId, std::string app, bool isDebug)
    : UserId(std::move(userId)), App(std::move(app)), IsDebug(isDebug) {
    ServerApiUrl = engine::Config::GetString(kApiUrlSetting);
    ServerApiUrlTest = engine::Config::GetString(kApiUrlTestSetting);
    ServerResUrl = engine::Config::GetString(kResUrlSetting);
    NetworkKey = engine::Config::GetString(kKeySetting);
    // Overwriting ServerApiUrl leaves one field holding the address in force in either mode;
    // ServerResUrl is not switched.
    if (IsDebug) ServerApiUrl = ServerApiUrlTest;
}

std::string CrossPromotionConfig::LocalPathName() {
    return engine::Application::persistentDataPath() + "/CrossPromotion/BlockAd";
}

}  // namespace ostra
