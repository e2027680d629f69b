#include "game/framework/NetworkTime.h"

#include "game/framework/DateTime.h"

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Udp.h"

#include <memory>
#include <mutex>
#include <thread>

namespace ostra {
namespace {

constexpr uint64_t kSecondsFrom1900To1970 = 2'208'988'800ull;
constexpr const char* kErrorLine = "FetchNetworkTime From Server Error";

// One query in flight. The worker fills the result and the line to log, then sets `done` last
// (release); the main thread reads `done` (acquire) once per frame before anything else.
struct Query {
    std::string host;
    uint16_t port = 123;
    int timeoutMs = 5000;
    int64_t result = 0;
    bool failed = false;
    std::string line;
    std::atomic<bool> done{false};
    std::function<void(int64_t)> onDone;
    std::thread worker;
};

void RunQuery(Query& q) {
    engine::UdpAnswer answer = engine::Udp::Exchange(q.host, q.port, NetworkTime::BuildRequest(), q.timeoutMs, 512);
    uint64_t ms1900 = 0;
    if (answer.ok && NetworkTime::ReadTransmitMilliseconds(answer.data, ms1900)) {
        q.result = NetworkTime::ToUnixSeconds(ms1900);
        DateTime local = DateTime::FromUnixMilliseconds(static_cast<int64_t>(ms1900) -
                                                        static_cast<int64_t>(kSecondsFrom1900To1970 * 1000))
                             .ToLocalTime();
        q.line = "From Server: " + local.ToString() + " " + std::to_string(ms1900);
    } else {
        q.failed = true;
        q.result = 0;
        q.line = std::string(kErrorLine) + " (" + (answer.ok ? "answer of " + std::to_string(answer.data.size()) + " bytes" : answer.error) + ")";
    }
    NetworkTime::curTimestamp.store(q.result, std::memory_order_release);
    NetworkTime::isFinish.store(true, std::memory_order_release);
    q.done.store(true, std::memory_order_release);
}

// The queries of one engine: polled each frame (with the other continuations), joined when the
// engine goes away so that no worker outlives the world it would report to.
class NetworkTimeQueries : public engine::EngineService {
public:
    explicit NetworkTimeQueries(engine::Engine& engine) : engine_(engine) {
        hook_ = engine_.AddHook(engine::FramePhase::Coroutines, [this] { Poll(); });
    }
    ~NetworkTimeQueries() override {
        engine_.RemoveHook(hook_);
        for (auto& q : queries_)
            if (q->worker.joinable()) q->worker.join();
    }

    void Start(std::unique_ptr<Query> q) {
        Query& ref = *q;
        queries_.push_back(std::move(q));
        ref.worker = std::thread([&ref] { RunQuery(ref); });
    }

private:
    void Poll() {
        // Completed queries leave the list before their callbacks run, so a callback may start
        // another query.
        std::vector<std::unique_ptr<Query>> finished;
        for (size_t i = 0; i < queries_.size();) {
            if (queries_[i]->done.load(std::memory_order_acquire)) {
                finished.push_back(std::move(queries_[i]));
                queries_.erase(queries_.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
        for (auto& q : finished) {
            q->worker.join();
            if (q->failed)
                engine::Log::Error(q->line);
            else
                engine::Log::Info(q->line);
            if (q->onDone) q->onDone(q->result);
        }
    }

    engine::Engine& engine_;
    int hook_ = 0;
    std::vector<std::unique_ptr<Query>> queries_;
};

}  // namespace

std::vector<uint8_t> NetworkTime::BuildRequest() {
    std::vector<uint8_t> request(48, 0);
    request[0] = 0x1B;
    return request;
}

bool NetworkTime::ReadTransmitMilliseconds(const std::vector<uint8_t>& answer, uint64_t& millisecondsSince1900) {
    if (answer.size() < 48) return false;
    auto be32 = [&](size_t at) {
        return (static_cast<uint64_t>(answer[at]) << 24) | (static_cast<uint64_t>(answer[at + 1]) << 16) |
               (static_cast<uint64_t>(answer[at + 2]) << 8) | static_cast<uint64_t>(answer[at + 3]);
    };
    const uint64_t seconds = be32(40);
    const uint64_t fraction = be32(44);
    millisecondsSince1900 = seconds * 1000 + (fraction * 1000) / 0x100000000ull;
    return true;
}

int64_t NetworkTime::ToUnixSeconds(uint64_t millisecondsSince1900) {
    return (static_cast<int64_t>(millisecondsSince1900) - static_cast<int64_t>(kSecondsFrom1900To1970 * 1000)) / 1000;
}

void NetworkTime::GetTimestamp(std::function<void(int64_t)> onDone) {
    isFinish.store(false, std::memory_order_release);
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    if (!engine) {
        engine::Log::Error(std::string(kErrorLine) + " (no engine running to deliver the answer)");
        if (onDone) onDone(0);
        return;
    }
    auto q = std::make_unique<Query>();
    q->host = engine::Config::GetString(kServerSetting, kDefaultServer);
    int port = engine::Config::GetInt(kPortSetting, 123);
    q->port = static_cast<uint16_t>(port > 0 && port < 65536 ? port : 123);
    q->timeoutMs = engine::Config::GetInt(kTimeoutSetting, 5000);
    q->onDone = std::move(onDone);
    engine->Service<NetworkTimeQueries>().Start(std::move(q));
}

engine::Task<int64_t> NetworkTime::GetTimestamp() {
    engine::TaskCompletionSource<int64_t> done;
    GetTimestamp([done](int64_t seconds) { done.TrySetResult(seconds); });
    return done.task();
}

}  // namespace ostra
