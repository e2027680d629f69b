/*
 * Checks the awaitable timestamp first against a UDP responder on the loopback address, then
 * against a port with no server behind it.
 */
#include "LoopbackTimeServer.h"

#include "game/framework/AsyncHelp.h"

#include "engine/core/Config.h"
#include "support/EngineFixture.h"

#include <chrono>
#include <thread>

namespace {

class AsyncTimestamp : public ostra_test::EngineFixture {
protected:
    ~AsyncTimestamp() override { engine::Config::Clear(); }
    int64_t Await(engine::Task<int64_t>& task) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frame();
        }
        // -1 marks a task that faulted or did not finish within five seconds, which keeps it apart
        // from the 0 that a failed query yields.
        return task.IsCompletedSuccessfully() ? task.Result() : -1;
    }
};

TEST_F(AsyncTimestamp, ForwardsTheNetworkTimeAndItsFailure) {
    {
        LoopbackTimeServer server(LoopbackTimeServer::Answer(3913056000u));
        engine::Config::Set("network.ntp.server", "127.0.0.1");
        engine::Config::Set("network.ntp.port", std::to_string(server.port()));
        auto task = ostra::AsyncHelp::GetTimestamp();
        EXPECT_FALSE(task.IsCompleted());
        // The answer's 3913056000 counts from 1900; less the 2208988800 seconds up to 1970 it
        // gives 1704067200.
        EXPECT_EQ(Await(task), 1704067200);
    }
    engine::Config::Set("network.ntp.port", "1");  // nobody answers there
    engine::Config::Set("network.ntp.timeoutMs", "200");
    engine::LogCapture log;
    auto failed = ostra::AsyncHelp::GetTimestamp();
    EXPECT_EQ(Await(failed), 0);
}

}  // namespace
