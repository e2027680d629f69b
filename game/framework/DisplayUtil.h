#pragma once
// Durations as the screens show them.

#include <string>

namespace ostra {

class DisplayUtil {
public:
    /// "1d 1h" from a day on; below that "H:MM:SS" with the hour only when there is one
    /// ("01:05", "1:00:00", "00:00").
    static std::string GetSecondsToSting(int seconds);
};

}  // namespace ostra
