/*
 * Checks how game records travel between memory and their files: a record becomes JSON text, the
 * text is enciphered, and the result is stored as one line of Base64. DataMng reads the files when
 * Instance() first builds it after a reset, so most tests change a record, call ResetInstance and
 * fetch the instance again to see what really reached the disk. The setters used here save at
 * once, while a member assigned directly waits for the next save. The failure tests supply damaged
 * files, other keys and unwritable places, and expect a logged error with usable values in memory,
 * not an exception.
 */
#include "PersistFixture.h"

#include "engine/platform/Crypto.h"
#include "game/framework/TAData.h"
#include "game/persist/RecordJson.h"
#include "game/persist/RoleData.h"
#include "game/persist/SystemExtension.h"

#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/resource.h>

#include <memory>

using engine::LogCapture;
using engine::LogLevel;
using ostra::DataMng;

namespace {
// Compared as whole text, so member order and the lack of spaces count. The money appears twice:
// moneyNum is the stored member, while MoneyNum is a property that is written but ignored when
// read.
const char* kDefaultRoster =
    R"({"PlayerOwn":{"1":1},"moneyNum":1000,"selectRoleId":1,"CurLevelId":0,"MoneyNum":1000})";
const char* kDefaultSettings = R"({"soundMute":false,"musicMute":false,"vibrateMute":false})";

// A record kind of the tests' own, to watch the load hooks and the server form.
struct ProbeData : ostra::Storage {
    // Goes into the file form like value does, but GetServerData leaves it out.
    int32_t Version = 1;
    int32_t value = 0;
    static inline bool loadingInBefore = false;  // the record BeforeLoad runs on is replaced
    // otherLoading starts as true so that a load hook that never ran cannot pass for one that
    // found the other record idle.
    bool loadingInAfter = false, otherLoading = true;
    std::string nameInAfter;

    std::string GetName() const override { return "ProbeData"; }
    void BeforeLoad() override { loadingInBefore = IsLoading(); }
    // Asks a second record of another kind in the middle of this one's load, to show that the
    // loading state belongs to one record name and is not a global flag.
    void AfterLoad() override {
        loadingInAfter = IsLoading();
        otherLoading = ostra::OstraPlayerData{}.IsLoading();
        nameInAfter = LoadingName;
    }
    // Self is deduced as const when writing and as mutable when reading, so one list serves both.
    // The order of the calls is the order of the members in the text.
    template <class Self, class Visitor>
    static void Fields(Self& self, Visitor& v) {
        v("Version", self.Version);
        v("value", self.value);
    }
    void WriteMembers(nlohmann::ordered_json& o) const override { ostra::RecordJson::WriteFields(*this, o); }
    void ReadMembers(const nlohmann::ordered_json& o) override { ostra::RecordJson::ReadFields(*this, o); }
};

// Tests the shape only: whole groups of four and the Base64 alphabet. A line break or space
// anywhere makes it fail, which is what proves the file is a single line.
bool IsBase64Line(const std::string& s) {
    if (s.empty() || s.size() % 4 != 0) return false;
    // The cast below is needed because isalnum is undefined for negative values, which a byte
    // above 127 becomes where char is signed.
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '=')) return false;
    return true;
}
}  // namespace

// A missing file is the normal state of a new install, not an error, so loading stays silent and
// leaves the folder empty until something is saved.
TEST_F(PersistTest, FirstStartGivesDefaultsSilentlyAndWritesNothing) {
    LogCapture log;
    DataMng* mng = DataMng::Instance();
    ASSERT_NE(mng, nullptr);
    EXPECT_EQ(mng, DataMng::Instance());
    EXPECT_EQ(ostra::StorageHelp::ToJsonText(mng->RoleSlotData), kDefaultRoster);
    EXPECT_EQ(ostra::StorageHelp::ToJsonText(mng->OstraPlayerData), kDefaultSettings);
    // Pins the number formats as well: floats keep their decimal point (1.0), integers have none,
    // the role type is written as a number and an unset roleStarInfo as null.
    EXPECT_EQ(
        ostra::StorageHelp::ToJsonText(mng->RoleData),
        R"({"type":0,"hp":0,"hpMax":0,"def":0,"recover":0,"speed":1.0,"level":1,"exp":0,"pickRadius":0.5,)"
        R"("appealRadius":2.0,"hpRate":0.0,"recoverRate":0.0,"speedRate":0.0,"pickRate":0.0,"expRate":0.0,)"
        R"("moneyRate":0.0,"roleStarInfo":null,"bSpeedRate":0.0,"bDurationRate":0.0,"bTrackCount":0,)"
        R"("bDamageRate":0.0,"bCdRate":0.0,"bScaleRate":0.0,"bBuffRate":0.0,"ID":0})");
    EXPECT_TRUE(engine::FileSystem::ListDirectory(dataDir).empty());
    EXPECT_TRUE(log.entries().empty());
    // Ties the fixture's own path helper to the real one; the other tests look for files through
    // FilePath and would search the wrong place if the two drifted apart.
    EXPECT_EQ(ostra::StorageHelp::GetDataFilePath(mng->RoleSlotData), FilePath("RoleSlotData"));
}

