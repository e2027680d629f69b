/*
 * Checks the HTTP service through real requests to a loopback server, plus one fake transport.
 * Send returns before any answer, and callbacks run on the main thread while frames are run, so
 * the tests pump frames with RunUntil until a captured result is filled. Covered are plain
 * answers, error statuses, time-outs, refused requests, certificates, cancelling and awaiting. The
 * last two tests call HttpWorker directly and need neither an engine nor frames.
 */
#include "engine/net/Http.h"

#include "engine/async/Task.h"

#include "support/EngineFixture.h"
#include "support/LoopbackHttpServer.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <atomic>
#include <chrono>
#include <limits>
#include <optional>
#include <thread>

namespace {

using engine::Http;
using engine::HttpRequest;
using engine::HttpResponse;
using ostra_test::LoopbackHttpServer;

class HttpTest : public ostra_test::EngineFixture {
protected:
    // Pumps frames until the callback stores its answer or the wait runs out; an empty optional
    // means the callback never ran. The callback writes to a local by reference, so the wait must
    // be longer than the request's own time-out.
    std::optional<HttpResponse> SendAndWait(HttpRequest request, double seconds = 5.0) {
        std::optional<HttpResponse> result;
        Http::Current().Send(std::move(request), [&](const HttpResponse& r) { result = r; });
        RunUntil([&] { return result.has_value(); }, seconds);
        return result;
    }

    static HttpRequest Get(std::string url, float timeout = 5.0f) {
        HttpRequest r;
        r.url = std::move(url);
        r.timeoutSeconds = timeout;
        return r;
    }
};

TEST_F(HttpTest, LoopbackAnswerArrivesOnTheMainThreadInALaterFrame) {
    LoopbackHttpServer srv;
    srv.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("X-Answer", "42");
        res.set_content("{\"ok\":true}", "application/json");
    });
    ASSERT_TRUE(srv.Start());

    std::optional<HttpResponse> result;
    std::thread::id calledOn;
    int frameSeen = -1;
    // The callback notes its thread and frame, which are compared below with the thread that runs
    // the frames. frameSeen starts at -1, so a callback that never ran cannot satisfy the check
    // for frame 1 or later.
    Http::Current().Send(Get(srv.Url("/hello")), [&](const HttpResponse& r) {
        result = r;
        calledOn = std::this_thread::get_id();
        frameSeen = engine.time().frameCount;
    });
    EXPECT_FALSE(result.has_value()) << "never answered inside Send";
    ASSERT_TRUE(RunUntil([&] { return result.has_value(); }));

    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_GE(frameSeen, 1);
    EXPECT_TRUE(result->Succeeded());
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, "{\"ok\":true}");
    // The server sent "X-Answer"; the lower-case lookup shows that header names are matched
    // without regard to case.
    EXPECT_EQ(result->Header("x-answer"), "42");
    EXPECT_TRUE(result->error.empty());
    EXPECT_EQ(Http::Current().pendingCount(), 0);
}

TEST_F(HttpTest, PostCarriesHeadersAndBody) {
    LoopbackHttpServer srv;
    srv.server().Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(
            req.get_header_value("X-Token") + "|" + req.get_header_value("Content-Type") + "|" + req.body,
            "text/plain");
    });
    ASSERT_TRUE(srv.Start());

    HttpRequest req = Get(srv.Url("/echo"));
    req.method = HttpRequest::Method::Post;
    req.headers = {{"X-Token", "abc"}, {"Content-Type", "application/json"}};
    // The explicit length is needed because a plain C string would end at the NUL: 7 bytes of
    // JSON, the NUL and 4 bytes of "tail" make 12.
    req.body = std::string("{\"a\":1}\0tail", 12);  // binary-safe: the NUL and what follows travel too
    auto r = SendAndWait(req);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->body, "abc|application/json|" + req.body);
}

TEST_F(HttpTest, ErrorStatusIsAnAnswerNotANetworkError) {
    LoopbackHttpServer srv;
    srv.server().Get("/missing", [](const httplib::Request&, httplib::Response& res) {
        res.status = 404;
        res.set_content("nope", "text/plain");
    });
    ASSERT_TRUE(srv.Start());
    auto r = SendAndWait(Get(srv.Url("/missing")));
    ASSERT_TRUE(r.has_value());
    // networkError is kept for requests that got no usable answer. A 404 keeps its status and
    // body, yet Succeeded() is false and error names the status.
    EXPECT_FALSE(r->networkError);
    EXPECT_FALSE(r->Succeeded());
    EXPECT_EQ(r->status, 404);
    EXPECT_EQ(r->body, "nope");
    EXPECT_NE(r->error.find("404"), std::string::npos) << r->error;
}

