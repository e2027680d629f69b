#pragma once
// A loopback HTTP server for game tests, which may not include cpp-httplib (its OpenSSL include
// meets the game's stand-ins): the server lives in the support library and is reached through
// plain structs. Handlers run on the server's thread.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ostra_test {

struct LoopbackRequest {
    std::string method;
    std::string path;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string Header(const std::string& name) const;
};

struct LoopbackReply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    /// Waits this long before answering (time-out tests).
    int delayMs = 0;
    /// Sends only the first half of the body under a full Content-Length, then drops the
    /// connection.
    bool cutHalfway = false;
    /// When set, sends the first half of the body and waits (10 s at most) until this answers
    /// true before the rest (progress tests).
    std::function<bool()> holdHalfwayUntil = nullptr;
    /// With holdHalfwayUntil: false sends the body in chunks, with no length announced.
    bool announceLength = true;
};

class LoopbackService {
public:
    using Handler = std::function<LoopbackReply(const LoopbackRequest&)>;

    /// Serves every GET and POST with `handler` on 127.0.0.1 at a free port.
    explicit LoopbackService(Handler handler);
    ~LoopbackService();
    LoopbackService(const LoopbackService&) = delete;
    LoopbackService& operator=(const LoopbackService&) = delete;

    bool ok() const;
    /// "http://127.0.0.1:PORT" + path.
    std::string Url(const std::string& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace ostra_test
