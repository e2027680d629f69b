#pragma once
// The records the promotion service sends (JSON keys equal the field names), and their checks:
// every server-supplied field is validated on receipt, and a record that fails is dropped with
// a warning, so nothing later (paths, store links, weights) sees an unchecked value.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ostra {

enum class PlacementType { MainBlock = 0, ClearBlocks = 1 };

struct AppInfo {
    std::string app;
    std::string apple;
    std::string googlePlay;
    std::string amazon;
};

struct BasicInfo {
    std::vector<AppInfo> appInfos;
    int32_t clearUIBlockNum = 0;
    int32_t mainUIMaxSameAppNum = 0;
    int32_t clearUIMaxCPDisplayNum = -1;
    int32_t clearUIMaxAppDisplayNum = -1;
};

struct AdInfo {
    std::string toApp;
    std::string placement;
    std::string adName;
    float eCPM = 0.0f;

    /// `placement` by exact name; a record that got past the checks always has one.
    PlacementType placementType() const;
};

class CrossPromotionInfo {
public:
    /// At most this many records are taken from one answer; the rest are dropped.
    static constexpr size_t kMaxRecords = 100;
    /// Longest bundle file name.
    static constexpr size_t kMaxAdNameLength = 64;
    /// eCPM is clamped here, so that eCPM x 1000 x 100 stays a 32-bit weight.
    static constexpr float kMaxECPM = 20000.0f;
    /// Answers nested deeper than this are refused before they are parsed.
    static constexpr int kMaxJsonDepth = 16;

    /// Letters, digits, ".", "_" and "-", 1 to 64 of them, not "." and without "..".
    static bool IsPlainFileName(const std::string& name);
    /// True when `folder` + "/" + `name` names an entry directly inside `folder`.
    static bool StaysInside(const std::string& folder, const std::string& name);
    /// An app identifier: a bundle-id-like name of letters, digits, ".", "_", "-" (1 to 128).
    static bool IsAppId(const std::string& id);
    /// Store ids, empty allowed: Apple a number of up to 12 digits; Google Play a package name;
    /// Amazon a package name or an ASIN-like code of 10 letters and digits.
    static bool IsAppleId(const std::string& id);
    static bool IsPackageName(const std::string& id);
    static bool IsAmazonId(const std::string& id);

    /// The answer text parsed as JSON, if it is JSON of modest depth; nullopt otherwise.
    static std::optional<nlohmann::json> ParseAnswer(const std::string& text);
    /// The "result" member of an answer object; throws std::runtime_error when there is none.
    static const nlohmann::json& ResultOf(const nlohmann::json& answer);

    /// Reads one record; nullopt (after a warning naming the fault) when it fails a check.
    static std::optional<AppInfo> ReadAppInfo(const nlohmann::json& j);
    static std::optional<AdInfo> ReadAdInfo(const nlohmann::json& j);
    /// The basic info from its JSON object; bad app records are dropped, a limit that is not a
    /// 32-bit integer keeps its default (with a warning). Throws std::runtime_error when `j`
    /// is not an object.
    static BasicInfo ReadBasicInfo(const nlohmann::json& j);
    /// The promotion list from its JSON array; throws std::runtime_error when it is none.
    static std::vector<AdInfo> ReadAdInfos(const nlohmann::json& j);
};

}  // namespace ostra
