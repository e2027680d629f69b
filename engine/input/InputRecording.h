#pragma once
// The input of a run, event by event with the frame it came in, and its file format. A run
// played again with the same seed and these events in place of the real input is the same run:
// the frame loop's order is fixed and randomness comes from the one seeded source.
//
// The file is one JSON object (design.md, section 12):
//   {"format": "ostra-input", "version": 1, "run": {"seed": "7", ...}, "events": [EVENT, ...]}
// "run" holds what the run was started with, as strings, for whoever replays it. Each event is
// an array that starts with its frame (the engine's frame count, never decreasing):
//   [F, "down", KEY]   [F, "up", KEY]            keys by name ("W", "Alpha1", "Mouse0")
//   [F, "pointer", "down"|"move"|"up", ID, X, Y]  window pixels, origin bottom-left
//   [F, "text", UTF8]  [F, "axis", AXIS, V]  [F, "button", BUTTON, true|false]
// Numbers are written so that they read back to the same float. A file that is not exactly this
// (another format or version, an unknown name, a frame going back, a number out of range) is
// refused as a whole with the reason.

#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class InputFeed;

struct RecordedInput {
    enum class Kind : uint8_t { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, Text, Axis, Button };
    int frame = 0;
    Kind kind = Kind::KeyDown;
    /// The key, axis or button (as its enum value), or the pointer id.
    int code = 0;
    Vector2 position = {};
    /// An axis value, or 1/0 for a button pressed/released.
    float value = 0;
    std::string text = {};

    bool operator==(const RecordedInput&) const = default;
    /// Hands the event to `feed` as its source first did.
    void Feed(InputFeed& feed) const;
};

class InputRecording {
public:
    static constexpr std::string_view kFormat = "ostra-input";
    static constexpr int kVersion = 1;
    /// Larger files are refused unread.
    static constexpr size_t kMaxFileBytes = 256u * 1024u * 1024u;

    std::vector<std::pair<std::string, std::string>> run;
    std::vector<RecordedInput> events;

    /// The value of a "run" entry, or empty.
    std::string RunValue(std::string_view key) const;

    std::string ToText() const;
    /// Null (with the reason in `error`) for anything but a well-formed file of this version.
    static std::optional<InputRecording> FromText(std::string_view text, std::string& error);

    /// Written whole, atomically. False with the reason in `error`.
    bool Save(const std::string& path, std::string& error) const;
    static std::optional<InputRecording> Load(const std::string& path, std::string& error);

    static const char* KeyName(KeyCode key);
    static std::optional<KeyCode> KeyFromName(std::string_view name);
};

}  // namespace engine
