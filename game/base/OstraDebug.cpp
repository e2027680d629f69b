/*
 * Builds each log line from a colour tag, the prefix, the message and a closing tag, then passes
 * it to the engine logger at the matching level.
 */
#include "game/base/OstraDebug.h"

#include "engine/core/Log.h"

namespace ostra {
namespace {

constexpr std::string_view kPrefix = "[Pylo] ";

std::string Wrap(std::string_view open, std::string_view message) {
    std::string line;
    // The 8 is the length of the closing tag, so the appends below fit without growing the string
    // again.
    line.reserve(open.size() + kPrefix.size() + message.size() + 8);
    line.append(open).append(kPrefix).append(message).append("</color>");
    return line;
}

}  // namespace

std::string OstraDebug::InfoText(std::string_view message) { return Wrap("<color=EEEEE0>", message); }
std::string OstraDebug::WarningText(std::string_view message) { return Wrap("<color=green>", message); }
std::string OstraDebug::ErrorText(std::string_view message) { return Wrap("<color=red>", message); }

void OstraDebug::Log(std::string_view message) { engine::Log::Info(InfoText(message)); }
void OstraDebug::Warning(std::string_view message) { engine::Log::Warning(WarningText(message)); }
void OstraDebug::Error(std::string_view message) { engine::Log::Error(ErrorText(message)); }

}  // namespace ostra
