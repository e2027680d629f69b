#include "game/framework/AsyncHelp.h"

#include "engine/core/Config.h"
#include "support/EngineFixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

// Answers one SNTP request on 127.0.0.1 with a fixed transmit time.
class OneShotTimeServer {
public:
    explicit OneShotTimeServer(uint32_t seconds1900) {
        fd_ = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        timeval tv{3, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        thread_ = std::thread([this, seconds1900] {
            unsigned char buf[48];
            sockaddr_in from{};
            socklen_t fromLen = sizeof from;
            if (::recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &fromLen) <= 0) return;
            unsigned char answer[48] = {0x1C};
            for (int i = 0; i < 4; ++i) answer[40 + i] = static_cast<unsigned char>(seconds1900 >> (24 - 8 * i));
            ::sendto(fd_, answer, sizeof answer, 0, reinterpret_cast<sockaddr*>(&from), fromLen);
        });
    }
    ~OneShotTimeServer() {
        thread_.join();
        ::close(fd_);
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

class AsyncTimestamp : public ostra_test::EngineFixture {
protected:
    ~AsyncTimestamp() override { engine::Config::Clear(); }
    int64_t Await(engine::Task<int64_t>& task) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frame();
        }
        return task.IsCompletedSuccessfully() ? task.Result() : -1;
    }
};

TEST_F(AsyncTimestamp, ForwardsTheNetworkTimeAndItsFailure) {
    {
        OneShotTimeServer server(3913056000u);
        engine::Config::Set("network.ntp.server", "127.0.0.1");
        engine::Config::Set("network.ntp.port", std::to_string(server.port()));
        auto task = ostra::AsyncHelp::GetTimestamp();
        EXPECT_FALSE(task.IsCompleted());
        EXPECT_EQ(Await(task), 1704067200);
    }
    engine::Config::Set("network.ntp.port", "1");  // nobody answers there
    engine::Config::Set("network.ntp.timeoutMs", "200");
    engine::LogCapture log;
    auto failed = ostra::AsyncHelp::GetTimestamp();
    EXPECT_EQ(Await(failed), 0);
}

}  // namespace
