#pragma once
// The analytics stand-in on desktop: it sends nothing anywhere and appends one JSON line per
// record to "analytics.jsonl" in the data folder:
//     {"operation":"track","event":"ad_cp_main_click","time":"2024-01-01T08:00:00.000Z","properties":{...}}
// ("operation" is "track", "user_set" or "user_set_once"; user operations carry no "event").
// Only what the game passes is written: no device identifier, account or key.

#include "game/platform/IAnalyticsSdk.h"

#include <string>

namespace ostra {

class DesktopAnalyticsSdk : public IAnalyticsSdk {
public:
    /// The file the records go to: persistent data folder + "/analytics.jsonl".
    static std::string FilePath();

    void Track(const std::string& eventName, const nlohmann::ordered_json& properties,
               const std::string& appId) override;
    void Track(const std::string& eventName, const nlohmann::ordered_json& properties, DateTime time,
               const std::string& appId) override;
    void UserSet(const nlohmann::ordered_json& properties, const std::string& appId) override;
    void UserSetOnce(const nlohmann::ordered_json& properties, const std::string& appId) override;

private:
    void Append(const char* operation, const std::string* eventName, DateTime time,
                const nlohmann::ordered_json& properties);
};

}  // namespace ostra
