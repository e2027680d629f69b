#include "game/framework/Util.h"

#include "engine/core/Config.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "support/EngineFixture.h"
#include "support/LoopbackHttpServer.h"

#include <chrono>
#include <optional>
#include <thread>

namespace {

using ostra::Util;
using ostra_test::LoopbackHttpServer;

class CountryCode : public ostra_test::EngineFixture {
protected:
    ~CountryCode() override { engine::Config::Clear(); }

    void PointAt(const std::string& url, float timeout = 3.0f) {
        engine::Config::Set("services.countryLookup.url", url);
        engine::Config::Set("services.countryLookup.timeoutSeconds", std::to_string(timeout));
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
        if (!task.IsCompletedSuccessfully()) return std::nullopt;
        return task.Result();
    }
};

TEST_F(CountryCode, ReadsTheCodeFromTheJsonAnswer) {
    LoopbackHttpServer srv;
    srv.server().Get("/json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"status":"success","country":"Germany","countryCode":"DE","lat":52.5,"query":"1.2.3.4"})",
                        "application/json");
    });
    ASSERT_TRUE(srv.Start());
    PointAt(srv.Url("/json"));
    engine::LogCapture log;
    auto answer = Lookup();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, std::optional<std::string>("DE"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(CountryCode, FailuresAnswerNothingWithOneErrorLine) {
    LoopbackHttpServer srv;
    srv.server().Get("/down", [](const httplib::Request&, httplib::Response& res) {
        res.status = 503;
        res.set_content("busy", "text/plain");
    });
    srv.server().Get("/garbage", [](const httplib::Request&, httplib::Response& res) { res.set_content("<html>", "text/html"); });
    // Answers only once the test is over: the time-out alone can end that lookup.
    ostra_test::HeldAnswer held;
    srv.server().Get("/slow", [wait = held.Wait()](const httplib::Request&, httplib::Response& res) {
        wait();
        res.set_content(R"({"countryCode":"DE"})", "application/json");
    });
    ASSERT_TRUE(srv.Start());

    struct Case {
        std::string url;
        float timeout;
    };
    std::vector<Case> cases = {
        {srv.Url("/down"), 3.0f},
        {srv.Url("/garbage"), 3.0f},
        {srv.Url("/slow"), 0.2f},
        {"http://127.0.0.1:1/json", 3.0f},  // nobody listens there
        {"", 3.0f},                          // no address configured
    };
    for (const auto& c : cases) {
        PointAt(c.url, c.timeout);
        engine::LogCapture log;
        auto answer = Lookup();
        ASSERT_TRUE(answer.has_value()) << c.url;
        EXPECT_FALSE(answer->has_value()) << c.url;
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "GetCountryCode Network Error: "), 1) << c.url;
    }
}

TEST_F(CountryCode, AnswerWithoutACodeIsNoCode) {
    LoopbackHttpServer srv;
    srv.server().Get("/json", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"status":"fail"})", "application/json");
    });
    ASSERT_TRUE(srv.Start());
    PointAt(srv.Url("/json"));
    auto answer = Lookup();
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->has_value());
}

TEST(CountryCodeSettings, ShippedAddressIsHttpsWithTheShortTimeout) {
    engine::Config::LoadFolder(engine::FileSystem::Combine(engine::Application::assetsPath(), "Config"));
    EXPECT_EQ(engine::Config::GetString("services.countryLookup.url").rfind("https://", 0), 0u);
    EXPECT_FLOAT_EQ(engine::Config::GetFloat("services.countryLookup.timeoutSeconds"), 3.0f);
    engine::Config::Clear();
}

}  // namespace
