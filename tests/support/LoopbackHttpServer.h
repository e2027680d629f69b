#pragma once
// A plain-HTTP server on 127.0.0.1 at a free port, for client tests. Register handlers on
// server() first, then Start(); the destructor stops it and joins its thread.

#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace ostra_test {

class LoopbackHttpServer {
public:
    /// Serves plain HTTP, or whatever `server` speaks (an httplib::SSLServer, say).
    explicit LoopbackHttpServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
        : server_(std::move(server)) {
        // One request per connection: a kept-alive idle connection would hold stop() for the
        // whole keep-alive time-out.
        server_->set_keep_alive_max_count(1);
    }
    ~LoopbackHttpServer() {
        server_->stop();
        if (thread_.joinable()) thread_.join();
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    httplib::Server& server() { return *server_; }

    /// Binds and starts serving; the socket listens before this returns, so requests made at
    /// once wait in the backlog instead of being refused.
    bool Start() {
        port_ = server_->bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return false;
        thread_ = std::thread([this] { server_->listen_after_bind(); });
        // stop() before the loop runs would be lost and the join would hang.
        while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
    int port() const { return port_; }
    /// "http://127.0.0.1:PORT" + path (or another scheme).
    std::string Url(const std::string& path, const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace ostra_test