TEST_F(PersistTest, SavedRecordsAreOneBase64LineOfTheirJsonAndRoundTrip) {
    {
        auto& rs = DataMng::Instance()->RoleSlotData;
        // The first call makes hero 3 owned with one star and the second raises it to two, hence
        // "3":2 in the file.
        rs.AddRole(3);
        rs.AddRole(3);
        rs.SetSelectRole(3);
        rs.CurLevelId = 7;  // raised directly; reaches the file with the next save
        // A negative amount spends: 1000 - 250 leaves 750.
        rs.AddMoney(-250);
        DataMng::Instance()->OstraPlayerData.SetMusicMute(true);
        DataMng::Instance()->OstraPlayerData.SetVibrateMute(true);
    }
    std::string raw;
    ASSERT_TRUE(engine::FileSystem::ReadAllText(FilePath("RoleSlotData"), raw));
    EXPECT_TRUE(IsBase64Line(raw)) << raw;
    EXPECT_EQ(ReadRecordFile("RoleSlotData"),
              R"({"PlayerOwn":{"1":1,"3":2},"moneyNum":750,"selectRoleId":3,"CurLevelId":7,"MoneyNum":750})");
    EXPECT_EQ(ReadRecordFile("OstraPlayerData"),
              R"({"soundMute":false,"musicMute":true,"vibrateMute":true})");
    // Exactly these two: no temporary file is left behind, and RoleData, which the manager also
    // holds, has no file because nothing saved it.
    EXPECT_EQ(engine::FileSystem::ListDirectory(dataDir),
              (std::vector<std::string>{"OstraPlayerData.dat", "RoleSlotData.dat"}));

    // Without the reset the checks below would only read back the objects already in memory.
    DataMng::ResetInstance();
    // Opened before Instance(), because the files are read inside that call and an error logged
    // there would otherwise be missed.
    LogCapture log;
    auto* mng = DataMng::Instance();
    EXPECT_EQ(mng->RoleSlotData.GetRoleStar(3), 2);
    EXPECT_EQ(mng->RoleSlotData.MoneyNum(), 750);
    EXPECT_EQ(mng->RoleSlotData.selectRoleId, 3);
    EXPECT_EQ(mng->RoleSlotData.CurLevelId, 7);
    EXPECT_FALSE(mng->OstraPlayerData.soundMute);
    EXPECT_TRUE(mng->OstraPlayerData.musicMute);
    EXPECT_TRUE(mng->OstraPlayerData.vibrateMute);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Each kind's one member list serves both directions: a record with no default left reads back
// into a fresh one that writes the same text, members of every kind (map, enum, string, float).
TEST_F(PersistTest, EveryRecordKindReadsBackTheTextItWrites) {
    ostra::RoleSlotData roster;
    roster.PlayerOwn = {{1, 4}, {7, 2}};
    roster.moneyNum = -3;
    roster.selectRoleId = 7;
    roster.CurLevelId = 19;
    ostra::OstraPlayerData settings;
    settings.soundMute = settings.vibrateMute = true;
    ostra::TAData analytics;
    analytics.CountryCode = "NZ";
    ostra::RoleData hero;
    hero.type = ostra::RoleType::FearLord;
    hero.hp = 41;
    // 2.5 and -0.25 have exact binary forms, so writing them as decimal text and reading them back
    // can be compared with plain equality.
    hero.speed = 2.5f;
    hero.bTrackCount = 3;
    hero.bBuffRate = -0.25f;
    ostra::RoleSlotData freshRoster;
    ostra::OstraPlayerData freshSettings;
    ostra::TAData freshAnalytics;
    ostra::RoleData freshHero;
    // Base class pointers let one loop take all four kinds through the virtual WriteMembers and
    // ReadMembers.
    const std::pair<const ostra::Storage*, ostra::Storage*> kinds[] = {{&roster, &freshRoster},
                                                                       {&settings, &freshSettings},
                                                                       {&analytics, &freshAnalytics},
                                                                       {&hero, &freshHero}};
    for (const auto& [written, read] : kinds) {
        const std::string text = ostra::StorageHelp::ToJsonText(*written);
        SCOPED_TRACE(text);
        std::string error;
        ASSERT_TRUE(ostra::StorageHelp::FromJsonText(text, *read, error)) << error;
        EXPECT_EQ(ostra::StorageHelp::ToJsonText(*read), text);
    }
    // Equal texts alone would not reveal a member missing from the shared list, since it would be
    // absent from both sides. The roster is therefore compared with a literal, and two of the
    // hero's members are checked directly.
    EXPECT_EQ(ostra::StorageHelp::ToJsonText(roster),
              R"({"PlayerOwn":{"1":4,"7":2},"moneyNum":-3,"selectRoleId":7,"CurLevelId":19,"MoneyNum":-3})");
    EXPECT_EQ(freshHero.type, ostra::RoleType::FearLord);
    EXPECT_EQ(freshHero.bBuffRate, -0.25f);
}

TEST_F(PersistTest, ReadingKeepsDefaultsForAbsentMembersIgnoresUnknownOnesAndMergesMaps) {
    struct Case {
        const char* json;
        // Expected values after the load, where star 0 means the hero is not owned. In the first
        // case the file's {3:2} is merged into the default {1:1}, giving stars 1 and 2, money
        // becomes 5, and the absent selection and level stay at 1 and 0.
        int32_t star1, star3, money, select, level;
    } cases[] = {
        {R"({"PlayerOwn":{"3":2},"moneyNum":5})", 1, 2, 5, 1, 0},  // hero 1 stays owned
        {R"({"PlayerOwn":{"1":3}})", 3, 0, 1000, 1, 0},            // file entry wins
        {R"({"moneyNum":7,"Extra":[1,2],"nested":{"a":null},"x":"y"})", 1, 0, 7, 1, 0},
        {R"({"moneyNum":5,"MoneyNum":99})", 1, 0, 5, 1, 0},  // read-only property
        {R"({"selectRoleId":4,"CurLevelId":12})", 1, 0, 1000, 4, 12},
        {R"({"PlayerOwn":{}})", 1, 0, 1000, 1, 0},
        {R"({})", 1, 0, 1000, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // The file must be in place before Instance() is called below, since a record is read only
        // as the manager is built.
        WriteRecordFile("RoleSlotData", c.json);
        DataMng::ResetInstance();
        LogCapture log;
        const auto& rs = DataMng::Instance()->RoleSlotData;
        EXPECT_EQ(rs.GetRoleStar(1), c.star1);
        EXPECT_EQ(rs.GetRoleStar(3), c.star3);
        EXPECT_EQ(rs.MoneyNum(), c.money);
        EXPECT_EQ(rs.selectRoleId, c.select);
        EXPECT_EQ(rs.CurLevelId, c.level);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST_F(PersistTest, UnreadableFilesAreLoggedAndGiveTheDefaults) {
    std::string good, error;
    const std::string json = R"({"moneyNum":5,"selectRoleId":2,"CurLevelId":3})";
    ASSERT_TRUE(ostra::SecurityUtil::TryEncrypt(json, ostra::StorageHelp::StorageKey(), good, error));
    std::string firstBlock;  // only the first of three cipher blocks: valid Base64, broken padding
    {
        std::string cipher;
        ASSERT_TRUE(engine::Crypto::Base64Decode(good, cipher, error));
        // The JSON is 46 bytes, padded to 48, which makes three blocks of 16. In Base64 that is 64
        // characters, so the case that cuts off three leaves 61, which is not a multiple of four.
        ASSERT_EQ(cipher.size(), 48u);
        firstBlock = engine::Crypto::Base64Encode(cipher.substr(0, 16));
    }
    // Right in form, with valid Base64 and whole blocks, so only the deciphering can go wrong.
    std::string otherKey;
    ASSERT_TRUE(ostra::SecurityUtil::TryEncrypt(json, "AnotherKey123456", otherKey, error));

    struct Case {
        const char* what;
        std::string content;
        // True means the content is enciphered properly first, so the failure comes from parsing
        // the JSON or from a member refusing its value; 3000000000, for example, is above the
        // 2147483647 an int32_t can hold. False puts the content on disk as it stands, to fail at
        // an earlier stage.
        bool encipher;
    } cases[] = {
        {"empty file", "", false},
        {"truncated Base64", good.substr(0, good.size() - 3), false},
        {"truncated cipher", firstBlock, false},
        {"bad Base64", "!!!!", false},
        {"plain JSON", json, false},
        {"another key", otherKey, false},
        {"malformed JSON", R"({"moneyNum":)", true},
        {"null JSON", "null", true},
        {"array JSON", "[1,2]", true},
        {"number JSON", "5", true},
        {"wrong member type", R"({"moneyNum":"lots"})", true},
        {"fraction for an integer", R"({"moneyNum":2.5})", true},
        {"integer out of range", R"({"moneyNum":3000000000})", true},
        {"map key not a number", R"({"PlayerOwn":{"one":1}})", true},
        {"map not an object", R"({"PlayerOwn":[1]})", true},
        {"null member", R"({"selectRoleId":null})", true},
        {"bool for a flag as number", R"({"CurLevelId":true})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.encipher)
            WriteRecordFile("RoleSlotData", c.content);
        else
            WriteRawFile("RoleSlotData", c.content);
        DataMng::ResetInstance();
        LogCapture log;
        auto& rs = DataMng::Instance()->RoleSlotData;
        // Both texts are counted once and there is one error line in total, so the same line must
        // carry the prefix and the record's name.
        EXPECT_EQ(log.Count(LogLevel::Error, "DataMng Load Fail: "), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, ",FileName:RoleSlotData"), 1);
        auto lines = log.Lines(LogLevel::Error);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("DataMng Load Fail: ", 0), 0u) << lines[0];
        // Comparing the complete text shows that nothing from the bad file stuck to the record.
        EXPECT_EQ(ostra::StorageHelp::ToJsonText(rs), kDefaultRoster);
        // The name has to be cleared on the failure path too, or the record would seem to be
        // loading for good.
        EXPECT_EQ(ostra::Storage::LoadingName, "");
    }
    // The damaged file stays until the record's next save replaces it.
    DataMng::Instance()->RoleSlotData.AddMoney(1);
    // The save above wrote the defaults plus one, 1000 + 1 = 1001, over the last damaged file.
    DataMng::ResetInstance();
    LogCapture log;
    EXPECT_EQ(DataMng::Instance()->RoleSlotData.MoneyNum(), 1001);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PersistTest, SettingsFileWithWrongTypeFallsBackWithoutTouchingTheRoster) {
    WriteRecordFile("RoleSlotData", R"({"moneyNum":42})");
    WriteRecordFile("OstraPlayerData", R"({"soundMute":1})");
    // No reset is needed: the manager is first asked for below, after both files exist, and the
    // capture has to be open by then.
    LogCapture log;
    auto* mng = DataMng::Instance();
    // Records load independently, so a number where the settings expect a flag costs only the
    // settings their content.
    EXPECT_EQ(mng->RoleSlotData.MoneyNum(), 42);
    EXPECT_FALSE(mng->OstraPlayerData.soundMute);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, ",FileName:OstraPlayerData"), 1);
}

TEST_F(PersistTest, AnotherKeySettingCannotReadTheFileAndTheNextSaveReplacesIt) {
    DataMng::Instance()->RoleSlotData.AddMoney(5);
    // The new key applies from the next load, when the file written under the first key no longer
    // deciphers.
    engine::Config::Set(ostra::StorageHelp::kKeySetting, "SomeOtherKey7890");
    DataMng::ResetInstance();
    {
        LogCapture log;
        // The default 1000, not the 1005 that is still on disk under the old key.
        EXPECT_EQ(DataMng::Instance()->RoleSlotData.MoneyNum(), 1000);
        EXPECT_EQ(log.Count(LogLevel::Error, "DataMng Load Fail: "), 1);
    }
    DataMng::Instance()->RoleSlotData.AddMoney(2);
    DataMng::ResetInstance();
    // 1000 + 2, saved under the new key. The earlier 1005 is gone, because the save started from
    // the defaults that the failed load left in memory.
    EXPECT_EQ(DataMng::Instance()->RoleSlotData.MoneyNum(), 1002);
}

TEST_F(PersistTest, WithoutAConfiguredKeyNothingIsReadOrWritten) {
    DataMng::Instance()->RoleSlotData.AddMoney(5);
    // The roster's file with 1005 stays where it is; with the key gone it cannot be read, and the
    // default 1000 shows instead.
    engine::Config::Clear();
    DataMng::ResetInstance();
    LogCapture log;
    EXPECT_EQ(DataMng::Instance()->RoleSlotData.MoneyNum(), 1000);
    EXPECT_EQ(log.Count(LogLevel::Error, "DataMng Load Fail: the storage key is not configured"), 1);
    EXPECT_FALSE(DataMng::Instance()->OstraPlayerData.Save());
    EXPECT_EQ(log.Count(LogLevel::Error, "DataMng Save Fail: "), 1);
    // A save without a key must not fall back to writing plain text.
    EXPECT_FALSE(engine::FileSystem::Exists(FilePath("OstraPlayerData")));
}

TEST_F(PersistTest, SavingRecreatesAMissingDataFolder) {
    auto& settings = DataMng::Instance()->OstraPlayerData;
    // Removed after the manager was built, so the save itself has to create the folder again, not
    // the start-up.
    std::filesystem::remove_all(dataDir);
    ASSERT_FALSE(engine::FileSystem::Exists(dataDir));
    settings.SetSoundMute(true);
    EXPECT_EQ(ReadRecordFile("OstraPlayerData"),
              R"({"soundMute":true,"musicMute":false,"vibrateMute":false})");
}

// A save that fails half-way (here the file size limit stands in for a full disk; it holds for
// root too) must leave the previous file whole, and the record in memory stays authoritative.
TEST_F(PersistTest, FailedSaveLeavesThePreviousFileReadable) {
    auto& rs = DataMng::Instance()->RoleSlotData;
    // Makes the good file that must survive: 1000 + 234 = 1234.
    rs.AddMoney(234);
    const std::string before = ReadRecordFile("RoleSlotData");
    ASSERT_FALSE(before.empty());

    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Writing past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write fails with an error that the save can report.
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = old;
    // Eight bytes are fewer than any enciphered record needs. Only the soft limit is lowered,
    // because an ordinary process could not raise the hard limit again afterwards.
    tiny.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // Declared outside the block so it can be checked once the limit is lifted; the initial true
    // fails that check unless Save really returned false.
    bool saved = true;
    {
        LogCapture log;
        rs.AddRole(4);
        saved = rs.Save();
        // Two errors: AddRole saves by itself and fails, then the explicit Save fails again.
        EXPECT_EQ(log.Count(LogLevel::Error, "DataMng Save Fail: "), 2);
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(rs.GetRoleStar(4), 1);
    EXPECT_EQ(ReadRecordFile("RoleSlotData"), before);
    // The failed attempts must also clean up after themselves, leaving no partial file beside the
    // good one.
    EXPECT_EQ(engine::FileSystem::ListDirectory(dataDir), std::vector<std::string>{"RoleSlotData.dat"});
    // Memory had hero 4, but a reload goes back to the last save that succeeded: 1234 and no hero
    // 4.
    DataMng::ResetInstance();
    LogCapture log;
    EXPECT_EQ(DataMng::Instance()->RoleSlotData.MoneyNum(), 1234);
    EXPECT_EQ(DataMng::Instance()->RoleSlotData.GetRoleStar(4), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(PersistTest, SaveIntoAnImpossibleFolderIsLoggedNotThrown) {
    // No folder can be created beneath a plain file, whatever the user's rights, so this failure
    // also holds for root.
    ASSERT_TRUE(engine::FileSystem::WriteAllText(root + "/plainfile", "x"));
    auto& settings = DataMng::Instance()->OstraPlayerData;
    // Changed after the manager was built, so loading used the good folder and only the saves meet
    // the bad one.
    engine::Application::SetPersistentDataPath(root + "/plainfile/data");
    LogCapture log;
    settings.SetSoundMute(true);
    // The setter has no result to return, so the log is its only report; the new value stays in
    // memory even though it was not stored.
    EXPECT_TRUE(settings.soundMute);
    EXPECT_EQ(log.Count(LogLevel::Error, "DataMng Save Fail: "), 1);
    EXPECT_FALSE(settings.Save()) << "the caller learns of it too";
}

TEST_F(PersistTest, IsLoadingHoldsOnlyWhileTheRecordsOwnFileIsRead) {
    ProbeData probe;
    probe.value = 9;
    ASSERT_TRUE(probe.Save());
    EXPECT_FALSE(probe.IsLoading());

    ProbeData loaded;
    // The flag is static and keeps what an earlier load left in it, so it is cleared before it can
    // prove anything.
    ProbeData::loadingInBefore = false;
    ostra::StorageHelp::Load(loaded);
    EXPECT_TRUE(ProbeData::loadingInBefore);
    // The saved 9 replaces the fresh record's 0, so the hooks were watched during a load that
    // really read the file.
    EXPECT_EQ(loaded.value, 9);
    // AfterLoad runs on the new record, while the name is still set.
    EXPECT_TRUE(loaded.loadingInAfter);
    EXPECT_FALSE(loaded.otherLoading);
    EXPECT_EQ(loaded.nameInAfter, "ProbeData");
    EXPECT_EQ(ostra::Storage::LoadingName, "");
    EXPECT_FALSE(loaded.IsLoading());
}

TEST_F(PersistTest, ServerFormDropsVersionAndObjectsKeepFileOrder) {
    ProbeData probe;
    probe.value = 3;
    EXPECT_EQ(probe.GetJObject().dump(), R"({"Version":1,"value":3})");
    EXPECT_EQ(probe.GetServerData().dump(), R"({"value":3})");
    // The roster has no Version, so its server form equals its file text. The order relies on
    // ordered_json; the library's default json type sorts its keys and would put CurLevelId first.
    EXPECT_EQ(ostra::RoleSlotData{}.GetServerData().dump(), kDefaultRoster);
    probe.SaveToServer(true);
    // Saving to the server leaves no local file behind.
    EXPECT_FALSE(engine::FileSystem::Exists(FilePath("ProbeData")));
}

TEST_F(PersistTest, SetDataReplacesANamedRecordAndSavesIt) {
    auto* mng = DataMng::Instance();
    // Covers both accepted shapes of an entry: the roster comes as an object, the settings as a
    // string that itself holds JSON.
    nlohmann::ordered_json o = nlohmann::ordered_json::parse(
        R"({"RoleSlotData":{"moneyNum":77,"PlayerOwn":{"2":4}},"OstraPlayerData":"{\"soundMute\":true}"})");
    mng->SetData(mng->RoleSlotData, o);
    mng->SetData(mng->OstraPlayerData, o);
    EXPECT_EQ(mng->RoleSlotData.MoneyNum(), 77);
    // Hero 1 is not in the given map but stays owned, because maps are merged here just as they
    // are on loading a file.
    EXPECT_EQ(mng->RoleSlotData.GetRoleStar(1), 1);
    EXPECT_EQ(mng->RoleSlotData.GetRoleStar(2), 4);
    EXPECT_TRUE(mng->OstraPlayerData.soundMute);
    EXPECT_EQ(ReadRecordFile("RoleSlotData"),
              R"({"PlayerOwn":{"1":1,"2":4},"moneyNum":77,"selectRoleId":1,"CurLevelId":0,"MoneyNum":77})");

    LogCapture log;
    // Data without an entry under the record's name changes nothing and is not an error.
    mng->SetData(mng->RoleSlotData, nlohmann::ordered_json::parse(R"({"Other":{"moneyNum":1}})"));
    EXPECT_EQ(mng->RoleSlotData.MoneyNum(), 77);
    EXPECT_TRUE(log.entries().empty());
    // A value of the wrong type is logged and the current 77 is kept, whereas a bad file at
    // start-up gives the default 1000.
    mng->SetData(mng->RoleSlotData, nlohmann::ordered_json::parse(R"({"RoleSlotData":{"moneyNum":"x"}})"));
    EXPECT_EQ(mng->RoleSlotData.MoneyNum(), 77);
    EXPECT_EQ(log.Count(LogLevel::Error, "RoleSlotData"), 1);
}

TEST_F(PersistTest, DeepCloneCopiesIndependently) {
    // Checked at compile time: a record can be cloned, but not a unique_ptr, which has no copy,
    // nor a raw pointer, whose copy would still share the same record.
    static_assert(ostra::Serializable<ostra::RoleSlotData>);
    static_assert(!ostra::Serializable<std::unique_ptr<int>>);
    static_assert(!ostra::Serializable<ostra::RoleSlotData*>);
    ostra::RoleSlotData source;
    source.PlayerOwn[5] = 2;
    ostra::RoleSlotData copy = ostra::SystemExtension::DeepClone(source);
    // Changes a map entry as well as a plain number, since a shared map would show up only in the
    // first.
    copy.PlayerOwn[5] = 4;
    copy.moneyNum = 1;
    EXPECT_EQ(source.PlayerOwn[5], 2);
    EXPECT_EQ(source.moneyNum, 1000);
}
