/*
 * Formats a duration in seconds as text, switching layout at one day.
 */
#include "game/framework/DisplayUtil.h"

#include <cstdio>

namespace ostra {
namespace {
std::string TwoDigits(int v) {
    // Negative parts also print as 00, so a negative duration reads "00:00".
    if (v <= 0) return "00";
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}
}  // namespace

std::string DisplayUtil::GetSecondsToSting(int seconds) {
    int d = seconds / 86400;
    int h = (seconds / 3600) % 24;
    int m = (seconds / 60) % 60;
    int s = seconds % 60;
    if (seconds >= 86400)
        return std::to_string(d) + "d " + (h == 0 ? std::string("0") : std::to_string(h)) + "h";
    std::string out;
    // 3725 seconds give h 1, m 2, s 5 and so "1:02:05".
    if (h > 0) out += std::to_string(h) + ":";
    return out + TwoDigits(m) + ":" + TwoDigits(s);
}

}  // namespace ostra
