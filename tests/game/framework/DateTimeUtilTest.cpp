/*
 * Checks the date type and its two helper classes against worked dates. Calendar sums need no
 * set-up, while conversions between local time and UTC run in a fixture that fixes the zone at
 * eight hours ahead, so 08:00 local is 00:00 UTC on the same day. Values made without a kind are
 * converted as local time there. Unusable input gives a fallback value instead of an exception,
 * and the helpers also log an error for it.
 */
#include "game/base/DateTime.h"
#include "game/framework/DateTimeUtil.h"
#include "game/framework/TimeHelper.h"

#include "engine/core/Log.h"
#include "engine/platform/DeviceTime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

using namespace ostra;

namespace {

// Runs a test in a fixed time zone, 8 hours ahead of UTC with no daylight saving (a POSIX zone
// string, so no zone database is needed).
class FixedZone : public ::testing::Test {
protected:
    void SetUp() override {
        // The value is copied into a string because the pointer from getenv may not survive the
        // setenv below; an empty optional records that TZ was not set. POSIX zone strings count
        // hours west of UTC as positive, so CST-8 means UTC+8.
        const char* tz = std::getenv("TZ");
        if (tz) previous_ = tz;
        ::setenv("TZ", "CST-8", 1);
        ::tzset();
    }
    void TearDown() override {
        // A variable that was not set is removed again rather than left empty. The tzset call
        // after it makes the C library pick up the restored zone.
        if (previous_)
            ::setenv("TZ", previous_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
        engine::DeviceTime::SetUtcMillisecondsOverride(std::nullopt);
    }

private:
    std::optional<std::string> previous_;
};

DateTime Local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime(y, mo, d, h, mi, s, 0, DateTimeKind::Local);
}
DateTime Utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return DateTime(y, mo, d, h, mi, s, 0, DateTimeKind::Utc);
}

}  // namespace

TEST(DateTimes, CalendarPartsAndLimits) {
    DateTime leap(2024, 2, 29, 13, 45, 10, 250);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::tuple{leap.Year(), leap.Month(), leap.Day(), leap.Hour(), leap.Minute(), leap.Second(),
                          leap.Millisecond()}),
              (std::tuple{2024, 2, 29, 13, 45, 10, 250}));
    EXPECT_EQ(DateTime(2023, 2, 29), DateTime::MinValue()) << "no such day";
    EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
    DateTime last = DateTime::MaxValue();
    EXPECT_EQ((std::tuple{last.Year(), last.Month(), last.Day(), last.Hour()}),
              (std::tuple{9999, 12, 31, 23}));
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ(DateTime::FromUnixMilliseconds(1'704'067'200'000).ToIsoString(), "2024-01-01T00:00:00");
    // 31 January plus one month is held to the last day of February, the 29th in 2024.
    EXPECT_EQ(DateTime(2024, 1, 31).AddMonths(1).Day(), 29);
    EXPECT_EQ(DateTime(2024, 1, 1).AddSeconds(-0.0004).Ticks(), DateTime(2024, 1, 1).Ticks())
        << "rounded to the millisecond";
    EXPECT_EQ(DateTime(2024, 1, 1).AddSeconds(1.5).Millisecond(), 500);
}

