#include "game/framework/NTPLocalTimeData.h"

#include "game/persist/RecordJson.h"

namespace ostra {

void NTPLocalTimeData::WriteMembers(nlohmann::ordered_json& o) const {
    o["LastTimestamp"] = LastTimestamp;
    o["LastUptime"] = LastUptime;
    o["LastOffset"] = LastOffset;
}

void NTPLocalTimeData::ReadMembers(const nlohmann::ordered_json& o) {
    RecordJson::Read(o, "LastTimestamp", LastTimestamp);
    RecordJson::Read(o, "LastUptime", LastUptime);
    RecordJson::Read(o, "LastOffset", LastOffset);
}

}  // namespace ostra
