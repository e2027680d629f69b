/*
 * Turns answer text into checked records. ParseAnswer limits nesting and parses, ResultOf picks
 * out the payload, and ReadBasicInfo or ReadAdInfos walks it, handing each array element to a
 * reader for one record. A bad element is logged and skipped, whereas a payload of the wrong
 * overall shape throws. The identifier and file name checks work on plain strings and keep no
 * state.
 */
#include "game/services/CrossPromotionInfo.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>

namespace ostra {

namespace {

// Compares ASCII ranges directly, so the result does not depend on the locale and bytes of
// multi-byte characters are refused.
bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool AllOf(const std::string& s, bool (*ok)(char)) { return std::all_of(s.begin(), s.end(), ok); }

// The deepest nesting of arrays and objects in `text`, outside strings; stops counting past
// `limit` (the answer is refused then anyway).
bool DepthWithin(const std::string& text, int limit) {
    // Only the nesting count matters here; mismatched brackets are left to the parser. With a
    // limit of 16, the 17th bracket open at once ends the scan.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the character after a backslash, so an escaped quote does not end the string
            // and brackets behind it are not counted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > limit) return false;
        } else if (c == ']' || c == '}')
            --depth;
    }
    return true;
}

// A text member: absent or null reads as "", any other type fails.
bool TextMember(const nlohmann::json& j, const char* name, std::string& out) {
    // Absent and null both succeed with empty text, so a caller that needs a value must refuse the
    // empty string itself, as IsAppId does.
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) {
        out.clear();
        return true;
    }
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

void Drop(const char* kind, const std::string& why) {
    engine::Log::Warning(std::string("CrossPromotion drops a bad ") + kind + " record: " + why);
}

// The field must already hold its default, because absent, null and unsuitable values leave it
// alone; only the last of these logs a warning.
void ReadLimit(const nlohmann::json& j, const char* name, int32_t& field) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) return;
    if (it->is_number_integer()) {
        // Signed and unsigned JSON integers both go through int64 range checks.
        bool fits = it->is_number_unsigned()
                        ? it->get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)
                        : it->get<int64_t>() >= INT32_MIN && it->get<int64_t>() <= INT32_MAX;
        // For example, 8 is stored, while 3000000000 exceeds INT32_MAX and 8.0 is not a JSON
        // integer, so both keep the default.
        if (fits) {
            field = static_cast<int32_t>(it->get<int64_t>());
            return;
        }
    }
    engine::Log::Warning(std::string("CrossPromotion basic info: ") + name +
                         " is not a 32-bit integer; kept " + std::to_string(field));
}

}  // namespace

PlacementType AdInfo::placementType() const {
    // Any text other than "ClearBlocks" maps to MainBlock, so this relies on ReadAdInfo having
    // refused unknown placements.
    return placement == "ClearBlocks" ? PlacementType::ClearBlocks : PlacementType::MainBlock;
}

bool CrossPromotionInfo::IsPlainFileName(const std::string& name) {
    if (name.empty() || name.size() > kMaxAdNameLength || name == ".") return false;
    // The allowed characters include the dot, so ".." needs its own test; it is refused anywhere
    // in the name, as in "a..b".
    if (name.find("..") != std::string::npos) return false;
    return AllOf(name, [](char c) { return IsAlnum(c) || c == '.' || c == '_' || c == '-'; });
}

bool CrossPromotionInfo::StaysInside(const std::string& folder, const std::string& name) {
    if (folder.empty() || name.empty()) return false;
    namespace fs = std::filesystem;
    // Trailing slashes go first: a normalised path ending in a slash has an empty last component
    // and would not equal the parent_path compared below.
    std::string f = folder;
    while (f.size() > 1 && f.back() == '/') f.pop_back();
    fs::path base = fs::path(f).lexically_normal();
    fs::path joined = (base / name).lexically_normal();
    // The comparison is purely on path text, so the entry need not exist. With folder "/d/ads",
    // the name "../x" joins to "/d/x", whose parent "/d" differs from the base; "a/b" fails too,
    // as its parent is "/d/ads/a".
    return joined.parent_path() == base && joined.filename().string() == name;
}

bool CrossPromotionInfo::IsAppId(const std::string& id) {
    if (id.empty() || id.size() > 128 || id.find("..") != std::string::npos) return false;
    return AllOf(id, [](char c) { return IsAlnum(c) || c == '.' || c == '_' || c == '-'; });
}

bool CrossPromotionInfo::IsAppleId(const std::string& id) {
    return id.empty() || (id.size() <= 12 && AllOf(id, [](char c) { return c >= '0' && c <= '9'; }));
}

