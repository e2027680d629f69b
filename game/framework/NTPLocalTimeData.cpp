#include "game/framework/NTPLocalTimeData.h"

#include "game/persist/RecordJson.h"

#include <stdexcept>
#include <string>

namespace ostra {

void NTPLocalTimeData::WriteMembers(nlohmann::ordered_json& o) const { RecordJson::WriteFields(*this, o); }

void NTPLocalTimeData::ReadMembers(const nlohmann::ordered_json& o) {
    RecordJson::ReadFields(*this, o);
    // Time stamps and uptimes count forward from 0; no value here is older than 1970 or later
    // than the calendar reaches.
    auto check = [](const char* name, int64_t value, int64_t lo) {
        if (value < lo || value > kMaxSeconds)
            throw std::runtime_error("member \"" + std::string(name) +
                                     "\" is out of range: " + std::to_string(value));
    };
    check("LastTimestamp", LastTimestamp, 0);
    check("LastUptime", LastUptime, 0);
    check("LastOffset", LastOffset, -kMaxSeconds);
}

}  // namespace ostra
