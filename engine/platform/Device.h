#pragma once
// What the game may know of the device it runs on: a stable identifier and whether a network
// is there at all. Tests pin both answers with the overrides.

#include <optional>
#include <string>

namespace engine::Device {

/// What UniqueIdentifier answers when the device offers none.
inline constexpr const char* kUnsupportedIdentifier = "00000000-0000-0000-0000-000000000000";

/// A stable identifier of this device for this game: 32 lower-case hex digits derived from the
/// system's machine id (a digest, so the raw id never leaves the device), or
/// kUnsupportedIdentifier when the system has none.
std::string UniqueIdentifier();
/// False only when the system has no network interface that is up and has an address.
bool IsInternetReachable();

/// Pins UniqueIdentifier's answer (tests); nullopt goes back to the system's.
void SetUniqueIdentifierOverride(std::optional<std::string> id);
/// Pins IsInternetReachable's answer (tests); nullopt goes back to the system's.
void SetInternetReachableOverride(std::optional<bool> reachable);

}  // namespace engine::Device
