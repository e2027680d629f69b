/*
 * Pins down the enciphered exchange between Network and its server: the exact request body, the
 * key lengths taken, and the limits on answers, time-outs and addresses. Send enciphers its text,
 * posts it in a JSON envelope and deciphers the answer; the fault text tells a failed posting from
 * a failed deciphering. Some tests talk to a loopback server, others replace the transport and
 * look at the HttpRequest itself.
 */
#include "game/services/Network.h"

#include "ServicesFixture.h"
#include "engine/net/Http.h"
#include "engine/platform/Crypto.h"
#include "support/LoopbackService.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <mutex>

namespace {

using ostra::Orvane::Network;
using ostra_test::LoopbackReply;
using ostra_test::LoopbackRequest;
using ostra_test::LoopbackService;

// Made with the openssl command line, independently of the code under test: AES-CBC with the
// shipped storage IV ("Zp3Nc8Hf1Yd6Jg5U"), PKCS#7, Base64.
constexpr const char* kKey32 = "0123456789abcdef0123456789abcdef";
constexpr const char* kKey16 = "0123456789abcdef";
// 16 bytes, exactly one AES block, so PKCS#7 adds a whole block of padding: 32 bytes of cipher
// text, 44 characters of Base64.
constexpr const char* kPing = R"({"route":"ping"})";
constexpr const char* kPingCipher32 = "FR1LRjqeUyMollm/QGSZ/MLK8LEhC2ogF59vzs4BjnQ=";
constexpr const char* kPingCipher16 = "Z3vVyJ+1f+e4vcyXuGd/DGaChiVfYbJ9M8ptSgcvoy4=";
// 22 bytes, padded with 10 more to fill two blocks.
constexpr const char* kAnswer = R"({"result":{"ok":true}})";
constexpr const char* kAnswerCipher32 = "kdmIHCIOogKncTTrQWaiwrzrfRzh1ES34kScLZ5LhpE=";

class NetworkTest : public ServicesTest {
protected:
    static engine::HttpResponse Ok(std::string body) {
        engine::HttpResponse r;
        r.status = 200;
        r.body = std::move(body);
        return r;
    }
    // Records what reached the server.
    struct Seen {
        std::mutex mutex;
        std::vector<LoopbackRequest> requests;
        void Add(const LoopbackRequest& r) {
            std::lock_guard lock(mutex);
            requests.push_back(r);
        }
        size_t Count() {
            std::lock_guard lock(mutex);
            return requests.size();
        }
    };
};

// Both directions are compared with fixed texts, as a round trip alone would also pass if
// enciphering and deciphering were wrong in the same way.
TEST_F(NetworkTest, KnownAnswerEnvelopeRoundTripOverLoopback) {
    Seen seen;
    LoopbackService server([&](const LoopbackRequest& r) {
        seen.Add(r);
        return LoopbackReply{200, kAnswerCipher32};
    });
    ASSERT_TRUE(server.ok());
    engine::LogCapture log;
    // The trailing "/" of the base address goes; route and base are joined by exactly one.
    Network net(kKey32, server.Url("/api/"), false);
    EXPECT_EQ(net.GetServerUrl(), server.Url("/api"));
    auto task = net.Send("CrossPromotion/getBasicInfo", std::string(kPing), 8);
    ASSERT_TRUE(Await(task));
    ASSERT_TRUE(task.IsCompletedSuccessfully()) << FaultOf(task);
    EXPECT_EQ(task.Result(), kAnswer);
    ASSERT_EQ(seen.Count(), 1u);
    // Read without the lock: the request is recorded before its reply goes out, so nothing is
    // being added once the task has ended.
    const auto& r = seen.requests[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/api/CrossPromotion/getBasicInfo");
    EXPECT_EQ(r.Header("Content-Type"), "application/json;charset=utf-8");
    // Exactly one member, "content", holding the known cipher text.
    EXPECT_EQ(r.body, std::string(R"({"content":")") + kPingCipher32 + "\"}");
    // The exchange is logged (address, plain and enciphered texts), never the key.
    EXPECT_GE(log.Count(engine::LogLevel::Info), 3);
    for (const auto& e : log.entries()) EXPECT_EQ(e.message.find(kKey32), std::string::npos) << e.message;
}

TEST_F(NetworkTest, TheCipherFollowsTheExactKeyLength) {
    std::string body;
    std::mutex m;
    // Takes the place of the network, so svc.example is not contacted, and keeps the request body
    // for the checks below.
    engine::Http::Current().SetTransport([&](const engine::HttpRequest& req) {
        std::lock_guard lock(m);
        body = req.body;
        engine::HttpResponse res;
        res.status = 200;
        res.body = kAnswerCipher32;  // deciphers only under the 32-byte key
        return res;
    });
    {
        Network net(kKey16, "https://svc.example", false);
        // The answer was made with the other key, so how this task ends is left open; only the
        // body sent is compared.
        auto task = net.Send("r", std::string(kPing), 8);
        ASSERT_TRUE(Await(task));
        // Locked only after the wait: the transport needs the same mutex, and holding it earlier
        // would block the request.
        std::lock_guard lock(m);
        EXPECT_EQ(body, std::string(R"({"content":")") + kPingCipher16 + "\"}");
    }
    // Lengths that select no cipher fail every send, with one line that does not show the key.
    for (std::string key : {std::string(), std::string("short"), std::string(kKey32).substr(0, 31),
                            std::string(kKey32) + "x", std::string(kKey16) + "01234567x"}) {
        // The lengths tried are 0, 5, 31, 33 and 25 (16 + 9), none of them an AES key length of
        // 16, 24 or 32. Clearing the body makes the emptiness check below speak for this key
        // alone.
        body.clear();
        engine::LogCapture log;
        Network net(key, "https://svc.example", false);
        auto task = net.Send("r", std::string(kPing), 8);
        ASSERT_TRUE(Await(task));
        EXPECT_TRUE(task.IsFaulted()) << key.size();
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << key.size();
        EXPECT_EQ(log.Count(engine::LogLevel::Info), 0) << "nothing is sent, so nothing is logged as sent";
        for (const auto& e : log.entries()) {
            // Searching for an empty text finds it at position 0, so without this condition the
            // check would fail for the empty key.
            if (!key.empty()) {
                EXPECT_EQ(e.message.find(key), std::string::npos);
            }
        }
        std::lock_guard lock(m);
        EXPECT_TRUE(body.empty()) << "no request leaves with an unusable key";
    }
}

TEST_F(NetworkTest, ErrorStatusFailsWithThePostJsonError) {
    LoopbackService server([](const LoopbackRequest&) { return LoopbackReply{500, "boom"}; });
    ASSERT_TRUE(server.ok());
    engine::LogCapture log;
    Network net(kKey32, server.Url(""), false);
    auto task = net.Send("x", std::string(kPing), 8);
    ASSERT_TRUE(Await(task));
    EXPECT_EQ(FaultOf(task), "Network PostJson Error");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "PostJson Error: "), 1);
}

