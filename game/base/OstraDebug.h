#pragma once
// The game's own log lines: "[Pylo] " in front and the console's colour markup around, so they
// stand out from engine and framework lines. Written through the engine logger.

#include "game/base/ValueText.h"

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

namespace ostra {

class OstraDebug {
public:
    /// Info line: "<color=EEEEE0>[Pylo] text</color>".
    static void Log(std::string_view message);
    /// Warning line: "<color=green>[Pylo] text</color>".
    static void Warning(std::string_view message);
    /// Error line: "<color=red>[Pylo] text</color>".
    static void Error(std::string_view message);

    /// Anything else is written in its string form: numbers as the game prints them, objects
    /// through their ToString().
    template <class T>
    requires(!std::is_convertible_v<const T&, std::string_view>) static void Log(const T& value) {
        Log(std::string_view(TextOf(value)));
    }
    template <class T>
    requires(!std::is_convertible_v<const T&, std::string_view>) static void Warning(const T& value) {
        Warning(std::string_view(TextOf(value)));
    }
    template <class T>
    requires(!std::is_convertible_v<const T&, std::string_view>) static void Error(const T& value) {
        Error(std::string_view(TextOf(value)));
    }

    /// The line as written, without the logger's own decoration (tests compare with it).
    static std::string InfoText(std::string_view message);
    static std::string WarningText(std::string_view message);
    static std::string ErrorText(std::string_view message);

private:
    template <class T>
    static std::string TextOf(const T& value) {
        if constexpr (requires {
                          { value.ToString() } -> std::convertible_to<std::string>;
                      })
            return value.ToString();
        else if constexpr (requires {
                               { value->ToString() } -> std::convertible_to<std::string>;
                           })
            return value ? std::string(value->ToString()) : std::string();
        else if constexpr (std::is_enum_v<T>)
            return ToString(value);  // the enumeration's own names, found next to it
        else
            return ValueText::Of(value);
    }
};

}  // namespace ostra
