#pragma once
// Values written the way the game's texts show them: integers in decimal, floats in their
// shortest general form (0.5, 1.25, 3; exponent form only for very large or small values),
// booleans as True/False, and lists as "[a, b, c]". Record dumps, log lines and screen texts
// all use these so the same number always reads the same.

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ostra::ValueText {

/// Shortest text that reads back as the same float: 0.5, 1.25, 3, -0, 1E-05, 1.5E+10.
std::string Of(float value);
/// The same rules with double precision.
std::string Of(double value);
std::string Of(bool value);
std::string Of(std::string_view value);
inline std::string Of(const std::string& value) { return value; }
inline std::string Of(const char* value) { return value ? std::string(value) : std::string(); }

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>) std::string
    Of(T value) {
    return std::to_string(value);
}

/// Elements written one by one, joined by ", " and enclosed in "[" and "]"; "[]" when empty.
template <class T>
std::string array2string(const std::vector<T>& values) {
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += ", ";
        out += Of(values[i]);
    }
    out += "]";
    return out;
}

template <class T>
std::string Of(const std::vector<T>& values) {
    return array2string(values);
}

/// A format read from data, filled without ever failing: each "{k}" whose k is below the
/// number of `args` becomes args[k]; every other brace (an unknown index, "{}", "{x}", a lone
/// "{" or "}") is left as it is, so a faulty text shows as written instead of throwing.
std::string FormatTolerant(std::string_view format, std::initializer_list<std::string_view> args);

}  // namespace ostra::ValueText
