#pragma once
// Parsing JSON text from files, settings and answers that may be damaged or hostile. Every reader
// of the engine and the game goes through here, so they share one nesting limit: deeper text is
// refused before it is parsed, since walking, copying or printing a value recurses once per level
// and a few hundred thousand levels would overflow the stack. Numbers too large for a double and
// every other fault come back as an error, never as an exception.

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::JsonText {

/// Deepest nesting of arrays and objects any reader accepts. The shipped files nest at most a
/// few levels; a template's object tree takes two per level of children.
inline constexpr int kMaxDepth = 64;

struct Error {
    /// Why the text was refused ("nesting deeper than 64 levels", the JSON library's message).
    std::string reason;
    /// How many bytes had been read when reading stopped (the JSON library's count).
    size_t byte = 0;
};

/// Nesting depth check alone: false (with `error`) when arrays and objects nest deeper than
/// kMaxDepth anywhere in `text`. Text inside strings does not count.
bool CheckDepth(std::string_view text, Error& error);

/// Parses `text` into `out`; false (with `error`, `out` unspecified) when it nests too deep, is
/// malformed, or holds a number out of the range of a double.
bool Parse(std::string_view text, nlohmann::json& out, Error& error);
bool Parse(std::string_view text, nlohmann::ordered_json& out, Error& error);

/// "line L, column C" of a byte offset in `text`, for error lines.
std::string Place(std::string_view text, size_t byte);

}  // namespace engine::JsonText
