#pragma once
// Framework tools for its own services: which store the build sells through, JSON logging and
// conversion, the country lookup and random identifiers.

#include "engine/async/Task.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace ostra {

/// The store a build sells through.
enum class IapProvider { Apple = 0, GP = 1, Amazon = 2 };

/// The country lookup's answer; only countryCode is used.
struct Country {
    std::string businessName;
    std::string businessWebsite;
    std::string city;
    std::string continent;
    std::string country;
    std::string countryCode;
    std::string ipName;
    std::string ipType;
    std::string isp;
    std::string lat;
    std::string lon;
    std::string org;
    std::string query;
    std::string region;
    std::string status;

    /// Reads the members whose keys match field names; others are ignored. Values that are
    /// not strings are taken in their JSON text form (a number stays readable as "48.1").
    static Country FromJson(const nlohmann::json& j);
};

class Util {
public:
    /// The store answered on a desktop editor; never changed by the game itself.
    static IapProvider EditorIapProvider;

    /// The store of this build: on Android the one the build's purchasing configuration targets
    /// (setting "iap.store": "GooglePlay" or "Amazon"), elsewhere Apple.
    static IapProvider GetIapProvider();
    /// True in a development build.
    static bool IsDebug();
    /// True unless the platform reports that no network is reachable.
    static bool IsInternetReachable();

    /// `o` as compact JSON.
    static std::string ToJsonStr(const nlohmann::ordered_json& o);
    /// Logs `desc` followed by `o` as indented JSON.
    static void PrintJsonStr(const nlohmann::ordered_json& o, std::string_view desc = "");
    /// Logs `desc` followed by `o` as compact JSON.
    static void PrintJsonStrTight(const nlohmann::ordered_json& o, std::string_view desc = "");
    /// Reads the JSON value `o` back as a T (through T's from_json); nullopt, after an error
    /// line, when it does not fit. Include <nlohmann/json.hpp> where it is used.
    template <class T, class J>
    static std::optional<T> ConvertObj(const J& o) {
        try {
            return o.template get<T>();
        } catch (const std::exception& e) {
            LogConvertError(e.what());
            return std::nullopt;
        }
    }

    /// A date-time travels in property maps as ISO-8601 text; this is the smallest one there is,
    /// which means "not set".
    static constexpr std::string_view kMinDateTime = "0001-01-01T00:00:00";
    /// A copy of the object `props` without the members whose value is null or the smallest
    /// date-time, in the same order. Anything that is not an object gives an empty object.
    static nlohmann::ordered_json FilterOutNullValue(const nlohmann::ordered_json& props);

    /// Looks up the player's country over HTTPS (address from the setting
    /// "services.countryLookup.url", 3 s time-out) and yields the country code, or nullopt
    /// (after an error line when the lookup failed). Never throws.
    static engine::Task<std::optional<std::string>> GetCountryCode();

    /// Random text of A-Z and 0-9 whose length is drawn from [minCharAmount, maxCharAmount).
    static std::string GenRandomStr(int minCharAmount, int maxCharAmount);
    /// 24 random lower-case letters and digits.
    static std::string GenUniqueId();
    /// The device's identifier, or a fresh GenUniqueId() when the device has none.
    static std::string GetUniqueId();
    /// 24 characters, each taken at random from the device identifier or from random text.
    static std::string GenUUID();

private:
    static void LogConvertError(const char* what);
};

}  // namespace ostra