TEST_F(HttpTest, SlowServerTimesOut) {
    LoopbackHttpServer srv;
    // The server answers only after the request has ended, so the time-out ended it.
    ostra_test::HeldAnswer held;
    // The handler holds its own copy of the wait function. held is declared after srv and so is
    // destroyed before it, while the server still exists.
    srv.server().Get("/slow", [wait = held.Wait()](const httplib::Request&, httplib::Response& res) {
        wait();
        res.set_content("late", "text/plain");
    });
    ASSERT_TRUE(srv.Start());
    auto started = std::chrono::steady_clock::now();
    // The request gives up after 0.25 s while SendAndWait allows 5 s, so an answer that arrives
    // here comes from the request's own time-out.
    auto r = SendAndWait(Get(srv.Url("/slow"), 0.25f));
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    ASSERT_TRUE(r.has_value()) << "no answer within 20 times the time-out";
    EXPECT_TRUE(r->networkError);
    EXPECT_TRUE(r->timedOut);
    EXPECT_EQ(r->status, 0);
    EXPECT_TRUE(r->body.empty());
    EXPECT_FALSE(r->error.empty());
    // A lower bound: a loaded machine can only make the wait longer.
    EXPECT_GE(took, 0.2) << "the request waited for its time-out";
}

TEST_F(HttpTest, RequestsThatMustNotGoOutAreRefused) {
    // Atomic because the handlers run on server threads, and declared before srv so that it
    // outlives them. Only /x counts.
    std::atomic<int> hits{0};
    LoopbackHttpServer srv;
    srv.server().Get("/x", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.set_content("x", "text/plain");
    });
    // This address itself may be reached; what must not happen is the second hop to plain http,
    // which would show up as a hit on /x.
    srv.server().Get("/to-plain", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(srv.Url("/x"));
    });
    ASSERT_TRUE(srv.Start());

    struct Case {
        const char* what;
        HttpRequest request;
    };
    HttpRequest injected = Get(srv.Url("/x"));
    // Written out as it stands, the line break would end X-A and start a second header, X-Evil.
    injected.headers = {{"X-A", "1\r\nX-Evil: 1"}};
    HttpRequest badName = Get(srv.Url("/x"));
    badName.headers = {{"X A", "1"}};
    std::vector<Case> cases = {
        {"empty address", Get("")},
        {"file scheme", Get("file:///etc/hostname")},
        {"other scheme", Get("ftp://127.0.0.1:" + std::to_string(srv.port()) + "/x")},
        {"line break in a header value", injected},
        {"space in a header name", badName},
        {"redirect to plain http", Get(srv.Url("/to-plain"))},
    };
    for (auto& c : cases) {
        auto r = SendAndWait(c.request);
        ASSERT_TRUE(r.has_value()) << c.what;
        EXPECT_FALSE(r->Succeeded()) << c.what;
        EXPECT_FALSE(r->error.empty()) << c.what;
    }
    EXPECT_EQ(hits.load(), 0);
}

// A server whose certificate nobody vouches for must be refused, host name or not.
TEST_F(HttpTest, SelfSignedCertificateIsRefused) {
    // Builds a self-signed certificate in memory, valid for one hour, so that no key file is
    // needed.
    EVP_PKEY* key = EVP_EC_gen("P-256");
    ASSERT_NE(key, nullptr);
    X509* cert = X509_new();
    // The version field counts from zero, so 2 means X.509 v3.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    // The name matches the address being called, so the refusal comes from the missing trust and
    // not from a wrong host.
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // Issuer equal to subject, together with signing by its own key, makes it self-signed.
    X509_set_issuer_name(cert, name);
    // Signing comes last because the signature covers all the fields set above. X509_sign returns
    // the signature's size, or 0 on failure.
    ASSERT_GT(X509_sign(cert, key, EVP_sha256()), 0);

    std::atomic<int> hits{0};
    LoopbackHttpServer srv(std::make_unique<httplib::SSLServer>(cert, key));
    // The server's TLS context holds its own references by now, so these can be dropped.
    X509_free(cert);
    EVP_PKEY_free(key);
    ASSERT_TRUE(srv.server().is_valid());
    srv.server().Get("/x", [&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.set_content("secret", "text/plain");
    });
    ASSERT_TRUE(srv.Start());

    auto r = SendAndWait(Get(srv.Url("/x", "https")));
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->networkError);
    EXPECT_FALSE(r->timedOut);
    EXPECT_TRUE(r->body.empty());
    EXPECT_NE(r->error.find("certificate"), std::string::npos) << r->error;
    // The handshake fails before any HTTP request is sent, so the handler must not have run.
    EXPECT_EQ(hits.load(), 0);
}

