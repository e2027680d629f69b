/*
 * Checks the clock that corrects the device time by an offset, and the network query that can set
 * this offset. The fixture moves wall clock and uptime together for real time, or the wall clock
 * alone for a change by the player; corrected time is device time minus the offset. The offset is
 * worked out from a save point when the clock is created or the game resumes, and the save point
 * is stored on pause and quit. Network tests point the settings at a loopback responder before
 * they query, then run frames until the result arrives.
 */
#include "FrameworkFixture.h"
#include "LoopbackTimeServer.h"

#include "game/framework/DateTimeUtil.h"
#include "game/framework/NTPLocalTime.h"
#include "game/framework/NetworkTime.h"
#include "game/persist/StorageHelp.h"

#include "engine/core/GameObject.h"

#include <chrono>

using namespace ostra;

namespace {

// What a server sends to turn a client away: not synchronised (leap indicator 3), stratum 0,
// a four-letter code in the reference id and no time at all.
std::vector<uint8_t> KissOfDeath() {
    // 0xDC is binary 11 011 100: leap indicator 3, version 3, mode 4. The mode is that of a normal
    // server answer, so a check of the mode alone would let it pass.
    std::vector<uint8_t> a(48, 0);
    a[0] = 0xDC;
    a[12] = 'R', a[13] = 'A', a[14] = 'T', a[15] = 'E';
    return a;
}

class CorrectedClock : public FrameworkTest {
protected:
    // Writes the record an earlier session would have left. It has to run before Instance()
    // creates the clock, which takes its starting offset from the record.
    void StoreRecord(int64_t timestamp, int64_t uptime, int64_t offset) {
        NTPLocalTimeData d;
        d.LastTimestamp = timestamp;
        d.LastUptime = uptime;
        d.LastOffset = offset;
        ASSERT_TRUE(d.Save());
    }
    NTPLocalTimeData StoredRecord() {
        NTPLocalTimeData d;
        StorageHelp::Load(d);
        return d;
    }
    int64_t CorrectedUtcSeconds() { return NTPLocalTime::Instance()->UtcNow().ToUnixMilliseconds() / 1000; }
    // Runs frames until `done` (bounded: the loopback answer comes within milliseconds).
    template <class F>
    void FramesUntil(F done) {
        // The sleep matters because the answer and the time-out run on real time. 500 rounds of 2
        // ms give at least a second, enough for the 150 ms time-out used below. Running out of
        // rounds raises no failure, so callers check the result themselves.
        for (int i = 0; i < 500 && !done(); ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    void UseServer(uint16_t port, int timeoutMs = 2000) {
        engine::Config::Set(NetworkTime::kServerSetting, "127.0.0.1");
        engine::Config::Set(NetworkTime::kPortSetting, std::to_string(port));
        engine::Config::Set(NetworkTime::kTimeoutSetting, std::to_string(timeoutMs));
    }
};

}  // namespace

// The expected value is off1 + (ts2 - ts1) - (up2 - up1), or 0 when up2 is below up1. A day ahead
// gives 86500 - 100 = 86400; moved back gives -100 - 100 = -200.
TEST(NTPLocalTimeRule, OffsetGrowsByWhatTheClockMovedBeyondRealTime) {
    struct Case {
        int64_t ts1, ts2, up1, up2, off1, expected;
    } cases[] = {
        {1000, 1100, 50, 150, 0, 0},       // clock and uptime moved together
        {1000, 1100, 50, 150, 30, 30},     // an old offset is kept
        {1000, 87500, 50, 150, 0, 86400},  // clock moved a day ahead
        {1000, 900, 50, 150, 0, -200},     // clock moved back
        {1000, 1100, 500, 20, 777, 0},     // restarted: uptimes not comparable
        {1000, 1000, 50, 50, 5, 5},        // nothing moved
    };
    for (const Case& c : cases)
        EXPECT_EQ(NTPLocalTime::calculateOffset(c.ts1, c.ts2, c.up1, c.up2, c.off1), c.expected)
            << c.ts1 << " " << c.ts2 << " " << c.up1 << " " << c.up2 << " " << c.off1;
}

TEST_F(CorrectedClock, FirstUseMakesOnePersistentObjectAndKeepsTheDeviceTime) {
    NTPLocalTime* clock = NTPLocalTime::Instance();
    ASSERT_TRUE(clock);
    EXPECT_EQ(NTPLocalTime::Instance(), clock);
    EXPECT_EQ(clock->gameObject()->name(), "NTPLocalTimeSingleton");
    EXPECT_TRUE(clock->gameObject()->dontDestroyOnLoad());
    EXPECT_EQ(clock->timeOffset, 0);
    // Exact equality holds because the device clock is pinned between the two readings.
    EXPECT_EQ(clock->UtcNow(), DateTime::UtcNow());
    EXPECT_EQ(DateTimeUtil::UtcNow(), DateTime::UtcNow());
    EXPECT_EQ(DateTimeUtil::GetCurrentSecondsInUTC(), kStart);
    EXPECT_EQ(clock->data.LastTimestamp, kStart) << "a first session takes now as its save point";
    EXPECT_EQ(clock->data.LastUptime, 1000);
    EXPECT_FALSE(engine::FileSystem::Exists(RecordPath("NTPLocalTimeData")))
        << "nothing is saved before a session ends";
}

TEST_F(CorrectedClock, AClockMovedADayAheadInTheBackgroundIsSeenThrough) {
    NTPLocalTime::Instance();
    Pass(60);
    engine.SendApplicationPause(true);  // to the background: the save point is stored
    EXPECT_EQ(StoredRecord().LastTimestamp, kStart + 60);

    Pass(300);
    SetDeviceClock(deviceUtc + 86400, deviceUptime);  // the player moves the clock a day ahead
    engine.SendApplicationPause(false);
    // Since the save point the wall clock moved by 300 + 86400 and the uptime by 300, so the
    // offset grows from 0 to 86400. Taken off the device time kStart + 86760 it leaves kStart +
    // 360.
    EXPECT_EQ(NTPLocalTime::Instance()->timeOffset, 86400);
    EXPECT_EQ(CorrectedUtcSeconds(), kStart + 360) << "still the true time";
    EXPECT_EQ(DateTimeUtil::GetCurrentSecondsInUTC(), kStart + 360);
}

TEST_F(CorrectedClock, TheOffsetSurvivesAGameRestartButNotADeviceRestart) {
    StoreRecord(kStart - 100, 900, 3600);  // a session that ended 100 s ago with a 1 h offset
    // Both clocks moved 100 s since the record, so the offset stays 3600 + 100 - 100.
    EXPECT_EQ(NTPLocalTime::Instance()->timeOffset, 3600);
    EXPECT_EQ(CorrectedUtcSeconds(), kStart - 3600);

    // The device restarted since: its uptime is below the stored one, the offset starts again.
    engine::DestroyImmediate(NTPLocalTime::Instance()->gameObject());
    // Written again so that the second start reads the same record whatever the first clock left
    // behind. The uptime of 40 is below the stored 900, so the offset starts at 0 and the present
    // moment becomes the new save point.
    StoreRecord(kStart - 100, 900, 3600);
    SetDeviceClock(kStart, 40);
    NTPLocalTime* clock = NTPLocalTime::Instance();
    EXPECT_EQ(clock->timeOffset, 0);
    EXPECT_EQ(clock->data.LastTimestamp, kStart);
    EXPECT_EQ(clock->data.LastUptime, 40);
    EXPECT_EQ(clock->data.LastOffset, 0);
}

TEST_F(CorrectedClock, WithoutUptimeTheClockIsTheDeviceClockAndTheRecordIsLeftAlone) {
    StoreRecord(kStart - 100, 900, 3600);
    std::string before;
    ASSERT_TRUE(engine::FileSystem::ReadAllText(RecordPath("NTPLocalTimeData"), before));
    // An uptime of -1 stands for a device that cannot tell it. The stored offset of 3600 is then
    // not applied, and neither pause nor quit may rewrite the record, which is why its raw text is
    // compared.
    SetDeviceClock(kStart, -1);
    NTPLocalTime* clock = NTPLocalTime::Instance();
    EXPECT_EQ(clock->timeOffset, 0);
    EXPECT_EQ(clock->UtcNow(), DateTime::UtcNow());
    SetDeviceClock(kStart + 50, -1);
    engine.SendApplicationPause(true);
    engine.SendApplicationPause(false);
    engine.SendApplicationQuit();
    std::string after;
    ASSERT_TRUE(engine::FileSystem::ReadAllText(RecordPath("NTPLocalTimeData"), after));
    EXPECT_EQ(after, before);
}

TEST_F(CorrectedClock, QuitSavesTheSavePoint) {
    NTPLocalTime::Instance();
    Pass(10);
    engine.SendApplicationQuit();
    NTPLocalTimeData d = StoredRecord();
    EXPECT_EQ((std::tuple{d.LastTimestamp, d.LastUptime, d.LastOffset}),
              (std::tuple{kStart + 10, int64_t{1010}, int64_t{0}}));
}

TEST_F(CorrectedClock, TheOffsetIsAppliedAsASinglePrecisionNumber) {
    NTPLocalTime* clock = NTPLocalTime::Instance();
    // Floats just above 2^24 are two apart and the tie goes to the even neighbour, 16777216. The
    // corrected time is therefore one second later than an exact subtraction would give; integer
    // or double arithmetic would fail this test.
    clock->timeOffset = 16'777'217;  // not representable as a float: rounds to 2^24
    EXPECT_EQ(DateTime::UtcNow().Ticks() - clock->UtcNow().Ticks(),
              int64_t{16'777'216} * DateTime::TicksPerSecond);
}

TEST_F(CorrectedClock, DebugModeReadsThePlainDeviceClock) {
    NTPLocalTime::Instance()->timeOffset = 500;
    DateTimeUtil::IsDebug = true;
    EXPECT_EQ(DateTimeUtil::UtcNow(), DateTime::UtcNow());
    // The flag is static, so it has to be put back for the next check and for later tests. The
    // EXPECT above does not leave the test when it fails, so this line still runs.
    DateTimeUtil::IsDebug = false;
    EXPECT_EQ(DateTime::UtcNow().Ticks() - DateTimeUtil::UtcNow().Ticks(), 500 * DateTime::TicksPerSecond);
}

TEST_F(CorrectedClock, ANetworkCorrectionSetsTheOffsetAndAFailureKeepsIt) {
    NTPLocalTime* clock = NTPLocalTime::Instance();
    {
        // The true time is 2024-01-01 00:00:00, the device runs 90 s ahead.
        SetDeviceClock(kStart + 90, deviceUptime);
        LoopbackTimeServer server(LoopbackTimeServer::Answer(3'913'056'000u));
        UseServer(server.port());
        bool done = false;
        clock->UpdateTimeOffsetFromNTP([&] { done = true; });
        FramesUntil([&] { return done; });
        ASSERT_TRUE(done);
        EXPECT_EQ(clock->timeOffset, 90);
        EXPECT_EQ(clock->data.LastOffset, 90);
        EXPECT_EQ(CorrectedUtcSeconds(), kStart);
    }
    {
        LoopbackTimeServer server(std::vector<uint8_t>(20, 0));  // short answer
        UseServer(server.port());
        engine::Task<> update = clock->UpdateTimeOffsetFromNTP();
        FramesUntil([&] { return update.IsCompleted(); });
        // A failed query still completes the task normally. Taking its 0 as a time would make the
        // offset kStart + 90, so the unchanged 90 shows that the result was passed over.
        ASSERT_TRUE(update.IsCompletedSuccessfully());
        EXPECT_EQ(clock->timeOffset, 90);
    }
}

TEST_F(CorrectedClock, NetworkTimeReadsTheTransmitTimestamp) {
    LoopbackTimeServer server(LoopbackTimeServer::Answer(3'913'056'000u, 0x80000000u));
    UseServer(server.port());
    engine::LogCapture log;
    // -1 is neither a valid answer here nor the 0 of a failure, so it marks that the callback has
    // not run yet.
    int64_t result = -1;
    NetworkTime::GetTimestamp([&](int64_t ts) { result = ts; });
    EXPECT_EQ(result, -1) << "the answer comes on a later frame";
    FramesUntil([&] { return result != -1; });
    EXPECT_EQ(result, 1'704'067'200);
    EXPECT_EQ(NetworkTime::curTimestamp.load(), 1'704'067'200);
    EXPECT_TRUE(NetworkTime::isFinish.load());
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "From Server: "), 1);
    // The fraction 0x80000000 is half of 2^32, hence 500 ms; the result in Unix seconds drops it.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, " 3913056000500"), 1)
        << "milliseconds since 1900, fraction included";
    // The responder stores the request before it replies, so it is complete once the result is
    // here. The first byte 0x1B is binary 00 011 011: leap indicator 0, version 3, client mode 3.
    ASSERT_EQ(server.received().size(), 48u);
    EXPECT_EQ(server.received()[0], 0x1B);
    for (size_t i = 1; i < 48; ++i) EXPECT_EQ(server.received()[i], 0) << i;
}

TEST_F(CorrectedClock, AShortAnswerOrNoAnswerGivesZeroAndTheErrorLine) {
    struct Case {
        const char* what;
        std::optional<std::vector<uint8_t>> reply;
    } cases[] = {{"short", std::vector<uint8_t>(47, 1)},
                 {"silent", std::nullopt},
                 {"all zero", std::vector<uint8_t>(48, 0)},
                 {"kiss of death", KissOfDeath()}};
    for (auto& c : cases) {
        LoopbackTimeServer server(c.reply);
        // The silent case ends only through the time-out, so 150 ms keeps it short and well inside
        // the bound of FramesUntil.
        UseServer(server.port(), 150);
        engine::LogCapture log;
        int64_t result = -1;
        NetworkTime::GetTimestamp([&](int64_t ts) { result = ts; });
        FramesUntil([&] { return result != -1; });
        EXPECT_EQ(result, 0) << c.what;
        EXPECT_EQ(NetworkTime::curTimestamp.load(), 0) << c.what;
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "FetchNetworkTime From Server Error"), 1) << c.what;
    }
}

TEST_F(CorrectedClock, TheAwaitableFormYieldsTheSameTime) {
    LoopbackTimeServer server(LoopbackTimeServer::Answer(3'913'056'000u));
    UseServer(server.port());
    engine::Task<int64_t> query = NetworkTime::GetTimestamp();
    FramesUntil([&] { return query.IsCompleted(); });
    ASSERT_TRUE(query.IsCompletedSuccessfully());
    EXPECT_EQ(query.Result(), 1'704'067'200);
}

TEST_F(CorrectedClock, AnUnresolvableServerGivesZero) {
    engine::Config::Set(NetworkTime::kServerSetting, "");
    engine::LogCapture log;
    int64_t result = -1;
    NetworkTime::GetTimestamp([&](int64_t ts) { result = ts; });
    FramesUntil([&] { return result != -1; });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "FetchNetworkTime From Server Error"), 1);
}

TEST(NetworkTimeAnswer, OnlyASynchronisedServerAnswerIsBelieved) {
    // Takes a well-formed answer and overwrites its first two bytes, so a case can vary the header
    // apart from the transmit time.
    auto with = [](uint8_t first, uint8_t stratum, uint32_t seconds = 3'913'056'000u, uint32_t fraction = 0) {
        std::vector<uint8_t> a = LoopbackTimeServer::Answer(seconds, fraction);
        a[0] = first;
        a[1] = stratum;
        return a;
    };
    // First byte: leap indicator (2 bits), version (3 bits), mode (3 bits).
    struct Case {
        // The accepted cases share mode 4, a leap indicator other than 3, a stratum from 1 to 15
        // and a transmit time that is not all zero. 0x5C passes with leap indicator 1, 0xDC fails
        // with 3. Zero seconds with a fraction of 1 pass, since only both words at zero count as
        // no time.
        const char* what;
        std::vector<uint8_t> answer;
        bool believed;
    } cases[] = {
        {"server, stratum 2", with(0x1C, 2), true},
        {"primary server", with(0x1C, 1), true},
        {"stratum 15", with(0x1C, 15), true},
        {"leap second announced", with(0x5C, 2), true},
        {"version 4 server", with(0x24, 2), true},
        {"fraction only", with(0x1C, 2, 0, 1), true},
        {"48 zero bytes", std::vector<uint8_t>(48, 0), false},
        {"kiss of death", KissOfDeath(), false},
        {"stratum 0 with a time", with(0x1C, 0), false},
        {"stratum 16", with(0x1C, 16), false},
        {"stratum 255", with(0x1C, 255), false},
        {"not synchronised", with(0xDC, 2), false},
        {"client mode (our own request echoed)", with(0x1B, 2), false},
        {"broadcast mode", with(0x1D, 2), false},
        {"symmetric mode", with(0x19, 2), false},
        {"no transmit time", with(0x1C, 2, 0, 0), false},
        {"47 bytes", std::vector<uint8_t>(47, 0x1C), false},
    };
    for (const auto& c : cases) {
        uint64_t ms = 0;
        std::string why;
        EXPECT_EQ(NetworkTime::ReadAnswer(c.answer, ms, why), c.believed) << c.what;
        // The reason has to be filled exactly when the answer is refused.
        EXPECT_EQ(why.empty(), c.believed) << c.what << ": " << why;
    }
}

TEST(NetworkTimeAnswer, TransmitTimestampConversions) {
    uint64_t ms = 0;
    ASSERT_TRUE(NetworkTime::ReadTransmitMilliseconds(LoopbackTimeServer::Answer(3'913'056'000u), ms));
    EXPECT_EQ(ms, 3'913'056'000'000ull);
    EXPECT_EQ(NetworkTime::ToUnixSeconds(ms), 1'704'067'200);
    // The largest fraction is just under 1000 ms and is cut to 999, so the sum is 4294967295 *
    // 1000 + 999, which needs 64-bit arithmetic.
    ASSERT_TRUE(
        NetworkTime::ReadTransmitMilliseconds(LoopbackTimeServer::Answer(0xFFFFFFFFu, 0xFFFFFFFFu), ms));
    EXPECT_EQ(ms, 4'294'967'295'999ull) << "the top of the 32-bit era, without overflow";
    EXPECT_FALSE(NetworkTime::ReadTransmitMilliseconds(std::vector<uint8_t>(47, 0), ms));
}
