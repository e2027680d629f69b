#pragma once
// The device's uptime as the corrected clock reads it.

#include <cstdint>

namespace ostra {

class SystemUptime {
public:
    /// Seconds since the device started; -1 when the platform cannot tell, which turns the
    /// clock correction off.
    static int64_t GetSysUptime();
};

}  // namespace ostra
