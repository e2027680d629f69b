#include "game/framework/TAHelp.h"

#include "game/framework/Util.h"
#include "game/persist/StorageHelp.h"
#include "game/platform/IAnalyticsSdk.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>

namespace ostra {
namespace {

// The default instance of the SDK.
const std::string kDefaultAppId;

std::unique_ptr<TAData>& Record() {
    static std::unique_ptr<TAData> record;
    return record;
}

}  // namespace

void TAHelp::Track(const std::string& eventName, const nlohmann::ordered_json& properties) {
    nlohmann::ordered_json cleaned = Util::FilterOutNullValue(properties);
    Util::PrintJsonStr(cleaned, "TAHelp Track " + eventName + " :");
    IAnalyticsSdk::Current().Track(eventName, cleaned, kDefaultAppId);
}

void TAHelp::Track(const std::string& eventName, const nlohmann::ordered_json& properties, DateTime date) {
    nlohmann::ordered_json cleaned = Util::FilterOutNullValue(properties);
    Util::PrintJsonStr(cleaned, "TAHelp Track " + eventName + " :");
    IAnalyticsSdk::Current().Track(eventName, cleaned, date, kDefaultAppId);
}

void TAHelp::UserSet(const nlohmann::ordered_json& properties) {
    nlohmann::ordered_json cleaned = Util::FilterOutNullValue(properties);
    Util::PrintJsonStr(cleaned, "TAHelp UserSet: ");
    IAnalyticsSdk::Current().UserSet(cleaned, kDefaultAppId);
}

void TAHelp::UserSetOnce(const nlohmann::ordered_json& properties) {
    nlohmann::ordered_json cleaned = Util::FilterOutNullValue(properties);
    Util::PrintJsonStr(cleaned, "TAHelp UserSetOnce: ");
    IAnalyticsSdk::Current().UserSetOnce(cleaned, kDefaultAppId);
}

bool TAHelp::IsValidEvent(const std::string&) { return true; }

TAData& TAHelp::Data() {
    auto& record = Record();
    if (!record) {
        record = std::make_unique<TAData>();
        StorageHelp::Load(*record);
    }
    return *record;
}

void TAHelp::ResetData() { Record().reset(); }

void TAHelp::FetchCountryCode() { FetchCountryCodeAsync(); }

engine::Task<> TAHelp::FetchCountryCodeAsync() {
    if (!Data().CountryCode.empty()) co_return;
    std::optional<std::string> code = co_await Util::GetCountryCode();
    // A failed lookup stores an empty code, so the next call asks again.
    Data().CountryCode = code.value_or("");
    Data().Save();
}

}  // namespace ostra
