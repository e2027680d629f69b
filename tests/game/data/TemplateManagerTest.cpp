// Loading the tables folder, through the plain loader and through the scene's managers, with
// small table files written into a temporary assets root.

#include "game/data/AwardTemplate.h"
#include "game/data/BulletTemplate.h"
#include "game/data/FallItemTemplate.h"
#include "game/data/MonsterCreateNodeTemplate.h"
#include "game/data/MonsterTemplate.h"
#include "game/data/OstraLevelTemplate.h"
#include "game/data/OstraStringTemplate.h"
#include "game/data/RoleLevelUpTemplate.h"
#include "game/data/RoleStarTemplate.h"
#include "game/data/RoleTemplate.h"
#include "game/data/StringManager.h"
#include "game/data/TemplateManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/platform/Application.h"

#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ostra {
namespace {

// Asset names without folder or extension. WriteAll() creates a file for each, and the
// shipped-tables test looks each one up. A table added here also changes the counts of 10, and the
// 8 in the faulty-table test.
const char* const kTableNames[] = {
    "RoleTemplate",     "RoleStarTemplate",    "RoleLevelUpTemplate",       "BulletTemplate",
    "AwardTemplate",    "OstraLevelTemplate",  "MonsterCreateNodeTemplate", "MonsterTemplate",
    "FallItemTemplate", "OstraStringTemplate",
};

// Start of the manager's closing log line. The trailing space belongs to it, because the tests
// append the table count directly.
const std::string kDone = "加载导表数据完成！ ";

// Text table JSON with one record per id, in the order given. Id 5 gets the texts "中文5" and
// "English 5", so a looked-up text shows which record and which language it came from.
std::string Texts(const std::vector<int>& ids) {
    std::string json = R"({"records": [)";
    for (size_t i = 0; i < ids.size(); ++i) {
        std::string id = std::to_string(ids[i]);
        // The std::string around the literal is needed: the comma choice is a plain character
        // pointer, and two of those cannot be joined with +.
        json += (i ? "," : "") + std::string(R"({"id": )") + id + R"(, "strchinese": "中文)" + id +
                R"(", "strenglish": "English )" + id + R"("})";
    }
    return json + "]}";
}

class TablesFolder : public ostra_test::EngineFixture {
protected:
    TablesFolder() : root_(dir_.path()) {}

    /// Every table present and empty, except the text table with the given ids.
    void WriteAll(const std::vector<int>& textIds = {1, 2, 5, 1001}) {
        // This also writes an empty text table, which the next line replaces with the filled one.
        for (const char* name : kTableNames) Write(name, R"({"records": []})");
        Write("OstraStringTemplate", Texts(textIds));
    }
    void Write(const std::string& name, const std::string& text) {
        dir_.Write("Data/" + name + ".json", text);
    }

    // The tests look at the tables and the log straight after this call without running a frame,
    // so the loading happens while the component is being added. Table files must be written, and
    // a LogCapture started, before calling it.
    TemplateManager* CreateManager() {
        auto* m = engine::GameObject::Create("TemplateManager")->AddComponent<TemplateManager>();
        return m;
    }

    // Must stay declared before root_, which is built from its path. Members are destroyed in
    // reverse order, so root_ also goes first, while the folder object still exists.
    ostra_test::TempDir dir_;
    ostra_test::ScopedAssetsRoot root_;
};

TEST_F(TablesFolder, TenTablesLoadAndLogTheCount) {
    WriteAll();
    engine::LogCapture log;
    TemplateManager* m = CreateManager();
    EXPECT_EQ(TemplateManager::Instance(), m);
    EXPECT_EQ(log.Lines(engine::LogLevel::Error), std::vector<std::string>{});
    // Compares the whole list, so a second info line would fail, as would a change to the colour
    // markup or the prefix.
    EXPECT_EQ(log.Lines(engine::LogLevel::Info),
              std::vector<std::string>{"<color=EEEEE0>[Pylo] " + kDone + "10</color>"});
    EXPECT_EQ(m->temps.Count(), 10);

    // Nine of the ten tables hold no records, yet each must be found: being loaded does not depend
    // on having content.
    EXPECT_NE(m->GetTemp<RoleTemplate>(), nullptr);
    EXPECT_NE(m->GetTemp<RoleStarTemplate>(), nullptr);
    EXPECT_NE(m->GetTemp<RoleLevelUpTemplate>(), nullptr);
    EXPECT_NE(m->GetTemp<BulletTemplate>(), nullptr);
    EXPECT_NE(m->GetTemp<AwardTemplate>(), nullptr);
    EXPECT_NE(m->GetTemp<OstraLevelTemplate>(), nullptr);
    EXPECT_NE(m->GetTemp<MonsterCreateNodeTemplate>(), nullptr);
    EXPECT_NE(m->GetTemp<MonsterTemplate>(), nullptr);
    EXPECT_NE(m->GetTemp<FallItemTemplate>(), nullptr);
    OstraStringTemplate* texts = m->GetTemp<OstraStringTemplate>();
    ASSERT_NE(texts, nullptr);
    // Asking twice must give the same table object, not a fresh one.
    EXPECT_EQ(texts, m->GetTemp<OstraStringTemplate>());
    EXPECT_EQ(texts->GetTStrInfo(5)->strchinese(), "中文5");
}

