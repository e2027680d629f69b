/*
 * Keeps a corrected clock by subtracting a stored offset from device time. SessionStart loads the
 * save point and derives the offset from how far device clock and uptime have moved since;
 * SessionEnd writes a new save point. A network query can replace the offset in between. All of
 * these share the record in data, while UtcNow and Now read only the last computed timeOffset.
 */
#include "game/framework/NTPLocalTime.h"

#include "game/framework/NetworkTime.h"
#include "game/framework/SystemUptime.h"
#include "game/persist/StorageHelp.h"

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/DeviceTime.h"

namespace ostra {

NTPLocalTime* NTPLocalTime::Instance() {
    if (NTPLocalTime* existing = instance_.Get()) return existing;
    if (!engine::Engine::CurrentOrNull()) return nullptr;
    engine::GameObject* go = engine::GameObject::Create("NTPLocalTimeSingleton");
    engine::SceneManager::DontDestroyOnLoad(go);
    go->AddComponent<NTPLocalTime>();  // Awake publishes it and starts the session
    return instance_.Get();
}

void NTPLocalTime::Awake() {
    if (!instance_) instance_ = this;
    SessionStart();
}

void NTPLocalTime::OnDestroy() {
    // Only the published clock clears the reference, so destroying a duplicate leaves the live one
    // reachable.
    if (instance_.Get() == this) instance_ = nullptr;
}

void NTPLocalTime::OnApplicationPause(bool paused) {
    if (paused)
        SessionEnd();
    else
        SessionStart();
}

void NTPLocalTime::OnApplicationQuit() { SessionEnd(); }

DateTime NTPLocalTime::UtcNow() const {
    // The float step keeps whole seconds exact up to 16,777,216 (about 194 days); larger offsets
    // may be rounded.
    return DateTime::UtcNow().AddSeconds(-static_cast<double>(static_cast<float>(timeOffset)));
}

DateTime NTPLocalTime::Now() const {
    return DateTime::Now().AddSeconds(-static_cast<double>(static_cast<float>(timeOffset)));
}

int64_t NTPLocalTime::getTimestamp() const { return engine::DeviceTime::UtcMilliseconds() / 1000; }

int64_t NTPLocalTime::getUptime() const { return SystemUptime::GetSysUptime(); }

int64_t NTPLocalTime::calculateOffset(int64_t ts1, int64_t ts2, int64_t up1, int64_t up2, int64_t off1) {
    if (up2 - up1 < 0) return 0;
    // With off1 0, a device clock going from 1000 to 1700 while uptime goes from 50 to 150 gives
    // 700 - 100 = 600 seconds ahead.
    return off1 + (ts2 - ts1) - (up2 - up1);
}

int64_t NTPLocalTime::getOffset() const {
    return calculateOffset(data.LastTimestamp, getTimestamp(), data.LastUptime, getUptime(), data.LastOffset);
}

void NTPLocalTime::UpdateOffset(int64_t ntpTimestamp) {
    data.LastTimestamp = getTimestamp();
    data.LastUptime = getUptime();
    data.LastOffset = data.LastTimestamp - ntpTimestamp;
}

int64_t NTPLocalTime::GetTimeStamp(DateTime dateTime) { return dateTime.ToUnixMilliseconds(); }

void NTPLocalTime::SessionStart() {
    const int64_t uptime = getUptime();
    if (uptime == -1) {
        timeOffset = 0;
        return;
    }
    StorageHelp::Load(data);
    // Zero means no save point yet; filling in the current readings makes both differences start
    // at zero.
    if (data.LastTimestamp == 0) data.LastTimestamp = getTimestamp();
    if (data.LastUptime == 0) data.LastUptime = uptime;
    // Uptime below the saved value means a restart. Passing device time as the truth resets the
    // stored offset to zero, bar a second ticking over between the two readings.
    if (uptime < data.LastUptime) UpdateOffset(getTimestamp());
    timeOffset = getOffset();
}

void NTPLocalTime::SessionEnd() {
    if (getUptime() == -1) return;
    const int64_t timestamp = getTimestamp();
    const int64_t uptime = getUptime();
    // Must be computed before the record is overwritten: with the new save point in place both
    // differences would vanish and the clock change since the old one would be lost.
    const int64_t offset = getOffset();
    data.LastTimestamp = timestamp;
    data.LastUptime = uptime;
    data.LastOffset = offset;
    data.Save();
}

void NTPLocalTime::UpdateTimeOffsetFromNTP(std::function<void()> onDone) {
    // The answer may arrive after the clock is destroyed; the Ref then reads null and the
    // correction is skipped.
    engine::Ref<NTPLocalTime> self = this;
    NetworkTime::GetTimestamp([self, onDone = std::move(onDone)](int64_t networkTime) {
        NTPLocalTime* clock = self.Get();
        if (clock && networkTime != 0) {
            clock->UpdateOffset(networkTime);
            clock->timeOffset = clock->getOffset();
        }
        // Runs on failure too, so the task made by the overload below still completes.
        if (onDone) onDone();
    });
}

engine::Task<> NTPLocalTime::UpdateTimeOffsetFromNTP() {
    engine::TaskCompletionSource<> done;
    UpdateTimeOffsetFromNTP([done] { done.TrySetResult(); });
    return done.task();
}

}  // namespace ostra
