#pragma once
// What the corrected clock remembers between sessions: the device clock, the uptime and the
// offset (device clock minus true time) at the last save point, all in seconds.

#include "game/persist/Storage.h"

#include <cstdint>

namespace ostra {

class NTPLocalTimeData : public Storage {
public:
    /// Largest magnitude a stored time stamp, uptime or offset may have: the seconds from 1970 to
    /// the end of year 9999. A file beyond it is refused, so the clock's sums cannot overflow.
    static constexpr int64_t kMaxSeconds = 253'402'300'799;

    int64_t LastTimestamp = 0;
    int64_t LastUptime = 0;
    int64_t LastOffset = 0;

    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v) {
        v("LastTimestamp", self.LastTimestamp);
        v("LastUptime", self.LastUptime);
        v("LastOffset", self.LastOffset);
    }

    std::string GetName() const override { return "NTPLocalTimeData"; }
    void WriteMembers(nlohmann::ordered_json& o) const override;
    void ReadMembers(const nlohmann::ordered_json& o) override;
};

}  // namespace ostra
