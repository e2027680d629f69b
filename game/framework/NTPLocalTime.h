#pragma once
// The framework's own "now", which a player cannot shift by moving the device clock. It keeps
// the offset between the device clock and the true time, follows it across sessions with the
// device's uptime (which only moves forward and ignores clock changes), persists what it knows in
// NTPLocalTimeData and can correct the offset from a network time server.
//
// The offset is device clock minus true time, in seconds. Between two readings the device clock
// moves by ts2 - ts1 and real time by up2 - up1; whatever the clock moved beyond real time is a
// change the player made, and is added to the offset. A restart makes uptimes incomparable: the
// device clock is then trusted again until a network correction.

#include "game/base/DateTime.h"
#include "game/framework/NTPLocalTimeData.h"

#include "engine/async/Task.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <functional>

namespace ostra {

class NTPLocalTime : public engine::Component {
    OSTRA_COMPONENT(NTPLocalTime, engine::Component)
public:
    /// The clock; on first use a persistent object "NTPLocalTimeSingleton" is made for it, which
    /// runs SessionStart at once. Null only when no engine is running.
    static NTPLocalTime* Instance();

    /// Device clock minus true time, seconds, as last computed.
    int64_t timeOffset = 0;
    NTPLocalTimeData data;

    /// The device's UTC time minus the offset (applied as a single-precision number of seconds).
    DateTime UtcNow() const;
    /// The device's local time minus the offset.
    DateTime Now() const;
    /// Corrects the offset from the network time; `onDone` runs on the main thread afterwards.
    /// A failed query (0) leaves the offset unchanged.
    void UpdateTimeOffsetFromNTP(std::function<void()> onDone);
    /// The same as an awaitable task.
    engine::Task<> UpdateTimeOffsetFromNTP();
    /// Loads the record and computes the offset; run at start and on coming to the foreground.
    void SessionStart();
    /// Stores the save point and saves the record; run on going to the background and on quit.
    void SessionEnd();

    /// Device UTC seconds since 1970.
    int64_t getTimestamp() const;
    /// Device uptime in seconds, -1 when unknown.
    int64_t getUptime() const;
    /// The offset now, from the record's save point.
    int64_t getOffset() const;
    /// off1 + (ts2 - ts1) - (up2 - up1); 0 when up2 < up1 (the device restarted in between).
    static int64_t calculateOffset(int64_t ts1, int64_t ts2, int64_t up1, int64_t up2, int64_t off1);
    /// Makes now the record's save point with the network time `ntpTimestamp` as the truth
    /// (memory only; saved at the session's end).
    void UpdateOffset(int64_t ntpTimestamp);
    /// Milliseconds since 1970-01-01 UTC of `dateTime` converted to UTC.
    static int64_t GetTimeStamp(DateTime dateTime);

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    static inline engine::Ref<NTPLocalTime> instance_;
};

}  // namespace ostra
