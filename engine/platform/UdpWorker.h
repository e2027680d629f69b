#pragma once
// UDP exchanges (Udp::Exchange) off the calling thread: one thread of the platform layer runs
// them one after another and reports each through a callback on that thread. Handing results
// to the main thread is the job of the service above (engine/net/UdpService). Exchanges are
// short and rare (the network time), so one at a time is enough; a cancelled or abandoned
// exchange stops waiting at once.

#include "engine/platform/Udp.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

/// One request/answer exchange to run.
struct UdpExchange {
    std::string host;
    uint16_t port = 0;
    std::vector<uint8_t> request;
    int timeoutMs = 5000;
    /// Longer answers are cut there.
    size_t maxAnswer = 1024;
};

class UdpWorker {
public:
    /// Called on the worker thread once per exchange that was not cancelled.
    using Finished = std::function<void(int id, UdpAnswer answer)>;

    explicit UdpWorker(Finished onFinished);
    /// Drops queued exchanges, ends the running one's wait (no report for either) and joins.
    ~UdpWorker();
    UdpWorker(const UdpWorker&) = delete;
    UdpWorker& operator=(const UdpWorker&) = delete;

    /// Queues an exchange under `id`.
    void Start(int id, UdpExchange exchange);
    /// Drops an exchange; it will not be reported. Unknown or finished ids are ignored.
    void Cancel(int id);

private:
    void Loop();
    void Wake();
    // Ends the running exchange `id`; true when its answer is to be dropped.
    bool FinishRunning(int id);

    Finished onFinished_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<int, UdpExchange>> jobs_;
    std::vector<int> cancelled_;
    int running_ = 0;  // id of the exchange in progress, 0 for none
    bool stop_ = false;
    int wakeRead_ = -1;  // a pipe whose read end ends the running exchange's wait
    int wakeWrite_ = -1;
    std::thread thread_;
};

}  // namespace engine
