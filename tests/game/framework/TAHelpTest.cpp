/*
 * Checks the analytics helper from two ends: what it hands to the current SDK, and how it fetches
 * and stores the country code. One test installs an SDK that records its calls in the fixture,
 * while the desktop test installs none and reads back the file that gets written. The country
 * tests put a counting function in place of the HTTP transport and then run frames until the fetch
 * has ended. The SDK and the helper's data are global, so the fixture clears the data around each
 * test, and a fake has to be in place before the call that would use it.
 */
#include "FrameworkFixture.h"

#include "game/framework/TAHelp.h"
#include "game/persist/StorageHelp.h"
#include "game/platform/DesktopAnalyticsSdk.h"
#include "game/platform/IAnalyticsSdk.h"

#include "engine/net/Http.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <sstream>
#include <thread>

using namespace ostra;
using Json = nlohmann::ordered_json;

namespace {

// Records what reaches the SDK.
struct SdkCall {
    std::string operation, eventName, appId;
    Json properties;
    // Empty when the overload without a time was called, which lets a test tell the two Track
    // overloads apart.
    std::optional<DateTime> time;
};
class RecordingSdk : public IAnalyticsSdk {
public:
    explicit RecordingSdk(std::vector<SdkCall>& calls) : calls_(calls) {}
    void Track(const std::string& e, const Json& p, const std::string& app) override {
        calls_.push_back({"track", e, app, p, {}});
    }
    void Track(const std::string& e, const Json& p, DateTime t, const std::string& app) override {
        calls_.push_back({"track", e, app, p, t});
    }
    void UserSet(const Json& p, const std::string& app) override {
        calls_.push_back({"user_set", "", app, p, {}});
    }
    void UserSetOnce(const Json& p, const std::string& app) override {
        calls_.push_back({"user_set_once", "", app, p, {}});
    }

private:
    // Belongs to the fixture. The recorder itself is given away through a unique_ptr, so its
    // results have to live where the test can still read them.
    std::vector<SdkCall>& calls_;
};

class Analytics : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The helper keeps its record in static state; without this a test would see the country
        // code of the one before it.
        TAHelp::ResetData();
    }
    void TearDown() override {
        // Takes the recorder away while `calls`, which it refers to, still exists.
        IAnalyticsSdk::SetCurrent(nullptr);
        TAHelp::ResetData();
        FrameworkTest::TearDown();
    }
    void Record() { IAnalyticsSdk::SetCurrent(std::make_unique<RecordingSdk>(calls)); }
    // Splits the desktop log into lines. A newline at the very end yields no extra empty entry, so
    // the list size equals the number of records.
    std::vector<std::string> FileLines() {
        std::string text;
        engine::FileSystem::ReadAllText(DesktopAnalyticsSdk::FilePath(), text);
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
    // Counts the country lookups that reach the network, and answers them with `answer`.
    void FakeLookup(int status, std::string body) {
        // `status` and `body` are captured by value because the function runs long after
        // FakeLookup has returned. Status 0 plays an unreachable network.
        engine::Http::Current().SetTransport([this, status, body](const engine::HttpRequest&) {
            ++lookups;
            engine::HttpResponse r;
            r.status = status;
            r.body = body;
            if (status == 0) {
                r.networkError = true;
                r.error = "unreachable";
            }
            return r;
        });
    }
    // Frames until `done`, with real time passing for the worker thread (bounded).
    template <class F>
    void FramesUntil(F done) {
        // Gives up after 500 rounds, at least a second of sleeping, and does so silently; callers
        // must check the outcome themselves.
        for (int i = 0; i < 500 && !done(); ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    void RunUntilDone(const engine::Task<>& t) {
        FramesUntil([&] { return t.IsCompleted(); });
    }

    std::vector<SdkCall> calls;
    // Atomic because the transport may count on the worker thread while the test reads here. A
    // second FakeLookup does not set it back.
    std::atomic<int> lookups{0};
};

}  // namespace

TEST_F(Analytics, NullValuesAndTheSmallestDateNeverReachTheSdk) {
    Record();
    Json props = {{"app", "space"},
                  {"gone", nullptr},
                  {"since", DateTime::MinValue().ToIsoString()},
                  {"when", DateTime(2024, 1, 1).ToIsoString()},
                  {"ad_pos", 3}};
    engine::LogCapture log;
    TAHelp::Track("ad_cp_clear_click", props);
    TAHelp::Track("ad_cp_clear_click", props, DateTime(2024, 5, 6, 0, 0, 0, 0, DateTimeKind::Utc));
    TAHelp::UserSet(props);
    TAHelp::UserSetOnce(props);
    ASSERT_EQ(calls.size(), 4u);
    // Of the five entries `gone` (null) and `since` (the smallest date) drop out. Comparing dumps
    // of ordered JSON also pins the order of the three that remain.
    const Json expected = {{"app", "space"}, {"when", "2024-01-01T00:00:00"}, {"ad_pos", 3}};
    for (const auto& c : calls) {
        EXPECT_EQ(c.properties.dump(), expected.dump()) << c.operation;
        EXPECT_EQ(c.appId, "") << "the SDK's default instance";
    }
    EXPECT_EQ(calls[0].eventName, "ad_cp_clear_click");
    EXPECT_FALSE(calls[0].time);
    ASSERT_TRUE(calls[1].time);
    EXPECT_EQ(*calls[1].time, DateTime(2024, 5, 6));
    EXPECT_EQ(calls[2].operation, "user_set");
    EXPECT_EQ(calls[3].operation, "user_set_once");
    // Both Track overloads log with the same prefix, hence two.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "TAHelp Track ad_cp_clear_click :"), 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "TAHelp UserSet: "), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "TAHelp UserSetOnce: "), 1);
    EXPECT_TRUE(TAHelp::IsValidEvent("Anything At All"));
}

TEST_F(Analytics, TheDesktopStandInAppendsOneLinePerRecordAndSendsNothing) {
    TAHelp::Track("ad_cp_main_click", Json{{"app", "a"}, {"ad_name", "b"}});
    TAHelp::Track("ad_cp_main_impression", Json{{"app", "a"}},
                  DateTime(2023, 12, 31, 23, 0, 0, 0, DateTimeKind::Utc));
    TAHelp::UserSetOnce(Json{{"first_level", 3}});
    auto lines = FileLines();
    ASSERT_EQ(lines.size(), 3u);
    // This call passed no time, yet a fixed stamp is expected: the test relies on the clock
    // standing at midnight UTC of 2024-01-01. The second record carries the time it was given
    // instead.
    EXPECT_EQ(
        lines[0],
        R"({"operation":"track","event":"ad_cp_main_click","time":"2024-01-01T00:00:00.000Z",)"
        R"("properties":{"app":"a","ad_name":"b"}})");
    EXPECT_EQ(
        lines[1],
        R"({"operation":"track","event":"ad_cp_main_impression","time":"2023-12-31T23:00:00.000Z",)"
        R"("properties":{"app":"a"}})");
    EXPECT_EQ(
        lines[2],
        R"({"operation":"user_set_once","time":"2024-01-01T00:00:00.000Z","properties":{"first_level":3}})");
}

TEST_F(Analytics, TheRecordIsReadOnceAndAStoredCodeMakesNoRequest) {
    TAData stored;
    stored.CountryCode = "NZ";
    // Has to be saved before the first use of Data(), which reads the record once. The fake lookup
    // answers a different code, so a needless request would show in the value as well as in the
    // count.
    ASSERT_TRUE(stored.Save());
    FakeLookup(200, R"({"countryCode":"CN"})");
    EXPECT_EQ(TAHelp::Data().CountryCode, "NZ");
    engine::Task<> fetch = TAHelp::FetchCountryCodeAsync();
    RunUntilDone(fetch);
    EXPECT_TRUE(fetch.IsCompletedSuccessfully());
    EXPECT_EQ(lookups.load(), 0);
    EXPECT_EQ(TAHelp::Data().CountryCode, "NZ");
}

TEST_F(Analytics, AFetchedCodeIsStoredAndAFailureStoresNone) {
    FakeLookup(200, R"({"countryCode":"CN","city":"Xi'an"})");
    TAHelp::FetchCountryCode();
    // This variant hands back nothing to wait on, so the test polls the data until the code
    // appears.
    FramesUntil([] { return !TAHelp::Data().CountryCode.empty(); });
    EXPECT_EQ(TAHelp::Data().CountryCode, "CN");
    EXPECT_EQ(lookups.load(), 1);
    TAData onDisk;
    // Loads into a separate object to look at the stored file and not at the helper's cached copy.
    StorageHelp::Load(onDisk);
    EXPECT_EQ(onDisk.CountryCode, "CN");

    // A fresh device whose lookup fails: the empty code is saved and the next call asks again.
    TAHelp::ResetData();
    // Cache and file must both go, or the code fetched above would still be found and no lookup
    // made.
    ASSERT_TRUE(engine::FileSystem::Delete(RecordPath("TAData")));
    FakeLookup(0, "");
    engine::Task<> fetch = TAHelp::FetchCountryCodeAsync();
    RunUntilDone(fetch);
    EXPECT_EQ(TAHelp::Data().CountryCode, "");
    EXPECT_TRUE(engine::FileSystem::Exists(RecordPath("TAData")));
    engine::Task<> again = TAHelp::FetchCountryCodeAsync();
    RunUntilDone(again);
    // One successful lookup from the first half plus two failed ones.
    EXPECT_EQ(lookups.load(), 3);
}

TEST_F(Analytics, TheRecordFileKeepsAnUnfetchedCodeAsNull) {
    TAData d;
    EXPECT_EQ(StorageHelp::ToJsonText(d), R"({"CountryCode":null})");
    d.CountryCode = "JP";
    EXPECT_EQ(StorageHelp::ToJsonText(d), R"({"CountryCode":"JP"})");
    TAData back;
    std::string error;
    // Reading null gives back the unset code and an unknown key is ignored, but a number where
    // text belongs makes the read fail.
    ASSERT_TRUE(StorageHelp::FromJsonText(R"({"CountryCode":null,"Other":1})", back, error)) << error;
    EXPECT_EQ(back.CountryCode, "");
    EXPECT_FALSE(StorageHelp::FromJsonText(R"({"CountryCode":5})", back, error));
}