TEST_F(NetworkTest, AnswersAboveOneMebibyteFail) {
    // Valid Base64 of whole blocks, one byte over the cap in all.
    std::string big(Network::kMaxAnswerBytes + 1, 'A');
    // big is captured by reference, so the resize below changes what the next request gets.
    LoopbackService server([&](const LoopbackRequest&) { return LoopbackReply{200, big}; });
    ASSERT_TRUE(server.ok());
    engine::LogCapture log;
    Network net(kKey32, server.Url(""), false);
    // PostJson hands back the answer as it came, so its size can be checked; Send would go on to
    // decipher it, and a run of 'A' is no cipher text made with this key.
    auto task = net.PostJson(server.Url("/x"), "{}", 8);
    ASSERT_TRUE(Await(task));
    EXPECT_EQ(FaultOf(task), "Network PostJson Error");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "larger than"), 1);
    // At the cap it still arrives.
    big.resize(Network::kMaxAnswerBytes);
    auto atCap = net.PostJson(server.Url("/x"), "{}", 8);
    ASSERT_TRUE(Await(atCap));
    ASSERT_TRUE(atCap.IsCompletedSuccessfully()) << FaultOf(atCap);
    EXPECT_EQ(atCap.Result().size(), static_cast<size_t>(Network::kMaxAnswerBytes));
}

