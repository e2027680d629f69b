#pragma once
// The thin layer over the analytics SDK: property maps are cleaned (null values and the smallest
// date-time dropped), logged and forwarded to the SDK's default instance. Properties are a JSON
// object; date-times travel in it as ISO text (DateTime::ToIsoString).

#include "game/base/DateTime.h"
#include "game/framework/TAData.h"

#include "engine/async/Task.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace ostra {

class TAHelp {
public:
    /// Records `eventName` with the cleaned `properties`.
    static void Track(const std::string& eventName, const nlohmann::ordered_json& properties);
    /// The same with an explicit event time.
    static void Track(const std::string& eventName, const nlohmann::ordered_json& properties, DateTime date);
    /// Sets user properties.
    static void UserSet(const nlohmann::ordered_json& properties);
    /// Sets the user properties that have no value yet.
    static void UserSetOnce(const nlohmann::ordered_json& properties);
    /// Every name is accepted.
    static bool IsValidEvent(const std::string& eventName);
    /// Looks the country up and stores it, unless a code is stored already. Fire and forget.
    static void FetchCountryCode();
    /// The same as a task, for callers (tests) that want to know when it is done.
    static engine::Task<> FetchCountryCodeAsync();
    /// The analytics record, read from its file on first use and kept.
    static TAData& Data();
    /// Forgets the record so that the next Data() reads the file again (tests, a new data folder).
    static void ResetData();
};

}  // namespace ostra
