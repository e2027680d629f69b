#pragma once
// The analytics SDK as the game calls it: track an event, set user properties, set them once.
// A real SDK binding replaces the desktop stand-in with SetCurrent; its configuration (app id,
// server, start-up) stays outside the game's code. An empty app id means the SDK's default
// instance.

#include "game/base/DateTime.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>

namespace ostra {

class IAnalyticsSdk {
public:
    virtual ~IAnalyticsSdk() = default;

    /// Records an event at the current time.
    virtual void Track(const std::string& eventName, const nlohmann::ordered_json& properties,
                       const std::string& appId) = 0;
    /// Records an event at `time`.
    virtual void Track(const std::string& eventName, const nlohmann::ordered_json& properties, DateTime time,
                       const std::string& appId) = 0;
    /// Sets user properties.
    virtual void UserSet(const nlohmann::ordered_json& properties, const std::string& appId) = 0;
    /// Sets only the user properties that have no value yet.
    virtual void UserSetOnce(const nlohmann::ordered_json& properties, const std::string& appId) = 0;

    /// The SDK in use: the desktop stand-in unless another was set.
    static IAnalyticsSdk& Current();
    /// Replaces the SDK in use; null goes back to the desktop stand-in.
    static void SetCurrent(std::unique_ptr<IAnalyticsSdk> sdk);
};

}  // namespace ostra