TEST_F(NetworkTest, ShortMisalignedOrBrokenCipherTextFails) {
    std::string answer;
    std::mutex m;
    LoopbackService server([&](const LoopbackRequest&) {
        std::lock_guard lock(m);
        return LoopbackReply{200, answer};
    });
    ASSERT_TRUE(server.ok());
    // All six come with status 200, so the fault has to arise after the posting. The last is cut
    // at a whole group: 20 characters give 15 bytes, one less than a block.
    const std::string cases[] = {
        "",                                                  // no cipher text at all
        engine::Crypto::Base64Encode(std::string(8, 'x')),   // shorter than a block
        engine::Crypto::Base64Encode(std::string(20, 'x')),  // not whole blocks
        engine::Crypto::Base64Encode(std::string(32, 'x')),  // whole blocks, bad padding
        "not base64 !!",
        std::string(kAnswerCipher32).substr(0, 20),  // cut Base64
    };
    for (const auto& c : cases) {
        {
            // The lock is given up before Send, as the handler takes the same one to read the
            // answer.
            std::lock_guard lock(m);
            answer = c;
        }
        Network net(kKey32, server.Url(""), false);
        auto task = net.Send("x", std::string(kPing), 8);
        ASSERT_TRUE(Await(task));
        EXPECT_EQ(FaultOf(task), "Network Decrypt Error") << c;
    }
}

TEST_F(NetworkTest, ATimeOutEndsTheRequestAndZeroMeansThirtySeconds) {
    LoopbackService server([](const LoopbackRequest&) {
        LoopbackReply r{200, kAnswerCipher32};
        // Later than the time-out of 1 second given below, so the request has to end before the
        // answer comes.
        r.delayMs = 2500;
        return r;
    });
    ASSERT_TRUE(server.ok());
    engine::LogCapture log;
    Network net(kKey32, server.Url(""), false);
    auto task = net.Send("slow", std::string(kPing), 1);
    ASSERT_TRUE(Await(task, 10.0));
    EXPECT_EQ(FaultOf(task), "Network PostJson Error");

    std::vector<float> timeouts;
    std::mutex m;
    // From here on the same Network goes through this transport, which answers at once and notes
    // the time-out it was given.
    engine::Http::Current().SetTransport([&](const engine::HttpRequest& req) {
        std::lock_guard lock(m);
        timeouts.push_back(req.timeoutSeconds);
        return Ok(kAnswerCipher32);
    });
    // 0, -1 and -100 all turn into 30 seconds, while the positive 8 passes unchanged.
    for (int t : {0, -1, -100, 8}) {
        auto s = net.Send("x", std::string(kPing), t);
        ASSERT_TRUE(Await(s));
    }
    std::lock_guard lock(m);
    EXPECT_EQ(timeouts, (std::vector<float>{30.0f, 30.0f, 30.0f, 8.0f}));
}

TEST_F(NetworkTest, OnlyHttpsAddressesAndLoopbackHttpAreTaken) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"https://svc.example/api", true},
        {"https://svc.example", true},
        {"HTTPS://svc.example", false},
        {"http://svc.example/api", false},
        {"http://127.0.0.1:8080/x", true},
        {"http://localhost/x", true},
        {"http://[::1]:80/x", true},
        {"http://127.0.0.1.evil.example/x", false},
        {"http://user@127.0.0.1/x", false},
        {"https://", false},
        {"ftp://svc.example", false},
        {"file:///etc/passwd", false},
        {"", false},
        {"svc.example", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Network::IsAcceptedAddress(c.url), c.ok) << c.url;

    std::atomic<int> sent{0};
    engine::Http::Current().SetTransport([&](const engine::HttpRequest&) {
        ++sent;
        return Ok(kAnswerCipher32);
    });
    // Building a Network with a refused address does not fail; the error comes with Send, and sent
    // staying 0 shows that it comes before the transport.
    Network net(kKey32, "http://svc.example", false);
    auto task = net.Send("x", std::string(kPing), 8);
    ASSERT_TRUE(Await(task));
    EXPECT_EQ(FaultOf(task), "Network PostJson Error");
    EXPECT_EQ(sent.load(), 0);
}

}  // namespace
