#pragma once
// HTTP(S) requests for game services. Transfers run on one worker thread of the platform layer
// (libcurl's multi interface, so several requests proceed at once); each result is posted to
// the main-thread queue of the task scheduler and delivered in the Coroutines phase of a later
// frame, never inside Send.
// Certificates and host names of https addresses are always checked against the system's trust
// store; there is no switch to turn that off. Only http and https addresses are accepted, and
// redirects may only lead to https.
//
// The client is a per-engine service: destroying the engine aborts what is still in flight and
// drops its callbacks unrun. Tests can replace the network with a fake transport.

#include "engine/async/MainThreadQueue.h"
#include "engine/async/Task.h"
#include "engine/core/Engine.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

/// What to send. Defaults give a GET with a 10 s time-out.
struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;
    HttpHeaders headers;
    /// Sent with POST only.
    std::string body;
    /// Whole transfer, connecting included; 0 or less means no limit.
    float timeoutSeconds = 10.0f;
    /// An answer body larger than this is refused as an error.
    int64_t maxResponseBytes = 32 * 1024 * 1024;
};

/// What came back. `networkError` covers everything that kept an answer from arriving
/// (resolution, connection, certificate, time-out, refused address); an answer that did arrive
/// has its status, whatever it is.
struct HttpResponse {
    bool networkError = false;
    bool timedOut = false;
    /// The HTTP status of the last answer; 0 when none arrived.
    int status = 0;
    /// Headers of the last answer (names as sent), in order.
    HttpHeaders headers;
    std::string body;
    /// Why the request failed; empty on a 2xx answer.
    std::string error;

    /// True for an answer with a 2xx status.
    bool Succeeded() const { return !networkError && status >= 200 && status < 300; }
    /// The first header of that name (case-insensitive), or empty.
    std::string Header(const std::string& name) const;
};

/// Replaces the network in tests: called on the worker thread for each request.
using HttpTransport = std::function<HttpResponse(const HttpRequest&)>;

class Http final : public EngineService {
public:
    explicit Http(Engine& engine);
    ~Http() override;

    /// The current engine's client.
    static Http& Current() { return Engine::Current().Service<Http>(); }

    /// Starts a request; `onDone` runs on the main thread in a later frame with the result.
    /// Returns an id for Cancel (> 0). A request that cannot even start (bad address) is still
    /// answered through `onDone`, as a network error.
    int Send(HttpRequest request, std::function<void(const HttpResponse&)> onDone);
    /// The same as a task: awaiting it yields the response (a failure is a response too, never
    /// an exception).
    Task<HttpResponse> SendAsync(HttpRequest request);
    /// Aborts a request; its callback will not run. Unknown or finished ids are ignored.
    void Cancel(int id);
    /// Requests sent whose callbacks have not run yet.
    int pendingCount() const { return static_cast<int>(inbox_->callbacks.size()); }

    /// Routes every later request to `transport` instead of the network (null restores it).
    void SetTransport(HttpTransport transport);

    /// Runs one request on the calling thread and blocks until it ends. For worker threads of
    /// the platform layer; the main thread uses Send.
    static HttpResponse Perform(const HttpRequest& request);

private:
    struct Job {
        int id;
        HttpRequest request;
        HttpTransport transport;  // set when a fake answers this request
    };
    struct Done {
        int id;
        HttpResponse response;
    };
    struct Transfer;
    // The callbacks waiting for answers. Main thread only; the worker's posts reach it through
    // a weak handle, so an answer arriving after the client is gone is simply dropped.
    struct Inbox {
        std::unordered_map<int, std::function<void(const HttpResponse&)>> callbacks;
        void Deliver(int id, const HttpResponse& response);
    };

    void Post(std::vector<Done>& done);
    void WorkerLoop();
    void StartTransfer(Job job, std::vector<std::unique_ptr<Transfer>>& live);
    void Wake();

    int nextId_ = 1;
    HttpTransport transport_;
    std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
    std::shared_ptr<MainThreadQueue> queue_;

    // Shared with the worker, under mutex_.
    std::mutex mutex_;
    std::deque<Job> jobs_;
    std::vector<int> cancelled_;
    bool stop_ = false;

    void* multi_ = nullptr;  // CURLM*, used by the worker only (wake-up excepted)
    std::thread worker_;
};

}  // namespace engine
