#pragma once
// The device's clocks as the game sees them: the wall clock (which the player can set), the
// uptime (time since the device started, which only moves forward and ignores clock changes) and
// the local time zone. Tests pin the wall clock and the uptime with the overrides.

#include <cstdint>
#include <optional>

namespace engine::DeviceTime {

/// The wall clock: milliseconds since 1970-01-01 00:00 UTC.
int64_t UtcMilliseconds();
/// Whole seconds since the device started, suspended time included (the boot-time clock); -1
/// when the system cannot tell.
int64_t UptimeSeconds();
/// Local time minus UTC, in seconds, at the instant `utcSeconds` (seconds since 1970).
int64_t LocalOffsetAtUtc(int64_t utcSeconds);
/// Local time minus UTC, in seconds, for a wall-clock reading `localSeconds` (seconds since 1970
/// as the local clock shows them). An hour skipped or repeated by a daylight-saving change takes
/// the offset the system picks.
int64_t LocalOffsetAtLocal(int64_t localSeconds);

/// Pins the wall clock (tests); nullopt goes back to the system's.
void SetUtcMillisecondsOverride(std::optional<int64_t> milliseconds);
/// Pins the uptime (tests; -1 plays a device without one); nullopt goes back to the system's.
void SetUptimeOverride(std::optional<int64_t> seconds);

}  // namespace engine::DeviceTime