bool CrossPromotionInfo::IsPackageName(const std::string& id) {
    if (id.empty()) return true;
    if (id.size() > 150) return false;
    // Segments of a letter then letters, digits or "_", at least two of them.
    int segments = 0;
    size_t start = 0;
    // Allowing start to equal the size makes a trailing dot yield one last empty segment, which is
    // refused: "com." gives "com" and then "". "com.game" passes with two segments, and "game"
    // fails with one.
    while (start <= id.size()) {
        size_t dot = id.find('.', start);
        std::string seg = id.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (seg.empty() || !((seg[0] >= 'a' && seg[0] <= 'z') || (seg[0] >= 'A' && seg[0] <= 'Z')))
            return false;
        if (!AllOf(seg, [](char c) { return IsAlnum(c) || c == '_'; })) return false;
        ++segments;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return segments >= 2;
}

bool CrossPromotionInfo::IsAmazonId(const std::string& id) {
    // The ten-character form is tried first, since such a code has no dot and would fail as a
    // package name; an empty id passes through IsPackageName.
    if (id.size() == 10 && AllOf(id, [](char c) { return IsAlnum(c); })) return true;
    return IsPackageName(id);
}

std::optional<nlohmann::json> CrossPromotionInfo::ParseAnswer(const std::string& text) {
    // Depth is checked on the raw text, so an answer nested too deeply is refused before a JSON
    // tree is built.
    if (!DepthWithin(text, kMaxJsonDepth)) return std::nullopt;
    nlohmann::json j;
    engine::JsonText::Error error;
    if (!engine::JsonText::Parse(text, j, error)) return std::nullopt;
    return j;
}

const nlohmann::json& CrossPromotionInfo::ResultOf(const nlohmann::json& answer) {
    if (!answer.is_object()) throw std::runtime_error("the answer is not a JSON object");
    auto it = answer.find("result");
    if (it == answer.end()) throw std::runtime_error("the answer has no result");
    // The returned reference points into the answer, so the caller must keep that object alive
    // while using it.
    return *it;
}

std::optional<AppInfo> CrossPromotionInfo::ReadAppInfo(const nlohmann::json& j) {
    // The comma operator logs the reason and then yields nullopt, which keeps each refusal to one
    // statement.
    if (!j.is_object()) return Drop("AppInfo", "not an object"), std::nullopt;
    AppInfo a;
    if (!TextMember(j, "app", a.app) || !TextMember(j, "apple", a.apple) ||
        !TextMember(j, "googlePlay", a.googlePlay) || !TextMember(j, "amazon", a.amazon))
        return Drop("AppInfo", "a member is not text"), std::nullopt;
    // The app identifier is checked before the store ids, so the next warning can safely quote it.
    // Unlike them, it may not be empty.
    if (!IsAppId(a.app)) return Drop("AppInfo", "bad app identifier"), std::nullopt;
    if (!IsAppleId(a.apple) || !IsPackageName(a.googlePlay) || !IsAmazonId(a.amazon))
        return Drop("AppInfo", "bad store id for " + a.app), std::nullopt;
    return a;
}

std::optional<AdInfo> CrossPromotionInfo::ReadAdInfo(const nlohmann::json& j) {
    if (!j.is_object()) return Drop("AdInfo", "not an object"), std::nullopt;
    AdInfo a;
    if (!TextMember(j, "toApp", a.toApp) || !TextMember(j, "placement", a.placement) ||
        !TextMember(j, "adName", a.adName))
        return Drop("AdInfo", "a member is not text"), std::nullopt;
    if (!IsAppId(a.toApp)) return Drop("AdInfo", "bad app identifier"), std::nullopt;
    // Only these two exact spellings are accepted, which is what lets placementType fall back
    // without an error.
    if (a.placement != "MainBlock" && a.placement != "ClearBlocks")
        return Drop("AdInfo", "unknown placement for " + a.toApp), std::nullopt;
    if (!IsPlainFileName(a.adName)) return Drop("AdInfo", "bad bundle name for " + a.toApp), std::nullopt;
    auto e = j.find("eCPM");
    if (e == j.end() || !e->is_number()) return Drop("AdInfo", "eCPM is not a number"), std::nullopt;
    double v = e->get<double>();
    // The finite test also catches NaN, which would slip past the comparison with zero because
    // that is false for NaN.
    if (!std::isfinite(v) || v < 0.0) return Drop("AdInfo", "eCPM is not a finite number >= 0"), std::nullopt;
    // Clamping happens in double, before narrowing to float. At the cap the largest weight is
    // 20000 x 1000 x 100 = 2000000000, just under the 32-bit limit of 2147483647.
    a.eCPM = static_cast<float>(std::min(v, static_cast<double>(kMaxECPM)));
    return a;
}

BasicInfo CrossPromotionInfo::ReadBasicInfo(const nlohmann::json& j) {
    if (!j.is_object()) throw std::runtime_error("the basic info is not an object");
    BasicInfo b;
    ReadLimit(j, "clearUIBlockNum", b.clearUIBlockNum);
    ReadLimit(j, "mainUIMaxSameAppNum", b.mainUIMaxSameAppNum);
    ReadLimit(j, "clearUIMaxCPDisplayNum", b.clearUIMaxCPDisplayNum);
    ReadLimit(j, "clearUIMaxAppDisplayNum", b.clearUIMaxAppDisplayNum);
    auto apps = j.find("appInfos");
    // A missing or null list simply leaves no apps, but any other type that is not an array
    // rejects the whole basic info.
    if (apps != j.end() && !apps->is_null()) {
        if (!apps->is_array()) throw std::runtime_error("appInfos is not an array");
        if (apps->size() > kMaxRecords)
            engine::Log::Warning("CrossPromotion basic info: only the first 100 app records are taken");
        size_t n = 0;
        for (const auto& a : *apps) {
            // Counts records examined, not kept: dropped ones use up the allowance too, and the
            // loop stops on reaching the 101st.
            if (n++ == kMaxRecords) break;
            if (auto info = ReadAppInfo(a)) b.appInfos.push_back(std::move(*info));
        }
    }
    return b;
}

std::vector<AdInfo> CrossPromotionInfo::ReadAdInfos(const nlohmann::json& j) {
    if (!j.is_array()) throw std::runtime_error("the promotion list is not an array");
    if (j.size() > kMaxRecords)
        engine::Log::Warning("CrossPromotion: only the first 100 promotions are taken");
    std::vector<AdInfo> out;
    size_t n = 0;
    for (const auto& a : j) {
        // The same allowance applies here, so 100 bad promotions followed by a good one give an
        // empty list.
        if (n++ == kMaxRecords) break;
        if (auto info = ReadAdInfo(a)) out.push_back(std::move(*info));
    }
    return out;
}

}  // namespace ostra