TEST_F(HttpTest, CancelledAndOrphanedRequestsNeverCallBack) {
    LoopbackHttpServer srv;
    srv.server().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        res.set_content("late", "text/plain");
    });
    ASSERT_TRUE(srv.Start());

    bool cancelledCalled = false;
    int id =
        Http::Current().Send(Get(srv.Url("/slow")), [&](const HttpResponse&) { cancelledCalled = true; });
    Http::Current().Cancel(id);
    // Cancel takes the request off the pending count at once, without waiting for the server's 300
    // ms.
    EXPECT_EQ(Http::Current().pendingCount(), 0);
    // A second request to the same slow address lets at least 300 ms pass, enough for the
    // cancelled one's answer to have turned up. The three further frames would deliver a
    // straggler.
    auto other = SendAndWait(Get(srv.Url("/slow")));
    ASSERT_TRUE(other.has_value());
    Frames(3);
    EXPECT_FALSE(cancelledCalled);

    // A world torn down with a request in flight drops it without touching the callback.
    bool orphanCalled = false;
    {
        // The inner engine runs a single frame and is destroyed at the closing brace, well before
        // the 300 ms answer. orphanCalled lives outside the block, so it can still be read
        // afterwards.
        engine::Engine other2;
        Http::Current().Send(Get(srv.Url("/slow")), [&](const HttpResponse&) { orphanCalled = true; });
        other2.RunFrame(0.01f);
    }
    EXPECT_FALSE(orphanCalled);
}

// Takes url by value: a coroutine keeps its parameters in its own frame, while a reference could
// dangle once the caller's temporary is gone. Failure becomes a "failed: " text, so awaiting does
// not have to throw.
engine::Task<std::string> FetchBody(std::string url) {
    HttpRequest req;
    req.url = std::move(url);
    HttpResponse r = co_await Http::Current().SendAsync(std::move(req));
    co_return r.Succeeded() ? r.body : "failed: " + r.error;
}

TEST_F(HttpTest, FakeTransportAnswersAwaitersWithoutANetwork) {
    // The function replaces the network for this service and picks its answer from the address:
    // "bad" in it gives a network error, anything else a 200 that echoes the address.
    Http::Current().SetTransport([](const HttpRequest& req) {
        HttpResponse r;
        if (req.url.find("bad") != std::string::npos) {
            r.networkError = true;
            r.error = "no route";
        } else {
            r.status = 200;
            r.body = "fake:" + req.url;
        }
        return r;
    });
    auto good = FetchBody("https://example.invalid/json");
    auto bad = FetchBody("https://bad.invalid/");
    // Even a fake answer is not delivered at once; the coroutine stays suspended until frames run.
    EXPECT_FALSE(good.IsCompleted());
    ASSERT_TRUE(RunUntil([&] { return good.IsCompleted() && bad.IsCompleted(); }));
    EXPECT_EQ(good.Result(), "fake:https://example.invalid/json");
    EXPECT_EQ(bad.Result(), "failed: no route");
}

TEST(HttpPerform, BlockingCallOnTheCallingThread) {
    LoopbackHttpServer srv;
    srv.server().Get(
        "/p", [](const httplib::Request&, httplib::Response& res) { res.set_content("pong", "text/plain"); });
    ASSERT_TRUE(srv.Start());
    HttpRequest req;
    req.url = srv.Url("/p");
    // Perform returns the answer directly on this thread, so no service, callback or frame is
    // involved.
    HttpResponse r = engine::HttpWorker::Perform(req);
    EXPECT_TRUE(r.Succeeded());
    EXPECT_EQ(r.body, "pong");
}

// Zero, negative values and NaN fall back to 10,000 ms, and so does minus infinity. Positive
// values are converted to milliseconds and held between 1 and 86,400,000 (24 hours): 0.25 s gives
// 250, 0.0001 s would be 0.1 ms and gives 1, and 1e30 or plus infinity gives the upper limit.
TEST(HttpTimeout, NoneOrANonsenseValueMeansTheDefaultNeverNoLimit) {
    struct Case {
        float seconds;
        long ms;
    } cases[] = {
        {0.25f, 250},
        {3.0f, 3000},
        {0.0f, 10000},
        {-0.0f, 10000},
        {-5.0f, 10000},
        {std::numeric_limits<float>::quiet_NaN(), 10000},
        {-std::numeric_limits<float>::infinity(), 10000},
        {0.0001f, 1},  // never rounded down to curl's "no limit"
        {1e30f, 86'400'000},
        {std::numeric_limits<float>::infinity(), 86'400'000},
    };
    for (const auto& c : cases) {
        HttpRequest r;
        r.timeoutSeconds = c.seconds;
        EXPECT_EQ(engine::HttpWorker::TimeoutMilliseconds(r), c.ms) << c.seconds;
    }
    EXPECT_EQ(engine::HttpWorker::TimeoutMilliseconds(HttpRequest{}), 10000) << "the default request";
}

}  // namespace
