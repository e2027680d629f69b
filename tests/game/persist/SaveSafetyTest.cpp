// A player's save must survive what the machine does to it: a file that could not be read at
// start, a damaged file, a save killed half-way, a full disk.
#include "PersistFixture.h"

#include "game/base/DateTime.h"
#include "game/framework/NTPLocalTimeData.h"

#include <nlohmann/json.hpp>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <random>
#include <thread>

using engine::LogCapture;
using engine::LogLevel;
using ostra::DataMng;

namespace {

const char* kDefaultRoster =
    R"({"PlayerOwn":{"1":1},"moneyNum":1000,"selectRoleId":1,"CurLevelId":0,"MoneyNum":1000})";

// While it lives no file can be opened: the soft limit on descriptors sits at the lowest free one.
class NoFreeDescriptors {
public:
    NoFreeDescriptors() {
        ::getrlimit(RLIMIT_NOFILE, &old_);
        const int lowest = ::dup(0);
        ::close(lowest);
        rlimit tight = old_;
        tight.rlim_cur = static_cast<rlim_t>(lowest);
        ok_ = ::setrlimit(RLIMIT_NOFILE, &tight) == 0 && ::dup(0) < 0;
    }
    ~NoFreeDescriptors() { ::setrlimit(RLIMIT_NOFILE, &old_); }
    bool ok() const { return ok_; }

private:
    rlimit old_{};
    bool ok_ = false;
};

// Writes without the atomic path (no fsync), for cases that write hundreds of files.
void WritePlain(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

int ThreadCount() {
    int n = 0;
    if (DIR* d = ::opendir("/proc/self/task")) {
        while (dirent* e = ::readdir(d))
            if (e->d_name[0] != '.') ++n;
        ::closedir(d);
    }
    return n;
}

}  // namespace

TEST_F(PersistTest, AFileThatCouldNotBeOpenedAtStartIsReadAgainAndMergedBeforeTheFirstSave) {
    const std::string good =
        R"({"PlayerOwn":{"1":3,"2":1,"4":2},"moneyNum":4242,"selectRoleId":2,"CurLevelId":6})";
    // Once through the same steps first: the sanitizers' type checks read files the first time
    // they meet a type, and no file can be opened below.
    WriteRawFile("RoleSlotData", "damaged");
    {
        LogCapture log;
        DataMng::Instance();
    }
    DataMng::ResetInstance();
    WriteRecordFile("RoleSlotData", good);
    {
        LogCapture log;
        NoFreeDescriptors exhausted;
        ASSERT_TRUE(exhausted.ok());
        DataMng::Instance();
        EXPECT_EQ(log.Count(LogLevel::Error, "DataMng Load Fail: cannot read"), 1);
    }
    auto& rs = DataMng::Instance()->RoleSlotData;
    ASSERT_EQ(rs.MoneyNum(), 1000) << "the roster could not be read, so it starts from the defaults";
    rs.AddRole(7);  // the first change after start saves; the file must not become {1:1, 7:1}

    EXPECT_EQ(rs.MoneyNum(), 4242);
    EXPECT_EQ(rs.GetRoleStar(1), 3);
    EXPECT_EQ(rs.GetRoleStar(2), 1);
    EXPECT_EQ(rs.GetRoleStar(4), 2);
    EXPECT_EQ(rs.GetRoleStar(7), 1) << "what happened since start is kept beside the file's records";
    EXPECT_EQ(rs.CurLevelId, 6);
    EXPECT_EQ(ReadRecordFile("RoleSlotData"), R"({"PlayerOwn":{"1":3,"2":1,"4":2,"7":1},"moneyNum":4242,)"
                                              R"("selectRoleId":2,"CurLevelId":6,"MoneyNum":4242})");
    EXPECT_EQ(engine::FileSystem::ListDirectory(dataDir), std::vector<std::string>{"RoleSlotData.dat"});

    // Looked at once: later saves write what is in memory.
    rs.AddMoney(8);
    DataMng::ResetInstance();
    EXPECT_EQ(DataMng::Instance()->RoleSlotData.MoneyNum(), 4250);
}

TEST_F(PersistTest, AnUnreadableFileIsKeptAsBadBeforeItIsReplacedAndTheNewestFewStay) {
    const std::string bad = engine::FileSystem::Combine(dataDir, "RoleSlotData.dat.bad");
    // A file that loaded is replaced as written.
    DataMng::Instance()->RoleSlotData.AddMoney(1);
    DataMng::ResetInstance();
    DataMng::Instance()->RoleSlotData.AddMoney(1);
    EXPECT_FALSE(engine::FileSystem::Exists(bad));

    for (int session = 0; session < 5; ++session) {
        const std::string damage = "damaged save " + std::to_string(session);
        WriteRawFile("RoleSlotData", damage);
        DataMng::ResetInstance();
        LogCapture log;
        auto& rs = DataMng::Instance()->RoleSlotData;
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(engine::FileSystem::Exists(FilePath("RoleSlotData"))) << "reading alone changes nothing";
        rs.AddMoney(5);
        rs.AddMoney(5);
        EXPECT_EQ(log.Count(LogLevel::Error, "is kept as " + bad), 1) << "said once, at the first save";
        std::string kept;
        ASSERT_TRUE(engine::FileSystem::ReadAllText(bad, kept));
        EXPECT_EQ(kept, damage);
        EXPECT_EQ(ReadRecordFile("RoleSlotData"),
                  R"({"PlayerOwn":{"1":1},"moneyNum":1010,"selectRoleId":1,"CurLevelId":0,"MoneyNum":1010})");
    }
    // The newest three damaged files, newest first.
    std::string older;
    ASSERT_TRUE(engine::FileSystem::ReadAllText(bad + ".1", older));
    EXPECT_EQ(older, "damaged save 3");
    ASSERT_TRUE(engine::FileSystem::ReadAllText(bad + ".2", older));
    EXPECT_EQ(older, "damaged save 2");
    EXPECT_EQ(engine::FileSystem::ListDirectory(dataDir),
              (std::vector<std::string>{"RoleSlotData.dat", "RoleSlotData.dat.bad", "RoleSlotData.dat.bad.1",
                                        "RoleSlotData.dat.bad.2"}));
}

TEST_F(PersistTest, TemporaryFilesOfAnInterruptedSaveAreRemovedAtTheNextStart) {
    DataMng::Instance()->RoleSlotData.AddMoney(3);
    DataMng::ResetInstance();
    for (const char* name :
         {"RoleSlotData.dat.tmp123456", "RoleSlotData.dat.tmp7", "OstraPlayerData.dat.tmp42",
          "RoleSlotData.dat.tmpX", "RoleSlotData.dat.tmp", "notes.tmp1"})
        WritePlain(engine::FileSystem::Combine(dataDir, name), "half a save");
    LogCapture log;
    EXPECT_EQ(DataMng::Instance()->RoleSlotData.MoneyNum(), 1003);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(engine::FileSystem::ListDirectory(dataDir),
              (std::vector<std::string>{"RoleSlotData.dat", "RoleSlotData.dat.tmp", "RoleSlotData.dat.tmpX",
                                        "notes.tmp1"}))
        << "only names a save makes are taken for its temporaries";
}

// Every way of cutting a save short or changing one of its bytes gives the defaults and one line.
TEST_F(PersistTest, EveryTruncationAndOneByteDamageOfASaveGivesTheDefaultsAndOneErrorLine) {
    auto& rs = DataMng::Instance()->RoleSlotData;
    rs.AddRole(3);
    rs.AddMoney(77);
    std::string saved;
    ASSERT_TRUE(engine::FileSystem::ReadAllText(FilePath("RoleSlotData"), saved));
    ASSERT_GT(saved.size(), 64u);

    std::vector<std::string> damaged;
    for (size_t n = 0; n < saved.size(); ++n) damaged.push_back(saved.substr(0, n));
    for (size_t i = 0; i < saved.size(); ++i)
        for (char c : {static_cast<char>(saved[i] ^ 0x01), static_cast<char>(saved[i] ^ 0x20), 'A', '/', '=',
                       '\0', '\n'}) {
            if (c == saved[i]) continue;
            std::string d = saved;
            d[i] = c;
            damaged.push_back(d);
        }
    int cases = 0;
    for (const std::string& d : damaged) {
        WritePlain(FilePath("RoleSlotData"), d);
        DataMng::ResetInstance();
        LogCapture log;
        const auto& loaded = DataMng::Instance()->RoleSlotData;
        const bool asDefaults = ostra::StorageHelp::ToJsonText(loaded) == kDefaultRoster;
        const bool oneLine = log.Count(LogLevel::Error) == 1 &&
                             log.Count(LogLevel::Error, "DataMng Load Fail: ") == 1 &&
                             log.entries().size() == 1;
        EXPECT_TRUE(asDefaults && oneLine) << "case " << cases << " (" << d.size() << " bytes): " << d;
        ++cases;
    }
    EXPECT_GT(cases, 700);
}

// A save killed at any moment leaves the old file or the new one, whole; what a killed save left
// behind is cleared at the next start.
TEST_F(PersistTest, KillsDuringSavesLeaveTheOldOrTheNewFileWhole) {
    DataMng::Instance()->RoleSlotData.AddMoney(0);
    ASSERT_EQ(ThreadCount(), 1) << "fork() below needs a process with one thread";
    std::mt19937 delays(21);
    int32_t last = 1000;
    int changed = 0, midSave = 0;
    for (int kill = 0; kill < 300; ++kill) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A new start of the game from the file, saving as fast as it can until it is killed.
            DataMng::ResetInstance();
            auto& rs = DataMng::Instance()->RoleSlotData;
            [[maybe_unused]] ssize_t n = ::write(ready[1], "r", 1);
            for (;;) rs.AddMoney(1);
        }
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        ::close(ready[1]);
        // Saves take about a millisecond or more here (each waits for the disk twice).
        std::this_thread::sleep_for(std::chrono::microseconds(delays() % 6000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        const std::string json = ReadRecordFile("RoleSlotData");
        ASSERT_FALSE(json.empty()) << "kill " << kill << " left a file that does not read";
        const auto record = nlohmann::json::parse(json);
        const int32_t money = record["moneyNum"].get<int32_t>();
        ASSERT_GE(money, last) << "kill " << kill << " went back to an older save";
        changed += money > last;
        last = money;
        midSave += engine::FileSystem::ListDirectory(dataDir).size() > 1;  // a temporary file was left
    }
    // Both kinds of kill happen often: between saves, and in the middle of writing one.
    EXPECT_GT(changed, 30);
    EXPECT_GT(midSave, 30);

    DataMng::ResetInstance();
    LogCapture log;
    EXPECT_EQ(DataMng::Instance()->RoleSlotData.MoneyNum(), last);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(engine::FileSystem::ListDirectory(dataDir), std::vector<std::string>{"RoleSlotData.dat"});
}

// A damaged or hostile save read at every start must not stop the game from starting.
TEST_F(PersistTest, HostileRecordTextIsRefusedWithOneLine) {
    const std::string cases[] = {
        R"({"moneyNum":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
        std::string(100000, '{'),
        R"({"moneyNum":1e400})",
        R"({"PlayerOwn":{"1":4294967297}})",
        R"({"CurLevelId":-2147483649})",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        WriteRecordFile("RoleSlotData", text);
        DataMng::ResetInstance();
        LogCapture log;
        EXPECT_EQ(ostra::StorageHelp::ToJsonText(DataMng::Instance()->RoleSlotData), kDefaultRoster);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, "DataMng Load Fail: "), 1);
    }
}