TEST_F(TablesFolder, FewerTablesCountWhatWasThere) {
    Write("RoleTemplate", R"({"records": []})");
    Write("OstraStringTemplate", Texts({1}));
    engine::LogCapture log;
    TemplateManager* m = CreateManager();
    // The number is what was loaded, not what is expected: two files give 2, and the eight absent
    // tables cause no error by themselves.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, kDone + "2"), 1);
    // A class that was not loaded is a missing key: an error line and null.
    EXPECT_EQ(m->GetTemp<MonsterTemplate>(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "MonsterTemplate is not loaded"), 1);
}

// A file that matches no table class ends the loading on the spot. That is harsher than a known
// table with bad content, which is skipped while the rest go on loading.
TEST_F(TablesFolder, UnknownAssetNameStopsLoadingWithoutTheCountLine) {
    WriteAll();
    Write("MonsterNotes",
          R"({"records": []})");  // sorts after MonsterCreateNodeTemplate, before MonsterTemplate
    engine::LogCapture log;
    TemplateManager* m = CreateManager();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Data/MonsterNotes"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, kDone), 0);
    // Loaded in file-name order: everything before the stray asset stayed.
    EXPECT_EQ(m->temps.Names(), (std::vector<std::string>{"AwardTemplate", "BulletTemplate",
                                                          "FallItemTemplate", "MonsterCreateNodeTemplate"}));
    EXPECT_NE(m->GetTemp<AwardTemplate>(), nullptr);
    // RoleTemplate.json is present and valid, but sorts after the stray file and so was never
    // reached.
    EXPECT_EQ(m->temps.TryGet<RoleTemplate>(), nullptr);
}

TEST_F(TablesFolder, SecondAssetForAClassStopsLoading) {
    WriteAll();
    // This asset name also resolves to the FallItemTemplate class. It sorts after the regular
    // file, so the regular one is already loaded when the clash is found.
    Write("FallItemTemplate.old", R"({"records": []})");
    engine::LogCapture log;
    TemplateManager* m = CreateManager();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "second table for FallItemTemplate"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, kDone), 0);
    EXPECT_NE(m->temps.TryGet<FallItemTemplate>(), nullptr);  // the first one stays
    // MonsterTemplate sorts after the clash, so its absence shows that loading stopped there.
    EXPECT_EQ(m->temps.TryGet<MonsterTemplate>(), nullptr);
}

TEST_F(TablesFolder, FaultyTableIsLeftOutAndTheRestLoad) {
    WriteAll();
    // Valid JSON with ids 2, 1: the fault lies in the order and is reported at record 1, the
    // second one.
    Write("FallItemTemplate",
          R"({"records": [{"id": 2, "prefabPath": "p", "type": 1, "value": 1, "nearGet": 0},
                                              {"id": 1, "prefabPath": "p", "type": 1, "value": 1,
                                              "nearGet": 0}]})");
    Write("BulletTemplate", "{ not json");
    engine::LogCapture log;
    TemplateManager* m = CreateManager();
    std::vector<std::string> errors = log.Lines(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    // Errors come in file-name order, so the bullet table is reported before the fall items
    // although it was written later.
    EXPECT_NE(errors[0].find("Data/BulletTemplate.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Data/FallItemTemplate.json: record 1 (id 1), column \"id\""), std::string::npos)
        << errors[1];
    // Ten files less the two faulty ones. The closing line still appears, because a faulty table
    // does not stop the loading.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, kDone + "8"), 1);
    EXPECT_EQ(m->temps.TryGet<FallItemTemplate>(), nullptr);
    EXPECT_NE(m->GetTemp<MonsterTemplate>(), nullptr);
    // Drops the two load errors, so that the count below sees only what GetTemp() logs for a
    // missing table.
    log.Clear();
    EXPECT_EQ(m->GetTemp<BulletTemplate>(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "BulletTemplate is not loaded"), 1);
}

