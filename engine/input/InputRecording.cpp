/*
 * Turns recorded input events into the JSON text format and back, and hands a stored event to a
 * feed again. Enum values are written as names from the tables below and looked up in the same
 * tables on reading. Save writes what ToText builds; Load checks the file size, reads the text and
 * passes it to FromText, which checks the header, the run values and then each event through
 * ReadEvent. The first problem ends the reading with a reason in the caller's error string, and no
 * partial recording is returned.
 */
#include "engine/input/InputRecording.h"

#include "engine/core/JsonText.h"
#include "engine/input/Input.h"
#include "engine/platform/FileSystem.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <filesystem>
#include <limits>

namespace engine {
namespace {

// Names in enum order: a file names keys, so a reordered enum cannot change an old recording.
constexpr std::array<const char*, static_cast<size_t>(KeyCode::Count)> kKeys = {
    "None",      "A",          "B",           "C",
    "D",         "E",          "F",           "G",
    "H",         "I",          "J",           "K",
    "L",         "M",          "N",           "O",
    "P",         "Q",          "R",           "S",
    "T",         "U",          "V",           "W",
    "X",         "Y",          "Z",           "Alpha0",
    "Alpha1",    "Alpha2",     "Alpha3",      "Alpha4",
    "Alpha5",    "Alpha6",     "Alpha7",      "Alpha8",
    "Alpha9",    "Space",      "Return",      "Escape",
    "Backspace", "Tab",        "Delete",      "BackQuote",
    "LeftArrow", "RightArrow", "UpArrow",     "DownArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl",
    "LeftAlt",   "RightAlt",   "F1",          "F2",
    "F3",        "F4",         "F5",          "F6",
    "F7",        "F8",         "F9",          "F10",
    "F11",       "F12",        "Mouse0",      "Mouse1",
    "Mouse2"};
// Indexed by enum value when writing and searched when reading, so the order must match
// GamepadAxis exactly; a swapped pair would still compile and mislabel events.
constexpr std::array<const char*, static_cast<size_t>(GamepadAxis::Count)> kAxes = {
    "LeftX", "LeftY", "RightX", "RightY", "TriggerLeft", "TriggerRight"};
constexpr std::array<const char*, static_cast<size_t>(GamepadButton::Count)> kButtons = {
    "A",         "B",          "X",      "Y",        "Back",     "Start",    "LeftShoulder", "RightShoulder",
    "LeftStick", "RightStick", "DPadUp", "DPadDown", "DPadLeft", "DPadRight"};

// A name missing at the end (an enumeration grew) would be a null entry.
static_assert(kKeys.back() != nullptr && kAxes.back() != nullptr && kButtons.back() != nullptr,
              "every key, axis and button needs its name");

// Exact, case-sensitive linear search giving the enum value, or -1. No table holds an empty name,
// so an empty string gives -1 as well.
template <size_t N>
int IndexOf(const std::array<const char*, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<int>(i);
    return -1;
}

using Kind = RecordedInput::Kind;

// Meant for the three pointer kinds only; whatever is not down or move comes out as "up".
const char* PointerKindName(Kind k) {
    return k == Kind::PointerDown ? "down" : k == Kind::PointerMove ? "move" : "up";
}

// A float field of an event, or an error when it is no finite number a float can hold.
bool ReadFloat(const nlohmann::json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // Compared as double before the cast: 1e39 is a finite double but beyond a float's range, so
    // it is refused here rather than converted.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

// One event from its array; the reason in `why` when it is not one.
bool ReadEvent(const nlohmann::json& e, RecordedInput& out, std::string& why) {
    // The size test comes before the element reads, and at least three elements means that e[2]
    // exists for every kind below.
    if (!e.is_array() || e.size() < 3 || !e[0].is_number_integer() || !e[1].is_string()) {
        why = "an event is not [frame, kind, ...]";
        return false;
    }
    const int64_t frame = e[0].get<int64_t>();
    // Read as 64 bits so that a value such as 3000000000 is seen as too large instead of being cut
    // down to an int.
    if (frame < 0 || frame > std::numeric_limits<int>::max()) {
        why = "a frame out of range";
        return false;
    }
    out.frame = static_cast<int>(frame);
    const std::string kind = e[1].get<std::string>();
    // A non-string element becomes an empty name, which the table lookups and the pointer
    // comparison then reject, so no separate type check is needed.
    auto name = [&](size_t i) -> std::string {
        return e[i].is_string() ? e[i].get<std::string>() : std::string();
    };
    if (kind == "down" || kind == "up") {
        out.kind = kind == "down" ? Kind::KeyDown : Kind::KeyUp;
        out.code = IndexOf(kKeys, name(2));
        // Covers both -1 for an unknown name and 0 for "None", which is in the table but is no key
        // that can be pressed.
        if (e.size() != 3 || out.code <= 0) {
            why = "a key event names no known key";
            return false;
        }
        return true;
    }
    if (kind == "pointer") {
        const std::string k = name(2);
        // Provisional: any other word lands on PointerUp here, and the check of k just below
        // refuses it.
        out.kind = k == "down" ? Kind::PointerDown : k == "move" ? Kind::PointerMove : Kind::PointerUp;
        // The order matters: the size is settled first, so elements 3 to 5 are read only when they
        // exist, and the id is known to be an integer before its range is tested.
        if (e.size() != 6 || (k != "down" && k != "move" && k != "up") || !e[3].is_number_integer() ||
            e[3].get<int64_t>() < -1 || e[3].get<int64_t>() > 63 || !ReadFloat(e[4], out.position.x) ||
            !ReadFloat(e[5], out.position.y)) {
            why = "a pointer event is not [frame, \"pointer\", down|move|up, id -1..63, x, y]";
            return false;
        }
        out.code = static_cast<int>(e[3].get<int64_t>());
        return true;
    }
    if (kind == "text") {
        if (e.size() != 3 || !e[2].is_string()) {
            why = "a text event holds no text";
            return false;
        }
        out.kind = Kind::Text;
        out.text = e[2].get<std::string>();
        return true;
    }
    if (kind == "axis") {
        out.kind = Kind::Axis;
        out.code = IndexOf(kAxes, name(2));
        // ReadFloat has to succeed before out.value is tested. The bound agrees with the clamp
        // that InputService applies before it records an axis.
        if (e.size() != 4 || out.code < 0 || !ReadFloat(e[3], out.value) || std::fabs(out.value) > 1.0f) {
            why = "an axis event is not [frame, \"axis\", AXIS, -1..1]";
            return false;
        }
        return true;
    }
    if (kind == "button") {
        out.kind = Kind::Button;
        out.code = IndexOf(kButtons, name(2));
        if (e.size() != 4 || out.code < 0 || !e[3].is_boolean()) {
            why = "a button event is not [frame, \"button\", BUTTON, true|false]";
            return false;
        }
        // The file holds a boolean, the event a float; Feed and ToText turn it back by comparing
        // with 0.
        out.value = e[3].get<bool>() ? 1.0f : 0.0f;
        return true;
    }
    why = "an event of unknown kind \"" + kind + "\"";
    return false;
}

}  // namespace

// A mouse event needs no key event beside it: InputService::Pointer derives Mouse0 from pointer -1
// again, just as it did while recording.
void RecordedInput::Feed(InputFeed& feed) const {
    switch (kind) {
        case Kind::KeyDown: feed.KeyDown(static_cast<KeyCode>(code)); break;
        case Kind::KeyUp: feed.KeyUp(static_cast<KeyCode>(code)); break;
        case Kind::PointerDown: feed.Pointer({PointerEvent::Kind::Down, code, position}); break;
        case Kind::PointerMove: feed.Pointer({PointerEvent::Kind::Move, code, position}); break;
        case Kind::PointerUp: feed.Pointer({PointerEvent::Kind::Up, code, position}); break;
        case Kind::Text: feed.Text(text); break;
        case Kind::Axis: feed.GamepadAxisValue(static_cast<GamepadAxis>(code), value); break;
        case Kind::Button: feed.GamepadButtonState(static_cast<GamepadButton>(code), value != 0); break;
    }
}

std::string InputRecording::RunValue(std::string_view key) const {
    // The first entry with the key wins. A missing key and an entry stored as an empty string look
    // the same to the caller.
    for (const auto& [k, v] : run)
        if (k == key) return v;
    return {};
}

const char* InputRecording::KeyName(KeyCode key) {
    // The cast to an unsigned type makes a negative value huge, so one comparison catches both
    // ends of the range.
    const auto i = static_cast<size_t>(key);
    return i < kKeys.size() ? kKeys[i] : "None";
}

std::optional<KeyCode> InputRecording::KeyFromName(std::string_view name) {
    const int i = IndexOf(kKeys, name);
    // "None" is a known name and yields KeyCode::None; only a name outside the table yields
    // nullopt.
    if (i < 0) return std::nullopt;
    return static_cast<KeyCode>(i);
}

std::string InputRecording::ToText() const {
    // The ordered variant keeps insertion order, so the format and version come first in the file.
    nlohmann::ordered_json j;
    j["format"] = std::string(kFormat);
    j["version"] = kVersion;
    j["run"] = nlohmann::ordered_json::object();
    for (const auto& [k, v] : run) j["run"][k] = v;
    // One event a line: a recording stays readable and diffable.
    std::string out = j.dump();
    // The header object is never empty, so its dump ends in a brace. Dropping it lets the events
    // array be spliced in by hand: {...,"run":{} becomes {...,"run":{},"events":[ and the last
    // line closes both.
    out.pop_back();  // the closing brace
    out += ",\"events\":[";
    bool first = true;
    for (const auto& e : events) {
        // The frame is the first element in each event, and the cases append the rest in the order
        // ReadEvent expects. A press of W in frame 12 becomes [12,"down","W"].
        nlohmann::json a = nlohmann::json::array({e.frame});
        switch (e.kind) {
            case Kind::KeyDown:
            case Kind::KeyUp:
                a.push_back(e.kind == Kind::KeyDown ? "down" : "up");
                a.push_back(KeyName(static_cast<KeyCode>(e.code)));
                break;
            case Kind::PointerDown:
            case Kind::PointerMove:
            case Kind::PointerUp:
                a.push_back("pointer");
                a.push_back(PointerKindName(e.kind));
                a.push_back(e.code);
                a.push_back(e.position.x);
                a.push_back(e.position.y);
                break;
            case Kind::Text:
                a.push_back("text");
                a.push_back(e.text);
                break;
            case Kind::Axis:
                a.push_back("axis");
                a.push_back(kAxes[static_cast<size_t>(e.code)]);
                a.push_back(e.value);
                break;
            case Kind::Button:
                a.push_back("button");
                a.push_back(kButtons[static_cast<size_t>(e.code)]);
                // Must be written as a boolean, since ReadEvent refuses a number here.
                a.push_back(e.value != 0);
                break;
        }
        // The separator goes before each event, so there is no trailing comma, which JSON forbids.
        // With no events the array holds just a newline.
        out += first ? "\n" : ",\n";
        first = false;
        // Invalid UTF-8 in typed text is written replaced rather than failing the whole file.
        out += a.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    out += "\n]}\n";
    return out;
}

// Checks run from the outside in, so the message names the broadest problem: not JSON, not a
// recording, wrong version, then the contents.
std::optional<InputRecording> InputRecording::FromText(std::string_view text, std::string& error) {
    nlohmann::json j;
    JsonText::Error parseError;
    if (!JsonText::Parse(text, j, parseError)) {
        error = "not JSON (" + parseError.reason + ", " + JsonText::Place(text, parseError.byte) + ")";
        return std::nullopt;
    }
    // contains comes before the indexing because operator[] on a non-const object would insert a
    // missing key as null.
    if (!j.is_object() || !j.contains("format") || j["format"] != std::string(kFormat)) {
        error = "not an input recording (no \"format\": \"ostra-input\")";
        return std::nullopt;
    }
    // The version must be an integer in the file; 1.0 or "1" is refused like a different version.
    if (!j.contains("version") || !j["version"].is_number_integer() ||
        j["version"].get<int64_t>() != kVersion) {
        error = "an input recording of another version (this build reads version " +
                std::to_string(kVersion) + ")";
        return std::nullopt;
    }
    InputRecording r;
    // "run" may be absent, which leaves the list empty, whereas "events" below is required. This
    // json type sorts its keys, so entries arrive in key order, not file order.
    if (auto run = j.find("run"); run != j.end()) {
        if (!run->is_object()) {
            error = "\"run\" is not an object";
            return std::nullopt;
        }
        for (auto it = run->begin(); it != run->end(); ++it) {
            if (!it.value().is_string()) {
                error = "the run value \"" + it.key() + "\" is not a string";
                return std::nullopt;
            }
            r.run.emplace_back(it.key(), it.value().get<std::string>());
        }
    }
    auto events = j.find("events");
    if (events == j.end() || !events->is_array()) {
        error = "no \"events\" array";
        return std::nullopt;
    }
    r.events.reserve(events->size());
    for (size_t i = 0; i < events->size(); ++i) {
        RecordedInput e;
        std::string why;
        // The index in the message counts from 0.
        if (!ReadEvent((*events)[i], e, why)) {
            error = "event " + std::to_string(i) + ": " + why;
            return std::nullopt;
        }
        // Equal frames are fine and keep their array order. Frames 5, 5, 4 fail at event 2.
        // ReplayInput relies on this, as it stops at the first event that lies in the future.
        if (!r.events.empty() && e.frame < r.events.back().frame) {
            error = "event " + std::to_string(i) + ": its frame goes back";
            return std::nullopt;
        }
        r.events.push_back(std::move(e));
    }
    return r;
}

bool InputRecording::Save(const std::string& path, std::string& error) const {
    if (FileSystem::WriteAllText(path, ToText())) return true;
    error = "cannot write " + path;
    return false;
}

std::optional<InputRecording> InputRecording::Load(const std::string& path, std::string& error) {
    std::error_code ec;
    // The error_code overload reports a missing file through ec instead of throwing.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    // Tested before the text is read into memory; a file of exactly the limit is still accepted.
    if (size > kMaxFileBytes) {
        error = path + " is larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return std::nullopt;
    }
    std::string text;
    if (!FileSystem::ReadAllText(path, text)) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    auto r = FromText(text, error);
    // FromText knows no path, so it is put in front of the reason here.
    if (!r) error = path + ": " + error;
    return r;
}

}  // namespace engine
