#pragma once
// Where the promotion service lives and how to talk to it. The addresses and the key are
// settings (services.crossPromotion.*, overridable from the environment or --set); the key is
// a secret and never logged.

#include <string>

namespace ostra {

class CrossPromotionConfig {
public:
    static constexpr const char* kApiUrlSetting = "services.crossPromotion.serverApiUrl";
    static constexpr const char* kApiUrlTestSetting = "services.crossPromotion.serverApiUrlTest";
    static constexpr const char* kResUrlSetting = "services.crossPromotion.serverResUrl";
    static constexpr const char* kKeySetting = "services.crossPromotion.networkKey";

    std::string UserId;
    std::string App;
    bool IsDebug = false;
    std::string ServerApiUrl;
    std::string ServerApiUrlTest;
    std::string ServerResUrl;
    std::string NetworkKey;

    /// Reads the addresses and the key from the settings; with `isDebug` ServerApiUrl is the
    /// test address.
    CrossPromotionConfig(std::string UserId, std::string App, bool isDebug = false);

    /// Persistent data folder + "/CrossPromotion/BlockAd".
    static std::string LocalPathName();
};

}  // namespace ostra
