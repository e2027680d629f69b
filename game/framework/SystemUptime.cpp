#include "game/framework/SystemUptime.h"

#include "engine/platform/DeviceTime.h"

namespace ostra {

int64_t SystemUptime::GetSysUptime() { return engine::DeviceTime::UptimeSeconds(); }

}  // namespace ostra
