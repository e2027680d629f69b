#include "engine/platform/DeviceTime.h"

#include <atomic>
#include <chrono>
#include <ctime>

namespace engine::DeviceTime {
namespace {
// Overrides are read from any thread; "none" is kept as a flag beside the value.
std::atomic<bool> utcPinned{false};
std::atomic<int64_t> utcValue{0};
std::atomic<bool> uptimePinned{false};
std::atomic<int64_t> uptimeValue{0};
}  // namespace

int64_t UtcMilliseconds() {
    if (utcPinned.load()) return utcValue.load();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t UptimeSeconds() {
    if (uptimePinned.load()) return uptimeValue.load();
    timespec ts{};
    if (clock_gettime(CLOCK_BOOTTIME, &ts) != 0) return -1;
    return static_cast<int64_t>(ts.tv_sec);
}

int64_t LocalOffsetAtUtc(int64_t utcSeconds) {
    std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    return static_cast<int64_t>(local.tm_gmtoff);
}

int64_t LocalOffsetAtLocal(int64_t localSeconds) {
    // Read the wall-clock fields as if they were UTC, then ask the system which instant shows them.
    std::time_t t = static_cast<std::time_t>(localSeconds);
    std::tm fields{};
    if (!gmtime_r(&t, &fields)) return 0;
    fields.tm_isdst = -1;
    std::time_t instant = mktime(&fields);
    if (instant == static_cast<std::time_t>(-1)) return LocalOffsetAtUtc(localSeconds);
    return localSeconds - static_cast<int64_t>(instant);
}

void SetUtcMillisecondsOverride(std::optional<int64_t> milliseconds) {
    utcValue.store(milliseconds.value_or(0));
    utcPinned.store(milliseconds.has_value());
}

void SetUptimeOverride(std::optional<int64_t> seconds) {
    uptimeValue.store(seconds.value_or(0));
    uptimePinned.store(seconds.has_value());
}

}  // namespace engine::DeviceTime