TEST_F(TablesFolder, InstanceEndsWithTheManager) {
    WriteAll();
    TemplateManager* m = CreateManager();
    ASSERT_EQ(TemplateManager::Instance(), m);
    engine::Destroy(m->gameObject());
    // Instance() is checked only after a frame has run since Destroy(). The pointer m should not
    // be used from here on.
    Frame();
    EXPECT_EQ(TemplateManager::Instance(), nullptr);
}

TEST_F(TablesFolder, StringManagerGivesTheChineseTextByDefault) {
    WriteAll({1, 2, 5, 1001});
    // The tables must be loaded before the string manager's first frame, which is when it picks up
    // its text table.
    CreateManager();
    auto* s = engine::GameObject::Create("StringManager")->AddComponent<StringManager>();
    EXPECT_EQ(StringManager::Instance(), nullptr);  // not before its first frame
    Frame();
    ASSERT_EQ(StringManager::Instance(), s);
    ASSERT_NE(s->templ, nullptr);
    EXPECT_EQ(s->languageType, LanguageType::Chinese);
    EXPECT_EQ(s->GetStr(1001), "中文1001");
    EXPECT_EQ(s->GetStr(5), "中文5");
    // Three kinds of miss give an empty text: 3 falls in a gap between ids, 0 lies below the first
    // and 2000 beyond the last.
    EXPECT_EQ(s->GetStr(3), "");
    EXPECT_EQ(s->GetStr(0), "");
    EXPECT_EQ(s->GetStr(2000), "");

    s->languageType = LanguageType::English;
    EXPECT_EQ(s->GetStr(5), "English 5");
    // A language outside the enumeration must also give an empty text instead of falling back to
    // one of the two columns.
    s->languageType = static_cast<LanguageType>(7);
    EXPECT_EQ(s->GetStr(5), "");

    s->templ->Reset();
    // One load followed by one Reset() gives version 2. The record is fetched again after the
    // reset, not kept from before.
    EXPECT_EQ(s->templ->GetTStrInfo(5)->mVersion, 2);

    engine::Destroy(s->gameObject());
    Frame();
    EXPECT_EQ(StringManager::Instance(), nullptr);
}

TEST_F(TablesFolder, StringManagerWithoutTablesGivesEmptyTexts) {
    engine::LogCapture log;
    auto* s = engine::GameObject::Create("StringManager")->AddComponent<StringManager>();
    Frame();
    EXPECT_EQ(s->templ, nullptr);
    // With no text table, GetStr() must answer with an empty text and not follow the null pointer.
    EXPECT_EQ(s->GetStr(1), "");
    // Counted after the GetStr() call, so the complaint comes once and is not repeated by that
    // lookup.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no TemplateManager"), 1);
}

TEST_F(TablesFolder, PlainLoaderWorksWithoutAScene) {
    WriteAll();
    TemplateMap map;
    engine::LogCapture log;
    EXPECT_TRUE(map.LoadFolder("Data"));
    EXPECT_EQ(map.Count(), 10);
    // The loader by itself logs nothing on success, so the line with the table count comes from
    // TemplateManager.
    EXPECT_TRUE(log.entries().empty());
    ASSERT_NE(map.Get<OstraStringTemplate>(), nullptr);
    EXPECT_NE(map.Get<OstraStringTemplate>()->GetTStrInfo(1001), nullptr);
}

TEST(ShippedTables, AllTenLoadWithoutErrors) {
    // The real assets root (OSTRA_ASSETS), whatever content it ships; cached assets are dropped
    // afterwards like in every other test here.
    ostra_test::ScopedAssetsRoot root(engine::Application::assetsPath());
    engine::LogCapture log;
    TemplateMap map;
    EXPECT_TRUE(map.LoadFolder("Data"));
    EXPECT_EQ(log.Lines(engine::LogLevel::Error), std::vector<std::string>{});
    EXPECT_EQ(map.Count(), 10);
    // A count of 10 plus each of the ten different names being present means there is no other
    // table in the map. The order is not checked.
    for (const char* name : kTableNames) {
        std::vector<std::string> names = map.Names();
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
}

}  // namespace
}  // namespace ostra
