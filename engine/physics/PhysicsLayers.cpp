/*
 * Turns flat text settings into 32 layer names and a bit matrix of ignored layer pairs, then
 * answers look-ups on both. Loading goes over one sorted map twice: names first, because the
 * ignore entries refer to layers by name. The matrix holds one 32-bit word per layer, and
 * SetIgnore writes both halves of a pair, so either layer's word can be asked alone. Names and
 * matrix are tied by number only: renaming a layer later leaves its ignored pairs as they were.
 */
#include "engine/physics/PhysicsLayers.h"

#include "engine/core/Config.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <map>
#include <vector>

namespace engine {
namespace {
constexpr std::string_view kLayersPrefix = "physics.layers.";
constexpr std::string_view kIgnorePrefix = "physics.ignoreLayerCollisions.";

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The result is a view into the caller's text, so it must not outlive that text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The physics settings as flat "key" -> "value" pairs, from the settings service when it holds
// any, otherwise straight from the file (tests and tools that never load the settings folder).
std::map<std::string, std::string> ReadSettings() {
    std::map<std::string, std::string> out;
    for (const std::string& key : Config::Keys())
        if (StartsWith(key, kLayersPrefix) || StartsWith(key, kIgnorePrefix))
            out[key] = Config::GetString(key);
    // One matching key in the service is enough to leave the file unread; the two sources are
    // never mixed.
    if (!out.empty()) return out;

    std::string file = FileSystem::Combine(Application::assetsPath(), "Config/physics.json");
    if (!FileSystem::Exists(file)) return out;
    std::string text;
    if (!FileSystem::ReadAllText(file, text)) {
        Log::Error("Physics layers: cannot read " + file);
        return out;
    }
    nlohmann::json j;
    JsonText::Error error;
    if (!JsonText::Parse(text, j, error) || !j.is_object()) {
        Log::Error("Physics layers: " + file + " is not a JSON object; no layers are named");
        return out;
    }
    auto physics = j.find("physics");
    if (physics == j.end() || !physics->is_object()) return out;
    auto collect = [&](const char* member, std::string_view prefix) {
        auto m = physics->find(member);
        if (m == physics->end() || !m->is_object()) return;
        // Rebuilds the flat keys the service would give: {"layers": {"8": "Enemy"}} becomes
        // "physics.layers.8" = "Enemy". A value that is no string is kept as its JSON text, so 5
        // becomes "5".
        for (auto it = m->begin(); it != m->end(); ++it)
            out[std::string(prefix) + it.key()] = it->is_string() ? it->get<std::string>() : it->dump();
    };
    collect("layers", kLayersPrefix);
    collect("ignoreLayerCollisions", kIgnorePrefix);
    return out;
}
}  // namespace

PhysicsLayers::PhysicsLayers() { names_[0] = "Default"; }

void PhysicsLayers::LoadFromSettings() {
    // A reload starts from nothing, so names and pairs set by code since the last load are dropped
    // too.
    names_ = {};
    ignore_ = {};
    names_[0] = "Default";
    auto settings = ReadSettings();

    for (const auto& [key, value] : settings) {
        if (!StartsWith(key, kLayersPrefix)) continue;
        std::string_view number = std::string_view(key).substr(kLayersPrefix.size());
        int layer = -1;
        auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), layer);
        // The number must fill the whole rest of the key: "3x" stops early, an empty rest gives an
        // error, and "-1" or "32" parses but fails IsValid.
        if (ec != std::errc() || end != number.data() + number.size() || !IsValid(layer)) {
            Log::Warning("Physics layers: \"" + key + "\" does not name a layer from 0 to 31; skipped");
            continue;
        }
        std::string name(Trim(value));
        int other = NameToLayer(name);
        // The map is sorted as text, so of two layers claiming one name "10" comes before "2" and
        // keeps it. Repeating "Default" for layer 0 passes, since other equals layer.
        if (!name.empty() && other >= 0 && other != layer) {
            Log::Warning("Physics layers: the name \"" + name + "\" is already layer " +
                         std::to_string(other) + "; layer " + std::to_string(layer) + " stays unnamed");
            continue;
        }
        names_[layer] = std::move(name);
    }

    for (const auto& [key, value] : settings) {
        if (!StartsWith(key, kIgnorePrefix)) continue;
        std::string_view first = std::string_view(key).substr(kIgnorePrefix.size());
        int a = NameToLayer(first);
        if (a < 0) {
            Log::Warning("Physics layers: \"" + key + "\" names no layer; skipped");
            continue;
        }
        std::string_view rest = value;
        while (!rest.empty()) {
            size_t comma = rest.find(',');
            std::string_view item = Trim(rest.substr(0, comma));
            // For "Enemy, Wall," this yields "Enemy", then "Wall", and the empty rest after the
            // last comma ends the loop.
            rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
            if (item.empty()) continue;
            int b = NameToLayer(item);
            if (b < 0) {
                Log::Warning("Physics layers: \"" + key + "\" lists \"" + std::string(item) +
                             "\", which names no layer");
                continue;
            }
            // A layer may list its own name; a and b are then equal and the layer ignores itself.
            SetIgnore(a, b, true);
        }
    }
}

int PhysicsLayers::NameToLayer(std::string_view name) const {
    // Unnamed layers hold empty strings, so without this check an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

const std::string& PhysicsLayers::LayerToName(int layer) const {
    // The function returns a reference, so an invalid layer needs a string that outlives the call.
    static const std::string empty;
    return IsValid(layer) ? names_[layer] : empty;
}

bool PhysicsLayers::SetLayerName(int layer, std::string name) {
    if (!IsValid(layer)) return false;
    names_[layer] = std::move(name);
    return true;
}

bool PhysicsLayers::SetIgnore(int a, int b, bool ignore) {
    if (!IsValid(a) || !IsValid(b)) return false;
    if (ignore) {
        // For a = 2 and b = 5 this sets bit 5 (0x20) in word 2 and bit 2 (0x4) in word 5. The
        // unsigned 1 keeps the shift defined for layer 31.
        ignore_[a] |= 1u << b;
        ignore_[b] |= 1u << a;
    } else {
        ignore_[a] &= ~(1u << b);
        ignore_[b] &= ~(1u << a);
    }
    return true;
}

bool PhysicsLayers::Ignores(int a, int b) const {
    // An invalid layer counts as not ignored, and the check keeps the shift below 32.
    if (!IsValid(a) || !IsValid(b)) return false;
    return (ignore_[a] >> b) & 1u;
}

uint32_t PhysicsLayers::IgnoredBy(int layer) const { return IsValid(layer) ? ignore_[layer] : 0u; }

}  // namespace engine
