/*
 * Supplies the game's current time and does calendar arithmetic on dates. Now and UtcNow ask the
 * corrected clock and fall back to the device clock in debug mode or when no engine runs; the
 * millisecond and second stamps build on UtcNow.
 */
#include "game/framework/DateTimeUtil.h"

#include "game/framework/NTPLocalTime.h"

#include "engine/core/Log.h"

namespace ostra {

DateTime DateTimeUtil::Now() {
    if (IsDebug) return DateTime::Now();
    if (NTPLocalTime* clock = NTPLocalTime::Instance()) return clock->Now();
    return DateTime::Now();
}

DateTime DateTimeUtil::UtcNow() {
    if (IsDebug) return DateTime::UtcNow();
    if (NTPLocalTime* clock = NTPLocalTime::Instance()) return clock->UtcNow();
    return DateTime::UtcNow();
}

int64_t DateTimeUtil::GetCurrentMillisecondsInUTC() { return GetTimeStamp(UtcNow()); }

int64_t DateTimeUtil::GetCurrentSecondsInUTC() { return GetCurrentMillisecondsInUTC() / 1000; }

int64_t DateTimeUtil::GetTimeStamp(DateTime dateTime) { return dateTime.ToUnixMilliseconds(); }

DateTime DateTimeUtil::GetLocalDateTime(int64_t timeStamp) {
    return DateTime::FromUnixMilliseconds(timeStamp).ToLocalTime();
}

int DateTimeUtil::GetDaysInMonth(DateTime date) { return DateTime::DaysInMonth(date.Year(), date.Month()); }

int DateTimeUtil::CalcDiffDay(DateTime begin, DateTime end) {
    // Dropping the time of day first makes 23:59 to 00:01 the next morning count as 1, not 0.
    return static_cast<int>((end.Date().Ticks() - begin.Date().Ticks()) / DateTime::TicksPerDay);
}

int DateTimeUtil::CalcDiffMonth(DateTime begin, DateTime end) {
    // November 2023 to February 2024 gives 12 + 2 - 11 = 3; days of the month play no part.
    return (end.Year() - begin.Year()) * 12 + end.Month() - begin.Month();
}

DateTime DateTimeUtil::SetDay(DateTime dt, int day) {
    if (day < 1) {
        engine::Log::Error("DateTimeUtil.SetDay: day " + std::to_string(day) + " is not a day of the month");
        return dt;
    }
    int last = GetDaysInMonth(dt);
    int target = day > last ? last : day;
    // For 10 February 2023 and day 31, the target is 28 and 18 days are added.
    return dt.AddDays(target - dt.Day());
}

}  // namespace ostra
