#pragma once
// A plain-HTTP server on 127.0.0.1 at a free port, for client tests. Register handlers on
// server() first, then Start(); the destructor stops it and joins its thread.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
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

// Holds a handler's answer until the test lets it go, so that a test of a client's time-out
// knows that nothing but the time-out can have ended the request, however slow the machine,
// without timing anything. The server waits for its handlers when it stops, so let the answer
// go first: declared after the server, this does it on its way out.
class HeldAnswer {
public:
    HeldAnswer() : state_(std::make_shared<State>()) {}
    ~HeldAnswer() { Release(); }
    HeldAnswer(const HeldAnswer&) = delete;
    HeldAnswer& operator=(const HeldAnswer&) = delete;

    void Release() {
        {
            std::lock_guard<std::mutex> lock(state_->mutex);
            state_->released = true;
        }
        state_->changed.notify_all();
    }
    /// For the handler to call before it answers; it keeps the state alive while it waits, and
    /// gives up after `limit` so that a test that fails never hangs.
    std::function<void()> Wait(std::chrono::seconds limit = std::chrono::seconds(60)) const {
        return [state = state_, limit] {
            std::unique_lock<std::mutex> lock(state->mutex);
            state->changed.wait_for(lock, limit, [&] { return state->released; });
        };
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool released = false;
    };
    std::shared_ptr<State> state_;
};

}  // namespace ostra_test
