#include "game/framework/TimeHelper.h"

#include "engine/core/Log.h"
#include "engine/platform/DeviceTime.h"

#include <charconv>

namespace ostra {

int64_t TimeHelper::ConvertDateTimep(DateTime time) { return time.ToUnixMilliseconds() / 1000; }

DateTime TimeHelper::GetTime(const std::string& timeStamp) {
    std::string digits = timeStamp.substr(0, 10);
    int64_t seconds = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
        engine::Log::Error("TimeHelper.GetTime: \"" + digits + "\" is not a count of seconds");
        return DateTime::MinValue();
    }
    return DateTime::FromUnixMilliseconds(seconds * 1000).ToLocalTime();
}

int64_t TimeHelper::GetTime() { return engine::DeviceTime::UtcMilliseconds() / 1000; }

}  // namespace ostra
