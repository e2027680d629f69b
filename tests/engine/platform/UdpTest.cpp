/*
 * Exercises name lookup and the one-question, one-answer exchange over loopback sockets, with no
 * outside network needed. Where a reply is wanted, a thread plays the other side while the test's
 * own thread waits in Exchange.
 */
#include "engine/platform/Udp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using engine::Udp;

TEST(Udp, ResolvesNumericAndLocalNames) {
    std::string error;
    EXPECT_EQ(Udp::Resolve("127.0.0.1", error), std::vector<std::string>{"127.0.0.1"});
    auto local = Udp::Resolve("localhost", error);
    ASSERT_FALSE(local.empty()) << error;
    EXPECT_TRUE(local.front() == "127.0.0.1" || local.front() == "::1") << local.front();
    EXPECT_TRUE(Udp::Resolve("", error).empty());
    EXPECT_FALSE(error.empty());
}

TEST(Udp, ExchangesOneDatagramWithALoopbackResponder) {
    Udp server;
    ASSERT_TRUE(server.Bind("127.0.0.1", 0));
    // Binding to port 0 lets the system pick a free port, so the number has to be read back before
    // anyone can send to it.
    ASSERT_NE(server.LocalPort(), 0);
    std::thread responder([&] {
        std::vector<uint8_t> got;
        engine::UdpPeer from;
        if (!server.ReceiveFrom(got, from, 3000)) return;
        // The extra byte tells a real reply from the request merely coming back.
        got.push_back(0xEE);
        server.SendTo(got, from);
    });
    engine::UdpAnswer answer = Udp::Exchange("127.0.0.1", server.LocalPort(), {1, 2, 3}, 3000);
    // Joined before the ASSERT, which returns on failure: destroying a thread that is still
    // joinable ends the program.
    responder.join();
    ASSERT_TRUE(answer.ok) << answer.error;
    EXPECT_EQ(answer.data, (std::vector<uint8_t>{1, 2, 3, 0xEE}));
}

TEST(Udp, ASilentPeerTimesOut) {
    Udp silent;
    ASSERT_TRUE(silent.Bind("127.0.0.1", 0));
    auto start = std::chrono::steady_clock::now();
    engine::UdpAnswer answer = Udp::Exchange("127.0.0.1", silent.LocalPort(), {1}, 100);
    auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(answer.ok);
    EXPECT_NE(answer.error.find("no answer"), std::string::npos) << answer.error;
    EXPECT_LT(waited, std::chrono::seconds(2));
}

TEST(Udp, AnAnswerFromAnotherSenderIsIgnored) {
    Udp server, stranger;
    ASSERT_TRUE(server.Bind("127.0.0.1", 0));
    ASSERT_TRUE(stranger.Bind("127.0.0.1", 0));
    std::thread responder([&] {
        std::vector<uint8_t> got;
        engine::UdpPeer from;
        if (!server.ReceiveFrom(got, from, 3000)) return;
        stranger.SendTo({9, 9}, from);  // a forged answer from another port
    });
    // The stranger's datagram does arrive at the asking socket, but its source port differs from
    // the one asked, so the exchange fails.
    engine::UdpAnswer answer = Udp::Exchange("127.0.0.1", server.LocalPort(), {1}, 200);
    responder.join();
    EXPECT_FALSE(answer.ok);
}
