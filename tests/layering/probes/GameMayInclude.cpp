// A game source using what the game may use besides the engine: JSON, formatting, the k-d tree.
// It must compile; the probes that must not compile share its flags.
#include "engine/core/Log.h"

#include <fmt/format.h>
#include <nanoflann.hpp>
#include <nlohmann/json.hpp>

#include <string>

namespace {
[[maybe_unused]] std::string Probe() { return fmt::format("{0}", nlohmann::json::parse("[1]").dump()); }
}  // namespace
