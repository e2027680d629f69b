#pragma once
// The time as the rest of the game reads it: the corrected clock of NTPLocalTime (which a player
// cannot shift by moving the device clock), and calendar helpers.

#include "game/base/DateTime.h"

#include <cstdint>

namespace ostra {

class DateTimeUtil {
public:
    /// When true the plain device clock is returned; nothing in the game sets it.
    static inline bool IsDebug = false;

    /// The corrected local time (brings the clock object into being on first use).
    static DateTime Now();
    /// The corrected UTC time.
    static DateTime UtcNow();
    /// GetTimeStamp(UtcNow()).
    static int64_t GetCurrentMillisecondsInUTC();
    /// GetCurrentMillisecondsInUTC() / 1000, truncated.
    static int64_t GetCurrentSecondsInUTC();
    /// Milliseconds from 1970-01-01 00:00 UTC to `dateTime` converted to UTC (a local or
    /// unspecified value is taken as local).
    static int64_t GetTimeStamp(DateTime dateTime);
    /// The local date-time `timeStamp` milliseconds after 1970-01-01 00:00 UTC.
    static DateTime GetLocalDateTime(int64_t timeStamp);
    /// Days of the month of `date`.
    static int GetDaysInMonth(DateTime date);
    /// Calendar days from the date of `begin` to the date of `end` (negative when `end` is
    /// earlier), with day boundaries at midnight of the values' own clock.
    static int CalcDiffDay(DateTime begin, DateTime end);
    /// (end year - begin year) * 12 + end month - begin month.
    static int CalcDiffMonth(DateTime begin, DateTime end);
    /// `dt` moved within its month to day `day`, or to the month's last day when `day` is past
    /// it; the time of day is kept. A day below 1 leaves `dt` unchanged (logged).
    static DateTime SetDay(DateTime dt, int day);
};

}  // namespace ostra
