#pragma once
// The network time: one SNTP query (RFC 4330) to the configured server, run by the engine's UDP
// service (game code owns no thread), with the result handed to the main thread. The server's
// host name, port and the receive time-out are settings ("network.ntp.server",
// "network.ntp.port", "network.ntp.timeoutMs"; see assets/Config/network.json).

#include "engine/async/Task.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ostra {

class NetworkTime {
public:
    /// Result of the last query that finished: seconds since 1970-01-01 UTC, 0 on failure.
    static inline std::atomic<int64_t> curTimestamp{0};
    /// Set, after curTimestamp, when the last query finished.
    static inline std::atomic<bool> isFinish{false};

    /// Starts a query and calls `onDone` on the main thread, during a later frame, with the
    /// network time in seconds since 1970-01-01 UTC, or 0 when it failed (logged). Without a
    /// running engine there is no main thread to hand back to: `onDone` gets 0 at once.
    static void GetTimestamp(std::function<void(int64_t)> onDone);
    /// The same as an awaitable task: yields the network time, or 0 on failure.
    static engine::Task<int64_t> GetTimestamp();

    /// The 48-byte client request: all zero but the first byte, 0x1B (version 3, client mode).
    static std::vector<uint8_t> BuildRequest();
    /// Reads the transmit timestamp of an answer as milliseconds since 1900-01-01 UTC; false for
    /// an answer shorter than 48 bytes.
    static bool ReadTransmitMilliseconds(const std::vector<uint8_t>& answer, uint64_t& millisecondsSince1900);
    /// Checks an answer before its time is believed: server mode (4), a stratum of 1 to 15, a
    /// leap indicator other than 3 (not synchronised) and a transmit time that is not zero.
    /// False with `why` set otherwise; a kiss-of-death or zeroed answer would set the clock to 1900.
    static bool ReadAnswer(const std::vector<uint8_t>& answer, uint64_t& millisecondsSince1900,
                           std::string& why);
    /// Milliseconds since 1900 as whole seconds since 1970.
    static int64_t ToUnixSeconds(uint64_t millisecondsSince1900);

    static constexpr const char* kServerSetting = "network.ntp.server";
    static constexpr const char* kPortSetting = "network.ntp.port";
    static constexpr const char* kTimeoutSetting = "network.ntp.timeoutMs";
    static constexpr const char* kDefaultServer = "pool.ntp.org";
};

}  // namespace ostra