// The clock's record is summed and turned into a date; values no clock can have are refused.
TEST_F(PersistTest, ClockRecordValuesBeyondTheCalendarAreRefused) {
    using ostra::NTPLocalTimeData;
    const struct {
        const char* text;
        bool loads;
    } cases[] = {
        {R"({"LastTimestamp":1766000000,"LastUptime":3600,"LastOffset":-12})", true},
        {R"({"LastTimestamp":253402300799,"LastUptime":253402300799,"LastOffset":-253402300799})", true},
        {R"({"LastTimestamp":1766000000,"LastUptime":3600,"LastOffset":1000000000000})", false},
        {R"({"LastTimestamp":-1,"LastUptime":3600,"LastOffset":0})", false},
        {R"({"LastTimestamp":1766000000,"LastUptime":-5,"LastOffset":0})", false},
        {R"({"LastTimestamp":-9223372036854775808,"LastUptime":9223372036854775807,)"
         R"("LastOffset":9223372036854775807})",
         false},
        {R"({"LastTimestamp":253402300800})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WriteRecordFile("NTPLocalTimeData", c.text);
        NTPLocalTimeData data;
        LogCapture log;
        ostra::StorageHelp::Load(data);
        EXPECT_EQ(log.Count(LogLevel::Error, "DataMng Load Fail: "), c.loads ? 0 : 1);
        if (!c.loads) {
            EXPECT_EQ(data.LastTimestamp, 0);
            EXPECT_EQ(data.LastOffset, 0);
        }
    }
    // Whatever offset reaches the calendar, a date comes out at one of its ends.
    const ostra::DateTime now = ostra::DateTime::UtcNow();
    EXPECT_EQ(now.AddSeconds(-1e12).Ticks(), 0);
    EXPECT_EQ(now.AddSeconds(1e12).Ticks(), ostra::DateTime::MaxTicks);
    EXPECT_EQ(now.AddSeconds(-1e300).Ticks(), 0);
    EXPECT_EQ(ostra::DateTime::MaxValue().AddTicks(INT64_MAX).Ticks(), ostra::DateTime::MaxTicks);
    EXPECT_EQ(ostra::DateTime(0).AddTicks(INT64_MIN).Ticks(), 0);
}
