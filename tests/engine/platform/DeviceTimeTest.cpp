/*
 * Compares the device clocks with the system's, then pins them through overrides, and checks local
 * offsets under chosen time zones. Overrides and the TZ variable outlive a test, so both tests
 * clear what they set.
 */
#include "engine/platform/DeviceTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

using namespace engine;

TEST(DeviceTime, ClocksAndTheirOverrides) {
    int64_t up = DeviceTime::UptimeSeconds();
    EXPECT_GE(up, 0) << "the boot-time clock is readable here";
    EXPECT_GE(DeviceTime::UptimeSeconds(), up);
    int64_t wall = DeviceTime::UtcMilliseconds();
    int64_t chrono = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    EXPECT_LT(std::llabs(chrono - wall), 5000);

    // A negative uptime is passed through as given; only std::nullopt brings the real clock back.
    DeviceTime::SetUptimeOverride(-1);
    DeviceTime::SetUtcMillisecondsOverride(42);
    EXPECT_EQ(DeviceTime::UptimeSeconds(), -1);
    EXPECT_EQ(DeviceTime::UtcMilliseconds(), 42);
    DeviceTime::SetUptimeOverride(std::nullopt);
    DeviceTime::SetUtcMillisecondsOverride(std::nullopt);
    EXPECT_GE(DeviceTime::UptimeSeconds(), up);
    EXPECT_GT(DeviceTime::UtcMilliseconds(), 42);
}

TEST(DeviceTime, LocalOffsetsFollowTheTimeZone) {
    ::setenv("TZ", "CST-8", 1);
    ::tzset();
    // POSIX writes zones with the sign reversed, so CST-8 lies eight hours east of UTC and the
    // offset is +28800 seconds.
    EXPECT_EQ(DeviceTime::LocalOffsetAtUtc(1'704'067'200), 8 * 3600);
    EXPECT_EQ(DeviceTime::LocalOffsetAtLocal(1'704'067'200), 8 * 3600);
    // A zone with daylight saving: Central European, summer time from the last Sunday of March.
    ::setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    ::tzset();
    EXPECT_EQ(DeviceTime::LocalOffsetAtUtc(1'704'067'200), 3600);  // January
    EXPECT_EQ(DeviceTime::LocalOffsetAtUtc(1'719'792'000), 7200);  // July
    EXPECT_EQ(DeviceTime::LocalOffsetAtLocal(1'719'792'000), 7200);
    ::unsetenv("TZ");
    ::tzset();
}
