#pragma once
// How often each promoted app was shown on the result screen, over all runs of the game.

#include "game/persist/Storage.h"

#include <cstdint>
#include <map>
#include <string>

namespace ostra {

class CrossPromotionData : public Storage {
public:
    int32_t Version = 1;
    /// App identifier -> result-screen showings.
    std::map<std::string, int32_t> clearUICurrentAppDisplayNumDic;

    /// Showings of `app` so far, 0 for an app never shown.
    int32_t GetClearUIAppDisplayNum(const std::string& app) const;
    /// One showing more for `app` (stopping at the 32-bit limit); saves and logs the count.
    void addClearUIAppDisplayNum(const std::string& app);

    std::string GetName() const override { return "CrossPromotionData"; }
    void WriteMembers(nlohmann::ordered_json& o) const override;
    /// Entries whose key is not an app identifier or whose count is not an integer >= 0 make
    /// the file refused as damaged.
    void ReadMembers(const nlohmann::ordered_json& o) override;
};

}  // namespace ostra
