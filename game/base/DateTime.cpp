/*
 * Turns a tick count into calendar fields and back, and does date arithmetic and time zone shifts
 * on it. A day number counted from 1970 links the ticks to the civil date helpers, with 719162
 * days between year 1 and 1970. Both constructors keep ticks_ between 0 and MaxTicks, so the
 * getters can use plain division and remainder. Arithmetic returns new values and stops at either
 * end of the calendar instead of wrapping.
 */
#include "game/base/DateTime.h"

#include "engine/platform/DeviceTime.h"

#include <cmath>
#include <cstdio>

namespace ostra {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's civil algorithms).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, which puts the leap day last and
    // keeps the month lengths regular.
    y -= m <= 2;
    // Rounds down for negative years too: year -1 falls in era -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March: 1 March gives 0, 1 April gives 31.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the era is 4 and doe is 135080, so 584388 + 135080 - 719468 gives 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

Civil CivilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The leap days are taken out before dividing by 365; otherwise the last days of a cycle would
    // spill into a year too many.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts months from March: 0 is March, 9 is December, 10 is January.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

int64_t Clamp(int64_t ticks) {
    return ticks < 0 ? 0 : (ticks > DateTime::MaxTicks ? DateTime::MaxTicks : ticks);
}

// Rounds toward negative infinity, where plain division truncates: -1 by 12 gives -1, not 0. The
// divisor must not be 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

Civil CivilOf(int64_t ticks) { return CivilFromDays(ticks / DateTime::TicksPerDay - 719162); }

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(Clamp(ticks)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
    // The month is checked before DaysInMonth uses it. On failure ticks_ keeps its initial 0, but
    // the kind asked for is kept.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return;
    int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + 719162;
    ticks_ = days * TicksPerDay + ((hour * 60 + minute) * 60 + second) * TicksPerSecond +
             millisecond * TicksPerMillisecond;
}

DateTime DateTime::UtcNow() { return FromUnixMilliseconds(engine::DeviceTime::UtcMilliseconds()); }

DateTime DateTime::Now() { return UtcNow().ToLocalTime(); }

DateTime DateTime::FromUnixMilliseconds(int64_t milliseconds) {
    return DateTime(UnixEpochTicks + milliseconds * TicksPerMillisecond, DateTimeKind::Utc);
}

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int DateTime::Year() const { return CivilOf(ticks_).year; }
int DateTime::Month() const { return CivilOf(ticks_).month; }
int DateTime::Day() const { return CivilOf(ticks_).day; }
// Whole hours since year 1, modulo 24; this relies on ticks_ not being negative.
int DateTime::Hour() const { return static_cast<int>(ticks_ / (3600 * TicksPerSecond) % 24); }
int DateTime::Minute() const { return static_cast<int>(ticks_ / (60 * TicksPerSecond) % 60); }
int DateTime::Second() const { return static_cast<int>(ticks_ / TicksPerSecond % 60); }
int DateTime::Millisecond() const { return static_cast<int>(ticks_ / TicksPerMillisecond % 1000); }

DateTime DateTime::Date() const { return DateTime(ticks_ - ticks_ % TicksPerDay, kind_); }

DateTime DateTime::AddTicks(int64_t ticks) const {
    // Any step beyond the calendar's whole span lands on one of its ends; the sum cannot overflow.
    if (ticks > MaxTicks) ticks = MaxTicks + 1;
    // With both parts limited to about 3.16e18 in size, the sum stays within int64's 9.22e18, and
    // the constructor clamps it.
    if (ticks < -MaxTicks) ticks = -MaxTicks - 1;
    return DateTime(ticks_ + ticks, kind_);
}

DateTime DateTime::AddMilliseconds(double milliseconds) const {
    // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    const double rounded = milliseconds >= 0 ? std::floor(milliseconds + 0.5) : std::ceil(milliseconds - 0.5);
    // Checked before converting: a larger (or NaN) double has no int64 value.
    constexpr double kSpan = static_cast<double>(MaxTicks / TicksPerMillisecond + 1);
    // The negated comparison also catches NaN, which then adds 0 and leaves the time unchanged,
    // while a huge positive value goes to the last tick.
    if (!(rounded < kSpan)) return AddTicks(rounded > 0 ? MaxTicks + 1 : 0);
    if (!(rounded > -kSpan)) return AddTicks(-MaxTicks - 1);
    return AddTicks(static_cast<int64_t>(rounded) * TicksPerMillisecond);
}

DateTime DateTime::AddSeconds(double seconds) const { return AddMilliseconds(seconds * 1000.0); }

DateTime DateTime::AddDays(double days) const { return AddMilliseconds(days * 86'400'000.0); }

DateTime DateTime::AddMonths(int months) const {
    Civil c = CivilOf(ticks_);
    // Months are counted in one row from year 0: January 2024 less one month is 24287, which
    // splits into year 2023 and remainder 11, so December.
    int64_t index = static_cast<int64_t>(c.year) * 12 + (c.month - 1) + months;
    int year = static_cast<int>(FloorDiv(index, 12));
    int month = static_cast<int>(index - static_cast<int64_t>(year) * 12) + 1;
    // Past either end the result is the first or last tick of the calendar, and the time of day is
    // not carried over.
    if (year < 1) return DateTime(0, kind_);
    if (year > 9999) return DateTime(MaxTicks, kind_);
    // 31 January 2024 plus one month gives 29 February; a further month then gives 29 March, so
    // steps do not add up to one larger move.
    int day = c.day > DaysInMonth(year, month) ? DaysInMonth(year, month) : c.day;
    DateTime moved(year, month, day, 0, 0, 0, 0, kind_);
    // The time of day is added back as ticks, which keeps the part below a millisecond.
    return moved.AddTicks(ticks_ % TicksPerDay);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    // Rounded down so that times before 1970 fall in the right second: half a second before the
    // epoch is second -1, not 0.
    const int64_t localSeconds = FloorDiv(ticks_ - UnixEpochTicks, TicksPerSecond);
    return DateTime(ticks_ - engine::DeviceTime::LocalOffsetAtLocal(localSeconds) * TicksPerSecond,
                    DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    // The offset is looked up by the UTC second here and by the local second in ToUniversalTime,
    // since each has only its own clock reading to start from.
    const int64_t utcSeconds = FloorDiv(ticks_ - UnixEpochTicks, TicksPerSecond);
    return DateTime(ticks_ + engine::DeviceTime::LocalOffsetAtUtc(utcSeconds) * TicksPerSecond,
                    DateTimeKind::Local);
}

int64_t DateTime::ToUnixMilliseconds() const {
    // Truncated toward zero, as a count of whole milliseconds is.
    return (ToUniversalTime().ticks_ - UnixEpochTicks) / TicksPerMillisecond;
}

std::string DateTime::ToString() const {
    // Split once for all three fields; Year(), Month() and Day() would each repeat the conversion.
    Civil c = CivilOf(ticks_);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, Hour(), Minute(),
                  Second());
    return buf;
}

std::string DateTime::ToIsoString() const {
    Civil c = CivilOf(ticks_);
    char buf[40];
    // Ticks below a millisecond are dropped from the text. The kind is not written either, so UTC
    // and local values with equal ticks read the same.
    int ms = Millisecond();
    if (ms)
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", c.year, c.month, c.day, Hour(),
                      Minute(), Second(), ms);
    else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", c.year, c.month, c.day, Hour(),
                      Minute(), Second());
    return buf;
}

}  // namespace ostra
