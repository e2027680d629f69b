#pragma once
// Unix-second conversions on the game side (nothing in the game calls them yet).

#include "game/base/DateTime.h"

#include <cstdint>
#include <string>

namespace ostra {

class TimeHelper {
public:
    /// Whole seconds from 1970-01-01 00:00 UTC to `time` converted to UTC.
    static int64_t ConvertDateTimep(DateTime time);
    /// The local date-time of a text of Unix seconds, of which only the first 10 characters are
    /// read. Text that is not a number gives the smallest date-time (logged).
    static DateTime GetTime(const std::string& timeStamp);
    /// The device's current Unix seconds.
    static int64_t GetTime();
};

}  // namespace ostra
