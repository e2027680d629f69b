#include "engine/core/Config.h"

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>

namespace engine::Config {
namespace {
struct Store {
    std::map<std::string, std::string> files;
    std::map<std::string, std::string> overrides;
};
Store& S() {
    static Store s;
    return s;
}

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

std::string EnvName(const std::string& key) {
    std::string n = "OSTRA_";
    for (char c : key) n += (c == '.' || c == '-') ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return n;
}

std::optional<std::string> Lookup(const std::string& key) {
    auto& s = S();
    if (auto it = s.overrides.find(key); it != s.overrides.end()) return it->second;
    if (const char* env = std::getenv(EnvName(key).c_str())) return std::string(env);
    if (auto it = s.files.find(key); it != s.files.end()) return it->second;
    return std::nullopt;
}
}  // namespace

void LoadFolder(const std::string& folder) {
    std::map<std::string, std::string> values;
    for (const auto& name : FileSystem::ListDirectory(folder)) {
        if (name.size() < 5 || name.substr(name.size() - 5) != ".json") continue;
        std::string path = FileSystem::Combine(folder, name);
        std::string text;
        if (!FileSystem::ReadAllText(path, text)) {
            Log::Error("Config: cannot read " + path);
            continue;
        }
        auto j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            Log::Error("Config: " + path + " is not a JSON object; its settings are ignored");
            continue;
        }
        Flatten(j, "", values);
    }
    S().files = std::move(values);
}

void Set(const std::string& key, const std::string& value) { S().overrides[key] = value; }

bool SetFromArgument(const std::string& kv) {
    auto eq = kv.find('=');
    if (eq == std::string::npos || eq == 0) return false;
    Set(kv.substr(0, eq), kv.substr(eq + 1));
    return true;
}

void Clear() {
    S().files.clear();
    S().overrides.clear();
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
    long n = std::strtol(v->c_str(), &end, 10);
    return (end && *end == '\0' && !v->empty()) ? static_cast<int>(n) : fallback;
}

float GetFloat(const std::string& key, float fallback) {
    auto v = Lookup(key);
    if (!v) return fallback;
    char* end = nullptr;
    float f = std::strtof(v->c_str(), &end);
    return (end && *end == '\0' && !v->empty()) ? f : fallback;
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

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (auto& [k, v] : S().files) keys.push_back(k);
    for (auto& [k, v] : S().overrides)
        if (!S().files.count(k)) keys.push_back(k);
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace engine::Config
