#pragma once
// A calendar date and time of day, counted in 100 ns ticks from 0001-01-01 00:00, with a kind
// that says whether it is UTC, local time or unspecified. Local conversions go through the
// device's time zone (engine::DeviceTime). Values compare by ticks alone, whatever their kind.

#include <cstdint>
#include <string>

namespace ostra {

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

class DateTime {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 1000 * TicksPerMillisecond;
    static constexpr int64_t TicksPerDay = 86'400 * TicksPerSecond;
    /// Ticks of 1970-01-01 00:00.
    static constexpr int64_t UnixEpochTicks = 719'162 * TicksPerDay;
    static constexpr int64_t MaxTicks = 3'652'059 * TicksPerDay - 1;

    /// 0001-01-01 00:00, unspecified: the smallest date-time.
    constexpr DateTime() = default;
    /// Ticks are clamped to the representable range.
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    /// A calendar date and time; out-of-range parts give the smallest date-time.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return DateTime(MaxTicks); }
    /// The device's wall clock in UTC.
    static DateTime UtcNow();
    /// The device's wall clock in local time.
    static DateTime Now();
    /// The UTC date-time `milliseconds` after 1970-01-01 00:00 UTC.
    static DateTime FromUnixMilliseconds(int64_t milliseconds);

    static bool IsLeapYear(int year);
    /// Days of `month` (1-12) in `year`; 0 for a month out of range.
    static int DaysInMonth(int year, int month);

    int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    /// The same day at 00:00, same kind.
    DateTime Date() const;

    DateTime AddTicks(int64_t ticks) const;
    /// Adds seconds rounded to the nearest millisecond.
    DateTime AddSeconds(double seconds) const;
    DateTime AddMilliseconds(double milliseconds) const;
    DateTime AddDays(double days) const;
    /// Moves by whole months, keeping the day unless the new month is shorter.
    DateTime AddMonths(int months) const;

    /// UTC as is; local and unspecified values are taken as local time.
    DateTime ToUniversalTime() const;
    /// Local as is; UTC and unspecified values are taken as UTC.
    DateTime ToLocalTime() const;
    /// Milliseconds since 1970-01-01 00:00 UTC of ToUniversalTime().
    int64_t ToUnixMilliseconds() const;

    /// "yyyy-MM-dd HH:mm:ss" (log lines).
    std::string ToString() const;
    /// "yyyy-MM-ddTHH:mm:ss" with ".fff" when there are milliseconds (wire and file formats).
    std::string ToIsoString() const;

    friend bool operator==(const DateTime& a, const DateTime& b) { return a.ticks_ == b.ticks_; }
    friend auto operator<=>(const DateTime& a, const DateTime& b) { return a.ticks_ <=> b.ticks_; }

private:
    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace ostra
