/*
 * Exercises the UDP exchange service against sockets on the loopback address: one that echoes and
 * one that stays silent. Exchanges are queued with a callback or as a task, and answers are handed
 * over on the main thread while frames run. The tests check order, failures reported as answers,
 * cancelling, and an engine destroyed while an exchange is still waiting.
 */
#include "engine/net/UdpService.h"

#include "engine/async/Task.h"
#include "engine/platform/Udp.h"
#include "support/EngineFixture.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace {

using engine::Udp;
using engine::UdpAnswer;
using engine::UdpExchange;
using engine::UdpService;

// A responder on 127.0.0.1 that echoes each datagram with one byte added, until it is destroyed.
class Echo {
public:
    Echo() {
        // Port 0 lets the system pick a free one. Binding before the thread starts means port() is
        // valid as soon as the constructor returns.
        socket_.Bind("127.0.0.1", 0);
        thread_ = std::thread([this] {
            while (!stop_) {
                std::vector<uint8_t> got;
                engine::UdpPeer from;
                // The 50 ms limit brings the loop back to stop_ regularly; a wait without end
                // would block the join in the destructor.
                if (!socket_.ReceiveFrom(got, from, 50)) continue;
                got.push_back(0xEE);
                socket_.SendTo(got, from);
            }
        });
    }
    ~Echo() {
        stop_ = true;
        // Joins before the members are destroyed, because the thread uses socket_ and stop_.
        thread_.join();
    }
    uint16_t port() const { return socket_.LocalPort(); }

private:
    Udp socket_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

UdpExchange To(uint16_t port, std::vector<uint8_t> request, int timeoutMs = 3000) {
    UdpExchange x;
    x.host = "127.0.0.1";
    x.port = port;
    x.request = std::move(request);
    x.timeoutMs = timeoutMs;
    return x;
}

// Frames run until an answer comes (RunUntil), with real time passing for the worker.
class UdpServiceTest : public ostra_test::EngineFixture {};

TEST_F(UdpServiceTest, AnswersArriveOnTheMainThreadInALaterFrameInOrder) {
    Echo echo;
    std::vector<std::vector<uint8_t>> answers;
    const std::thread::id caller = std::this_thread::get_id();
    bool otherThread = false;
    // The requests are {1}, {2} and {3}, so each echo shows which exchange it belongs to.
    for (uint8_t i = 1; i <= 3; ++i)
        UdpService::Current().Exchange(To(echo.port(), {i}), [&](const UdpAnswer& a) {
            otherThread = otherThread || std::this_thread::get_id() != caller;
            // A failed exchange still adds an entry, an empty one, so it spoils the comparison
            // below instead of leaving the wait for three answers hanging.
            answers.push_back(a.ok ? a.data : std::vector<uint8_t>{});
        });
    EXPECT_TRUE(answers.empty()) << "never inside Exchange";
    EXPECT_EQ(UdpService::Current().pendingCount(), 3);
    ASSERT_TRUE(RunUntil([&] { return answers.size() == 3; }));
    EXPECT_FALSE(otherThread);
    EXPECT_EQ(answers, (std::vector<std::vector<uint8_t>>{{1, 0xEE}, {2, 0xEE}, {3, 0xEE}}));
    EXPECT_EQ(UdpService::Current().pendingCount(), 0);
}

TEST_F(UdpServiceTest, FailuresAreAnswersAndTheTaskFormYieldsThem) {
    // Bound but never read, so datagrams have somewhere to go and no reply comes.
    Udp silent;
    ASSERT_TRUE(silent.Bind("127.0.0.1", 0));
    engine::Task<UdpAnswer> quiet = UdpService::Current().ExchangeAsync(To(silent.LocalPort(), {1}, 100));
    std::optional<UdpAnswer> unresolved;
    UdpExchange nowhere = To(123, {1});
    nowhere.host = "";
    UdpService::Current().Exchange(nowhere, [&](const UdpAnswer& a) { unresolved = a; });
    ASSERT_TRUE(RunUntil([&] { return quiet.IsCompleted() && unresolved.has_value(); }));
    // A time-out does not fault the task: it completes normally and the failure is in the answer's
    // ok and error.
    ASSERT_TRUE(quiet.IsCompletedSuccessfully());
    EXPECT_FALSE(quiet.Result().ok);
    EXPECT_NE(quiet.Result().error.find("no answer"), std::string::npos) << quiet.Result().error;
    EXPECT_FALSE(unresolved->ok);
    EXPECT_FALSE(unresolved->error.empty());
}

TEST_F(UdpServiceTest, CancelledExchangesNeverCallBackAndDoNotHoldUpTheNext) {
    Udp silent;
    ASSERT_TRUE(silent.Bind("127.0.0.1", 0));
    Echo echo;
    bool cancelledCalled = false;
    auto never = [&](const UdpAnswer&) { cancelledCalled = true; };
    // The first waits 30 s for a silent peer unless cancelling ends its wait.
    int running = UdpService::Current().Exchange(To(silent.LocalPort(), {1}, 30'000), never);
    int queued = UdpService::Current().Exchange(To(echo.port(), {2}), never);
    std::optional<UdpAnswer> after;
    UdpService::Current().Exchange(To(echo.port(), {3}), [&](const UdpAnswer& a) { after = a; });
    // Gives the first exchange a chance to start waiting before it is cancelled.
    Frames(2);
    // The queued one is cancelled first; ending the running one earlier could let it start.
    UdpService::Current().Cancel(queued);
    UdpService::Current().Cancel(running);
    UdpService::Current().Cancel(running);  // twice, and unknown ids, are ignored
    UdpService::Current().Cancel(12345);
    // The 10 s limit is well under the first exchange's 30 s, so an answer in time shows that its
    // wait was cut short.
    ASSERT_TRUE(RunUntil([&] { return after.has_value(); }, 10.0)) << "the cancelled wait went on";
    EXPECT_TRUE(after->ok) << after->error;
    // The leading 3 shows that this is the third exchange's own echo and not the cancelled second
    // one's.
    EXPECT_EQ(after->data, (std::vector<uint8_t>{3, 0xEE}));
    Frames(3);
    EXPECT_FALSE(cancelledCalled);
}

TEST(UdpServiceLifetime, AnEngineGoingAwayEndsAWaitingExchangeAtOnce) {
    Udp silent;
    ASSERT_TRUE(silent.Bind("127.0.0.1", 0));
    // Declared outside the engine's block so that it can still be read after the engine is gone.
    bool called = false;
    auto started = std::chrono::steady_clock::now();
    {
        engine::Engine engine;
        UdpService::Current().Exchange(To(silent.LocalPort(), {1}, 30'000),
                                       [&](const UdpAnswer&) { called = true; });
        engine.RunFrame(0.016f);
        // Lets the worker get into its wait, so that the destructor has a running exchange to end.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Taken after the closing brace, so the time includes the engine's destruction.
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_FALSE(called);
    EXPECT_LT(took, 10.0) << "the engine waited for the exchange's 30 s time-out";
}

}  // namespace
