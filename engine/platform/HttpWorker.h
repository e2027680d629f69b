#pragma once
// HTTP(S) transfers below the engine's main-thread services: libcurl's multi interface on one
// thread of its own, so several requests proceed at once. Finished transfers are reported
// through a callback on that thread; handing them to the main thread is the job of the service
// above (engine/net/Http). This layer knows nothing of the engine, its tasks or its log.
//
// Certificates and host names of https addresses are always checked against the system's trust
// store (plus any authority added with TrustAuthority); there is no switch to turn that off.
// TLS 1.2 is the oldest version spoken. Only http and https addresses are accepted, and
// redirects may only lead to https (at most 5). Header values with line breaks are refused.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

/// How far a transfer's answer body has come. The worker thread writes it as bytes arrive and
/// any thread may read it meanwhile; shared through HttpRequest::progress.
struct HttpProgress {
    /// Body bytes of the last answer received so far (after decoding).
    std::atomic<int64_t> received{0};
    /// The length the last answer announced, or -1 while none is known.
    std::atomic<int64_t> expected{-1};

    /// received / expected, clamped to 0..1; 0 while no length is announced.
    float Fraction() const;
};

/// What to send. Defaults give a GET with a 10 s time-out.
struct HttpRequest {
    static constexpr float kDefaultTimeoutSeconds = 10.0f;
    /// Longer time-outs are cut to this (a day), so that any float gives a defined limit.
    static constexpr float kMaxTimeoutSeconds = 86400.0f;

    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;
    HttpHeaders headers;
    /// Sent with POST only.
    std::string body;
    /// Whole transfer, connecting included. 0 or less (or not a number) means the default,
    /// never "no limit": a request that hangs must not hold its callback forever.
    float timeoutSeconds = kDefaultTimeoutSeconds;
    /// An answer body larger than this is refused as an error.
    int64_t maxResponseBytes = 32 * 1024 * 1024;
    /// When set, the body is written to this file as it arrives instead of into
    /// HttpResponse::body (the cap counts the bytes as they are written). The file is created
    /// or truncated; unless a 2xx answer arrived whole it is removed again.
    std::string saveToFile;
    /// When set, kept up to date while the answer arrives.
    std::shared_ptr<HttpProgress> progress;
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

class HttpWorker {
public:
    /// Called on the worker thread once per started request that was not cancelled.
    using Finished = std::function<void(int id, HttpResponse response)>;

    /// Starts the worker thread. Without a transfer pool (see ok()) there is no thread, and every
    /// request is reported at once, on the calling thread, as a network error.
    explicit HttpWorker(Finished onFinished);
    /// Aborts what is still in flight (no report for it) and joins the thread.
    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

    /// False when the transfer pool could not be made.
    bool ok() const { return multi_ != nullptr; }
    /// Queues a request under `id`; `fake`, when set, answers it instead of the network.
    void Start(int id, HttpRequest request, HttpTransport fake = {});
    /// Aborts a request; it will not be reported. Unknown or finished ids are ignored.
    void Cancel(int id);

    /// Trusts one more certificate authority (a PEM certificate) for every later transfer, in
    /// addition to the system store; checks stay on. For a private service's authority, or a
    /// test's. False when the text is no certificate.
    static bool TrustAuthority(const std::string& pem);
    /// Drops every authority added with TrustAuthority.
    static void ForgetTrustedAuthorities();

    /// Runs one request on the calling thread and blocks until it ends.
    static HttpResponse Perform(const HttpRequest& request);
    /// The limit a request's transfer gets, in milliseconds (see HttpRequest::timeoutSeconds).
    static long TimeoutMilliseconds(const HttpRequest& request);

private:
    struct Job {
        int id;
        HttpRequest request;
        HttpTransport fake;
    };
    struct Transfer;

    void Loop();
    static void SaveFakeBody(const std::string& path, HttpResponse& r);
    void StartTransfer(Job job, std::vector<std::unique_ptr<Transfer>>& live);
    void Report(int id, HttpResponse response);
    void Wake();

    Finished onFinished_;
    // Shared with the worker, under mutex_.
    std::mutex mutex_;
    std::deque<Job> jobs_;
    std::vector<int> cancelled_;
    bool stop_ = false;

    void* multi_ = nullptr;  // CURLM*, used by the worker only (wake-up excepted)
    std::thread thread_;
};

}  // namespace engine
