/*
 * Holds settings as text under dotted keys and converts them when they are read. Files are parsed,
 * flattened and put into one map, overrides into another, both in a single shared Store. Has and
 * the Get functions go through Lookup, and the number and boolean readers then check that the
 * whole text fits their kind. No converted value is kept, so a changed override or environment
 * variable shows at the next read.
 */
#include "engine/core/Config.h"

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>

namespace engine::Config {
namespace {
struct Store {
    std::map<std::string, std::string> files;
    std::map<std::string, std::string> overrides;
    std::set<size_t> refused;  // hashes of the key and value of each refusal already logged
};
Store& S() {
    static Store s;
    return s;
}

// {"window": {"width": 1280}} becomes "window.width" = "1280". Strings are stored without their
// quotes, arrays are kept whole as JSON text, and an empty object leaves no key.
void Flatten(const nlohmann::json& j, const std::string& prefix, std::map<std::string, std::string>& out) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            Flatten(it.value(), prefix.empty() ? it.key() : prefix + "." + it.key(), out);
    } else if (j.is_string()) {
        out[prefix] = j.get<std::string>();
    } else {
        out[prefix] = j.dump();
    }
}

// "window.width" is read from OSTRA_WINDOW_WIDTH; keys that differ only in case, or in '.' against
// '-', share one variable.
std::string EnvName(const std::string& key) {
    std::string n = "OSTRA_";
    n.reserve(n.size() + key.size());
    for (char c : key)
        n += (c == '.' || c == '-') ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return n;
}

// Parses one settings file into dotted keys; false (logged) when it is not a JSON object.
bool ReadText(const std::string& text, const std::string& path, std::map<std::string, std::string>& values) {
    nlohmann::json j;
    JsonText::Error error;
    if (!JsonText::Parse(text, j, error)) {
        Log::Error("Config: " + path + " is not a JSON object (" + error.reason +
                   "); its settings are ignored");
        return false;
    }
    if (!j.is_object()) {
        Log::Error("Config: " + path + " is not a JSON object; its settings are ignored");
        return false;
    }
    Flatten(j, "", values);
    return true;
}

// A value that cannot be what its reader wants is said once per key and value, not at every read.
void Refuse(const std::string& key, const std::string& value, const char* wanted) {
    if (S().refused.insert(std::hash<std::string>{}(key + '\n' + value)).second)
        Log::Error("Config: setting " + key + " = \"" + value + "\" is not " + wanted +
                   "; the default is used");
}

std::optional<std::string> Lookup(const std::string& key) {
    auto& s = S();
    if (auto it = s.overrides.find(key); it != s.overrides.end()) return it->second;
    // A variable that is set but empty still counts as a value and hides the file's.
    if (const char* env = std::getenv(EnvName(key).c_str())) return std::string(env);
    if (auto it = s.files.find(key); it != s.files.end()) return it->second;
    return std::nullopt;
}
}  // namespace

void LoadFolder(const std::string& folder) {
    // Gathered apart and moved in at the end, so values from earlier loads vanish while overrides
    // stay. When two files give the same key, the one listed later wins.
    std::map<std::string, std::string> values;
    for (const auto& name : FileSystem::ListDirectory(folder)) {
        // The length test comes first: for a shorter name size() - 5 would wrap around and substr
        // would throw.
        if (name.size() < 5 || name.substr(name.size() - 5) != ".json") continue;
        std::string path = FileSystem::Combine(folder, name);
        std::string text;
        if (!FileSystem::ReadAllText(path, text)) {
            Log::Error("Config: cannot read " + path);
            continue;
        }
        ReadText(text, path, values);
    }
    S().files = std::move(values);
}

bool LoadText(const std::string& text, const std::string& file) {
    std::map<std::string, std::string> values;
    if (!ReadText(text, file, values)) return false;
    for (auto& [k, v] : values) S().files[k] = std::move(v);
    return true;
}

void Set(const std::string& key, const std::string& value) { S().overrides[key] = value; }

bool SetFromArgument(const std::string& kv) {
    // Split at the first '=', so "a=b=c" sets a to "b=c" and "a=" sets an empty value.
    auto eq = kv.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    Set(kv.substr(0, eq), kv.substr(eq + 1));
    return true;
}

void Clear() {
    S().files.clear();
    S().overrides.clear();
    S().refused.clear();
}

bool Has(const std::string& key) { return Lookup(key).has_value(); }

std::string GetString(const std::string& key, const std::string& fallback) {
    auto v = Lookup(key);
    return v ? *v : fallback;
}

int GetInt(const std::string& key, int fallback) {
    auto v = Lookup(key);
    if (!v) return fallback;
    char* end = nullptr;
    // strtol sets errno on overflow but never resets it, so an old ERANGE would be taken for this
    // call's.
    errno = 0;
    const long n = std::strtol(v->c_str(), &end, 10);
    // The number must reach the end of the text: "12px" stops at 'p' and "1280.0" at '.', and both
    // give the fallback without a log line.
    if (v->empty() || !end || *end != '\0' || end != v->c_str() + v->size()) return fallback;
    // "4294967297" must not come out as 1.
    if (errno == ERANGE || n < INT_MIN || n > INT_MAX) {
        Refuse(key, *v, "a 32-bit integer");
        return fallback;
    }
    return static_cast<int>(n);
}

float GetFloat(const std::string& key, float fallback) {
    auto v = Lookup(key);
    if (!v) return fallback;
    char* end = nullptr;
    errno = 0;
    // Parsed as a double so that "1e39", finite here but above a float's maximum, can be
    // recognised and refused below.
    const double d = std::strtod(v->c_str(), &end);
    if (v->empty() || !end || *end != '\0' || end != v->c_str() + v->size()) return fallback;
    // Infinity, NaN and numbers beyond a float's range are refused, not rounded to infinity.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        Refuse(key, *v, "a number in the range of a float");
        return fallback;
    }
    return static_cast<float>(d);
}

bool GetBool(const std::string& key, bool fallback) {
    auto v = Lookup(key);
    if (!v) return fallback;
    std::string s = *v;
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    if (s == "true" || s == "1" || s == "yes" || s == "on") return true;
    if (s == "false" || s == "0" || s == "no" || s == "off") return false;
    return fallback;
}

// Environment variables are not listed, and a key present in both maps comes once.
std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (auto& [k, v] : S().files) keys.push_back(k);
    for (auto& [k, v] : S().overrides)
        if (!S().files.count(k)) keys.push_back(k);
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace engine::Config
