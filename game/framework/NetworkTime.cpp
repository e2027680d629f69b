/*
 * Asks a time server for the current time over UDP and turns the answer into whole Unix seconds.
 * GetTimestamp hands the request to the engine's UDP service; when the exchange ends, Finish
 * checks and converts the answer through ReadAnswer and ToUnixSeconds, publishes the result in the
 * two shared atomics and then calls the caller's callback. The task overload wraps the callback
 * one. A failed exchange and a rejected answer both end in 0, so only the log tells them apart.
 */
#include "game/framework/NetworkTime.h"

#include "game/base/DateTime.h"

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/UdpService.h"

namespace ostra {
namespace {

constexpr uint64_t kSecondsFrom1900To1970 = 2'208'988'800ull;
constexpr const char* kErrorLine = "FetchNetworkTime From Server Error";

// Runs on the main thread when the engine's UDP service hands the answer over.
void Finish(const engine::UdpAnswer& answer, const std::function<void(int64_t)>& onDone) {
    uint64_t ms1900 = 0;
    std::string why;
    int64_t result = 0;
    if (answer.ok && NetworkTime::ReadAnswer(answer.data, ms1900, why)) {
        result = NetworkTime::ToUnixSeconds(ms1900);
        DateTime local = DateTime::FromUnixMilliseconds(static_cast<int64_t>(ms1900) -
                                                        static_cast<int64_t>(kSecondsFrom1900To1970 * 1000))
                             .ToLocalTime();
        engine::Log::Info("From Server: " + local.ToString() + " " + std::to_string(ms1900));
    } else {
        engine::Log::Error(std::string(kErrorLine) + " (" + (answer.ok ? why : answer.error) + ")");
    }
    // The result is stored before the flag, so a thread that sees isFinish true through an
    // acquiring load also sees this result. Both come before onDone, so the callback can read them
    // too.
    NetworkTime::curTimestamp.store(result, std::memory_order_release);
    NetworkTime::isFinish.store(true, std::memory_order_release);
    if (onDone) onDone(result);
}

// Reads bytes[at] to bytes[at + 3] without a bounds check, so callers check the length first.
// Bytes 00 00 01 02 give 258.
uint64_t BigEndian32(const std::vector<uint8_t>& bytes, size_t at) {
    return (static_cast<uint64_t>(bytes[at]) << 24) | (static_cast<uint64_t>(bytes[at + 1]) << 16) |
           (static_cast<uint64_t>(bytes[at + 2]) << 8) | static_cast<uint64_t>(bytes[at + 3]);
}

}  // namespace

std::vector<uint8_t> NetworkTime::BuildRequest() {
    std::vector<uint8_t> request(48, 0);
    request[0] = 0x1B;
    return request;
}

bool NetworkTime::ReadTransmitMilliseconds(const std::vector<uint8_t>& answer,
                                           uint64_t& millisecondsSince1900) {
    if (answer.size() < 48) return false;
    const uint64_t seconds = BigEndian32(answer, 40);
    const uint64_t fraction = BigEndian32(answer, 44);
    // The fraction counts 2^-32ths of a second: 0x80000000 becomes 500 ms. Both products need 64
    // bits; in 32 they would wrap.
    millisecondsSince1900 = seconds * 1000 + (fraction * 1000) / 0x100000000ull;
    return true;
}

bool NetworkTime::ReadAnswer(const std::vector<uint8_t>& answer, uint64_t& millisecondsSince1900,
                             std::string& why) {
    if (answer.size() < 48) {
        why = "answer of " + std::to_string(answer.size()) + " bytes";
        return false;
    }
    // The first byte packs leap (2 bits), version (3) and mode (3): 0x24 is leap 0, version 4,
    // mode 4.
    const int leap = answer[0] >> 6;
    const int mode = answer[0] & 0x7;
    const int stratum = answer[1];
    // A server that is not synchronised says so with leap indicator 3; stratum 0 is a
    // kiss-of-death (or unspecified) answer whose time fields mean nothing.
    if (mode != 4) {
        why = "not a server answer (mode " + std::to_string(mode) + ")";
        return false;
    }
    if (leap == 3) {
        why = "server not synchronised";
        return false;
    }
    if (stratum < 1 || stratum > 15) {
        why = "unusable stratum " + std::to_string(stratum);
        return false;
    }
    if (BigEndian32(answer, 40) == 0 && BigEndian32(answer, 44) == 0) {
        why = "no transmit time";
        return false;
    }
    return ReadTransmitMilliseconds(answer, millisecondsSince1900);
}

int64_t NetworkTime::ToUnixSeconds(uint64_t millisecondsSince1900) {
    // The cast to signed comes before the subtraction, so a time before 1970 turns negative
    // instead of wrapping. 2,208,988,801,500 leaves 1500 ms, which gives 1.
    return (static_cast<int64_t>(millisecondsSince1900) -
            static_cast<int64_t>(kSecondsFrom1900To1970 * 1000)) /
           1000;
}

void NetworkTime::GetTimestamp(std::function<void(int64_t)> onDone) {
    // Cleared before the query starts, so that a poller does not take the previous query's finish
    // for this one's.
    isFinish.store(false, std::memory_order_release);
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    if (!engine) {
        engine::Log::Error(std::string(kErrorLine) + " (no engine running to deliver the answer)");
        if (onDone) onDone(0);
        return;
    }
    engine::UdpExchange x;
    x.host = engine::Config::GetString(kServerSetting, kDefaultServer);
    int port = engine::Config::GetInt(kPortSetting, 123);
    // Checked as an int before narrowing: 65536 would otherwise become port 0.
    x.port = static_cast<uint16_t>(port > 0 && port < 65536 ? port : 123);
    x.timeoutMs = engine::Config::GetInt(kTimeoutSetting, 5000);
    x.request = BuildRequest();
    x.maxAnswer = 512;
    auto finish = [onDone = std::move(onDone)](const engine::UdpAnswer& answer) { Finish(answer, onDone); };
    engine->Service<engine::UdpService>().Exchange(std::move(x), std::move(finish));
}

engine::Task<int64_t> NetworkTime::GetTimestamp() {
    engine::TaskCompletionSource<int64_t> done;
    // The source is captured by value because this function has returned by the time a queried
    // answer arrives.
    GetTimestamp([done](int64_t seconds) { done.TrySetResult(seconds); });
    return done.task();
}

}  // namespace ostra
