#include "game/framework/Util.h"

#include "engine/core/Config.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/net/Http.h"
#include "engine/platform/Device.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace ostra {
namespace {

constexpr std::string_view kRandomChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr const char* kCountryUrlKey = "services.countryLookup.url";
constexpr const char* kCountryTimeoutKey = "services.countryLookup.timeoutSeconds";

void ReadField(const nlohmann::json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    out = it->is_string() ? it->get<std::string>() : it->dump();
}

}  // namespace

IapProvider Util::EditorIapProvider = IapProvider::Apple;

Country Country::FromJson(const nlohmann::json& j) {
    Country c;
    if (!j.is_object()) return c;
    ReadField(j, "businessName", c.businessName);
    ReadField(j, "businessWebsite", c.businessWebsite);
    ReadField(j, "city", c.city);
    ReadField(j, "continent", c.continent);
    ReadField(j, "country", c.country);
    ReadField(j, "countryCode", c.countryCode);
    ReadField(j, "ipName", c.ipName);
    ReadField(j, "ipType", c.ipType);
    ReadField(j, "isp", c.isp);
    ReadField(j, "lat", c.lat);
    ReadField(j, "lon", c.lon);
    ReadField(j, "org", c.org);
    ReadField(j, "query", c.query);
    ReadField(j, "region", c.region);
    ReadField(j, "status", c.status);
    return c;
}

IapProvider Util::GetIapProvider() {
#if defined(__ANDROID__)
    std::string store = engine::Config::GetString("iap.store");
    if (store == "GooglePlay") return IapProvider::GP;
    if (store == "Amazon") return IapProvider::Amazon;
    return IapProvider::Apple;
#else
    // Desktop players (this build) are neither an Android store build nor an editor.
    return IapProvider::Apple;
#endif
}

bool Util::IsDebug() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

bool Util::IsInternetReachable() { return engine::Device::IsInternetReachable(); }

std::string Util::ToJsonStr(const nlohmann::ordered_json& o) { return o.dump(); }

void Util::PrintJsonStr(const nlohmann::ordered_json& o, std::string_view desc) {
    engine::Log::Info(std::string(desc) + o.dump(2));
}

void Util::PrintJsonStrTight(const nlohmann::ordered_json& o, std::string_view desc) {
    engine::Log::Info(std::string(desc) + o.dump());
}

void Util::LogConvertError(const char* what) { engine::Log::Error(std::string("ConvertObj: ") + what); }

nlohmann::ordered_json Util::FilterOutNullValue(const nlohmann::ordered_json& props) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    if (!props.is_object()) return out;
    for (auto it = props.begin(); it != props.end(); ++it) {
        const auto& v = it.value();
        if (v.is_null()) continue;
        if (v.is_string() && v.get_ref<const std::string&>() == kMinDateTime) continue;
        out[it.key()] = v;
    }
    return out;
}

engine::Task<std::optional<std::string>> Util::GetCountryCode() {
    engine::HttpRequest request;
    request.url = engine::Config::GetString(kCountryUrlKey);
    request.timeoutSeconds = engine::Config::GetFloat(kCountryTimeoutKey, 3.0f);
    request.headers = {{"Accept", "application/json"}};
    engine::HttpResponse r = co_await engine::Http::Current().SendAsync(std::move(request));
    if (!r.Succeeded()) {
        engine::Log::Error("GetCountryCode Network Error: " + r.error);
        co_return std::nullopt;
    }
    nlohmann::json body;
    engine::JsonText::Error error;
    if (!engine::JsonText::Parse(r.body, body, error) || !body.is_object()) {
        // An answer we cannot read is as useless as none; say so rather than answer "".
        engine::Log::Error("GetCountryCode Network Error: the answer is not a JSON object");
        co_return std::nullopt;
    }
    // A missing code is no code, not an empty one.
    auto code = body.find("countryCode");
    if (code == body.end() || code->is_null()) co_return std::nullopt;
    co_return Country::FromJson(body).countryCode;
}

std::string Util::GenRandomStr(int minCharAmount, int maxCharAmount) {
    int length = engine::Random::Range(minCharAmount, maxCharAmount);
    std::string out;
    out.reserve(static_cast<size_t>(std::max(length, 0)));
    for (int i = 0; i < length; ++i)
        out.push_back(kRandomChars[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(kRandomChars.size())))]);
    return out;
}

std::string Util::GenUniqueId() {
    std::string s = GenRandomStr(24, 24);
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Util::GetUniqueId() {
    std::string id = engine::Device::UniqueIdentifier();
    if (id == engine::Device::kUnsupportedIdentifier) return GenUniqueId();
    return id;
}

std::string Util::GenUUID() {
    std::string r = GenRandomStr(24, 24);
    std::string d = engine::Device::UniqueIdentifier();
    for (size_t i = 0; i < r.size(); ++i) {
        bool takeDevice = engine::Random::Range(0, 2) == 0;
        if (takeDevice && i < d.size() && d[i] != '-') r[i] = d[i];
    }
    return r;
}

}  // namespace ostra
