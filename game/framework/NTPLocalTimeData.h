#pragma once
// What the corrected clock remembers between sessions: the device clock, the uptime and the
// offset (device clock minus true time) at the last save point, all in seconds.

#include "game/persist/Storage.h"

#include <cstdint>

namespace ostra {

class NTPLocalTimeData : public Storage {
public:
    int64_t LastTimestamp = 0;
    int64_t LastUptime = 0;
    int64_t LastOffset = 0;

    std::string GetName() const override { return "NTPLocalTimeData"; }
    void WriteMembers(nlohmann::ordered_json& o) const override;
    void ReadMembers(const nlohmann::ordered_json& o) override;
};

}  // namespace ostra
