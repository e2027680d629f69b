/*
 * Checks the country lookup from its settings to its answer, with the HTTP transport replaced by a
 * function of the test. PointAt sets the address and time-out, Serve installs the fake answers,
 * and Lookup starts the request and runs frames until its task ends. The fake runs on a worker
 * thread, so state it shares with the test needs a lock. A bad status, an unreadable body, a
 * time-out and a network error lead to the same outcome: a task that completes without a code, and
 * one error line.
 */
#include "game/framework/Util.h"

#include "engine/core/Config.h"
#include "engine/net/Http.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "support/EngineFixture.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

using ostra::Util;

// The lookup runs over the engine's HTTP service with a fake network: game code and its tests
// never reach the transport below it (the engine's own tests cover the real one).
class CountryCode : public ostra_test::EngineFixture {
protected:
    // Settings outlive the fixture, so they are cleared for the tests that follow.
    ~CountryCode() override { engine::Config::Clear(); }

    void PointAt(const std::string& url, float timeout = 3.0f) {
        engine::Config::Set("services.countryLookup.url", url);
        engine::Config::Set("services.countryLookup.timeoutSeconds", std::to_string(timeout));
    }

    // Answers every request with `answer(request)`, on the service's worker thread.
    void Serve(std::function<engine::HttpResponse(const engine::HttpRequest&)> answer) {
        engine::Http::Current().SetTransport(std::move(answer));
    }

    static engine::HttpResponse Status(int status, std::string body) {
        engine::HttpResponse r;
        r.status = status;
        r.body = std::move(body);
        // The error text is filled only outside 200 to 299, so the garbage answer arrives as a
        // success and has to fail on its body.
        if (status < 200 || status >= 300) r.error = "HTTP " + std::to_string(status);
        return r;
    }
    static engine::HttpResponse NetworkError(std::string why, bool timedOut = false) {
        engine::HttpResponse r;
        r.networkError = true;
        r.timedOut = timedOut;
        r.error = std::move(why);
        return r;
    }

    // Asks for the code and runs frames until the answer came (or 5 s of real time passed).
    std::optional<std::optional<std::string>> Lookup() {
        auto task = Util::GetCountryCode();
        EXPECT_FALSE(task.IsCompleted()) << "the answer never comes inside the call";
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Frame();
        }
        // The outer optional says whether the task completed in time, the inner one whether it
        // found a code. Nullopt here means a fault or no answer within five seconds; an empty
        // inner value is a finished lookup without a code.
        if (!task.IsCompletedSuccessfully()) return std::nullopt;
        return task.Result();
    }
};

TEST_F(CountryCode, ReadsTheCodeFromTheJsonAnswer) {
    std::vector<engine::HttpRequest> seen;
    std::mutex seenMutex;
    Serve([&](const engine::HttpRequest& req) {
        std::lock_guard lock(seenMutex);
        seen.push_back(req);
        return Status(200, R"({"status":"success","country":"Germany","countryCode":"DE","lat":52.5,)"
                           R"("query":"1.2.3.4"})");
    });
    PointAt("https://geo.example/json", 2.5f);
    engine::LogCapture log;
    auto answer = Lookup();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, std::optional<std::string>("DE"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // Taken again because the worker thread filled the list.
    std::lock_guard lock(seenMutex);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, engine::HttpRequest::Method::Get);
    EXPECT_EQ(seen[0].url, "https://geo.example/json");
    EXPECT_FLOAT_EQ(seen[0].timeoutSeconds, 2.5f) << "the configured time-out";
}

TEST_F(CountryCode, FailuresAnswerNothingWithOneErrorLine) {
    // A slow server answers after 0.8 s; the request gives up at its time-out.
    Serve([](const engine::HttpRequest& req) {
        if (req.url.empty()) return NetworkError("empty address");
        if (req.url.ends_with("/down")) return Status(503, "busy");
        if (req.url.ends_with("/garbage")) return Status(200, "<html>");
        // The fake does not sleep; it compares the time-out it was given with 0.8 s. The
        // configured 0.2 s makes it report a time-out, while a request that wrongly carried 3 s
        // would get DE and fail the case.
        if (req.url.ends_with("/slow") && req.timeoutSeconds < 0.8f) return NetworkError("timed out", true);
        if (req.url.ends_with("/slow")) return Status(200, R"({"countryCode":"DE"})");
        return NetworkError("connection refused");
    });

    struct Case {
        std::string url;
        float timeout;
    };
    std::vector<Case> cases = {
        {"https://geo.example/down", 3.0f},
        {"https://geo.example/garbage", 3.0f},
        {"https://geo.example/slow", 0.2f},
        {"http://127.0.0.1:1/json", 3.0f},  // nobody listens there
        {"", 3.0f},                         // no address configured
    };
    for (const auto& c : cases) {
        PointAt(c.url, c.timeout);
        // A fresh capture for each case, so the count of one error line belongs to this case
        // alone.
        engine::LogCapture log;
        auto answer = Lookup();
        ASSERT_TRUE(answer.has_value()) << c.url;
        EXPECT_FALSE(answer->has_value()) << c.url;
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "GetCountryCode Network Error: "), 1) << c.url;
    }
}

TEST_F(CountryCode, AnswerWithoutACodeIsNoCode) {
    // The body is valid JSON with status 200 but has no countryCode, so the task succeeds with an
    // empty value.
    Serve([](const engine::HttpRequest&) { return Status(200, R"({"status":"fail"})"); });
    PointAt("https://geo.example/json");
    auto answer = Lookup();
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->has_value());
}

TEST(CountryCodeSettings, ShippedAddressIsHttpsWithTheShortTimeout) {
    engine::Config::LoadFolder(engine::FileSystem::Combine(engine::Application::assetsPath(), "Config"));
    // rfind from position 0 can only match at the very start, so a result of 0 means the address
    // has the prefix.
    EXPECT_EQ(engine::Config::GetString("services.countryLookup.url").rfind("https://", 0), 0u);
    EXPECT_FLOAT_EQ(engine::Config::GetFloat("services.countryLookup.timeoutSeconds"), 3.0f);
    // No fixture clears the loaded settings here, so the test does it itself.
    engine::Config::Clear();
}

}  // namespace