TEST(DateTimeUtilCalendar, SetDayCalcDiffAndDaysInMonth) {
    EXPECT_EQ(DateTimeUtil::SetDay(DateTime(2024, 4, 10, 9, 30), 31), DateTime(2024, 4, 30, 9, 30))
        << "30-day month";
    EXPECT_EQ(DateTimeUtil::SetDay(DateTime(2023, 2, 10), 30), DateTime(2023, 2, 28));
    EXPECT_EQ(DateTimeUtil::SetDay(DateTime(2024, 2, 10), 30), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTimeUtil::SetDay(DateTime(2024, 4, 10), 3), DateTime(2024, 4, 3));
    {
        engine::LogCapture log;
        // Day 0 is not raised to 1: the date comes back unchanged, with one error line.
        EXPECT_EQ(DateTimeUtil::SetDay(DateTime(2024, 4, 10), 0), DateTime(2024, 4, 10));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    }
    EXPECT_EQ(DateTimeUtil::SetDay(DateTime(2024, 4, 10, 0, 0, 0, 0, DateTimeKind::Utc), 31).Kind(),
              DateTimeKind::Utc);

    // Only year and month count: 31 January to 1 February is 1, and November 2023 to February 2024
    // is 12 + 2 - 11 = 3.
    EXPECT_EQ(DateTimeUtil::CalcDiffMonth(DateTime(2024, 1, 31), DateTime(2024, 2, 1)), 1);
    EXPECT_EQ(DateTimeUtil::CalcDiffMonth(DateTime(2023, 11, 1), DateTime(2024, 2, 28)), 3);
    EXPECT_EQ(DateTimeUtil::CalcDiffMonth(DateTime(2024, 3, 1), DateTime(2024, 1, 31)), -2);

    // Midnights crossed are counted, not spans of 24 hours: two minutes across midnight give 1,
    // while 23 h 58 min within one day give 0.
    EXPECT_EQ(DateTimeUtil::CalcDiffDay(DateTime(2024, 1, 1, 23, 59), DateTime(2024, 1, 2, 0, 1)), 1);
    EXPECT_EQ(DateTimeUtil::CalcDiffDay(DateTime(2024, 1, 2, 0, 1), DateTime(2024, 1, 2, 23, 59)), 0);
    EXPECT_EQ(DateTimeUtil::CalcDiffDay(DateTime(2024, 3, 1), DateTime(2024, 2, 28, 12)), -2)
        << "leap year, backwards";
    EXPECT_EQ(DateTimeUtil::CalcDiffDay(DateTime(2023, 12, 31), DateTime(2024, 12, 31)), 366);

    EXPECT_EQ(DateTimeUtil::GetDaysInMonth(DateTime(2024, 2, 3)), 29);
    // Century years are leap years only when divisible by 400, so 1900 has 28 days here and 2000
    // has 29.
    EXPECT_EQ(DateTimeUtil::GetDaysInMonth(DateTime(1900, 2, 3)), 28);
    EXPECT_EQ(DateTimeUtil::GetDaysInMonth(DateTime(2000, 2, 3)), 29);
    EXPECT_EQ(DateTimeUtil::GetDaysInMonth(DateTime(2024, 12, 3)), 31);
}

TEST_F(FixedZone, TimeStampsTakeLocalAndUnspecifiedValuesAsLocal) {
    EXPECT_EQ(DateTimeUtil::GetTimeStamp(Utc(2024, 1, 1)), 1'704'067'200'000);
    EXPECT_EQ(DateTimeUtil::GetTimeStamp(Local(2024, 1, 1, 8)), 1'704'067'200'000);
    EXPECT_EQ(DateTimeUtil::GetTimeStamp(DateTime(2024, 1, 1, 8)), 1'704'067'200'000);
    EXPECT_EQ(DateTimeUtil::GetTimeStamp(Utc(1969, 12, 31, 23, 59, 59)), -1000);

    DateTime local = DateTimeUtil::GetLocalDateTime(1'704'067'200'500);
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    EXPECT_EQ(local, DateTime(2024, 1, 1, 8, 0, 0, 500));
    // CalcDiffDay counts on the values' own clock: 20:00 UTC is already the next day here.
    EXPECT_EQ(DateTimeUtil::CalcDiffDay(Utc(2024, 1, 1, 1), Utc(2024, 1, 1, 20).ToLocalTime()), 1);
}

TEST_F(FixedZone, TimeHelperConversions) {
    EXPECT_EQ(TimeHelper::ConvertDateTimep(Utc(2024, 1, 1, 0, 0, 1)), 1'704'067'201);
    EXPECT_EQ(TimeHelper::ConvertDateTimep(Local(2024, 1, 1, 8)), 1'704'067'200);
    // Only the first ten characters are read: a millisecond text still gives the second.
    EXPECT_EQ(TimeHelper::GetTime(std::string("1704067200999")), Local(2024, 1, 1, 8));
    EXPECT_EQ(TimeHelper::GetTime(std::string("1704067200")).Kind(), DateTimeKind::Local);
    {
        engine::LogCapture log;
        EXPECT_EQ(TimeHelper::GetTime(std::string("17040x7200")), DateTime::MinValue());
        EXPECT_EQ(TimeHelper::GetTime(std::string("")), DateTime::MinValue());
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    }
    // The clock stands 999 ms into the second: GetTime drops the fraction instead of rounding up
    // to 1704067201, while Now keeps it.
    engine::DeviceTime::SetUtcMillisecondsOverride(1'704'067'200'999);
    EXPECT_EQ(TimeHelper::GetTime(), 1'704'067'200);
    EXPECT_EQ(DateTime::Now(), Local(2024, 1, 1, 8, 0, 0).AddMilliseconds(999));
}
