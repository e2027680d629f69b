/*
 * Loads the game scene and swaps in simple weapons and awards, so that screen tests run on a real
 * battle with predictable contents. SetUp redirects the data path, loads the configuration and
 * installs the weapon factory before the scene loads, then adds the award component and runs a
 * frame before looking up the screen stack. Tests then enter a stage or open an offer through the
 * helpers, change the hero's data directly and step frames to see the screens respond. The
 * factory, player data, configuration and time scale are shared by the whole process, so TearDown
 * puts them back.
 */
#pragma once
// The shipped game scene with its own screen stack and the shipped battle screen and award
// choice, in a fresh world per test; stand-ins for the weapon model (weapons that keep named
// integer stats) and the award manager (a draw from a list the test sets, grants noted).

#include "tests/engine/ui/UiTestSupport.h"

#include "game/core/GameManager.h"
#include "game/core/IAwardManager.h"
#include "game/core/IRoleManager.h"
#include "game/core/LevelManager.h"
#include "game/core/UIName.h"
#include "game/data/AwardTemplate.h"
#include "game/data/OstraStringTemplate.h"
#include "game/data/StringManager.h"
#include "game/data/TemplateManager.h"
#include "game/framework/OrvEventManager.h"
#include "game/hero/IAwardDraw.h"
#include "game/hero/IAwardGrant.h"
#include "game/hero/IBulletFactory.h"
#include "game/hero/IBulletInfo.h"
#include "game/hero/IBulletObject.h"
#include "game/persist/DataMng.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/screens/ItemInfoPanel.h"
#include "game/ui/screens/OstraAwardPanel.h"
#include "game/ui/screens/OstraGameUI.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace screens_test {

// Keeps integer stats by name and ignores cooldown and rate changes, so a stat differs from its
// starting value only after SetIntField.
class StandInWeapon : public ostra::IBulletObject {
public:
    explicit StandInWeapon(ostra::BulletType kind) : type(kind) {}
    ostra::BulletType Type() const override { return type; }
    void Init() override {}
    void AddCd(float) override {}
    void AddSpeedRate(float) override {}
    void AddDamageRate(float) override {}
    void AddScaleRate(float) override {}
    void AddBuffRate(float) override {}
    bool GetIntField(std::string_view field, int& value) const override {
        // The map is keyed by std::string with the default ordering, which cannot look up a
        // string_view directly, hence the copy. For an unknown name the caller's value is left
        // untouched.
        auto it = fields.find(std::string(field));
        if (it == fields.end()) return false;
        value = it->second;
        return true;
    }
    // Changes existing stats and never adds one, so a mistyped name is reported as false instead
    // of creating a new entry.
    bool SetIntField(std::string_view field, int value) override {
        auto it = fields.find(std::string(field));
        if (it == fields.end()) return false;
        it->second = value;
        return true;
    }
    ostra::BulletType type;
    std::map<std::string, int> fields{{"trackCount", 1}, {"hurtCount", 3}};
};

// Carries the weapon's kind and nothing else: it reports no spawner and its Tick is empty, so it
// fires nothing during a battle.
class StandInHolder : public ostra::IBulletInfo {
public:
    explicit StandInHolder(ostra::BulletType kind) : type(kind) {}
    ostra::BulletType Type() const override { return type; }
    bool HasSpawner() const override { return false; }
    void Tick() override {}
    void Pause() override {}
    void Resume() override {}
    ostra::BulletType type;
};

class StandInWeapons : public ostra::IBulletFactory {
public:
    bool HasSpawnerClass(ostra::BulletType) const override { return true; }
    std::unique_ptr<ostra::IBulletObject> CreateBulletObject(ostra::BulletType kind) override {
        auto w = std::make_unique<StandInWeapon>(kind);
        // The caller owns the weapon; this entry only observes it and is valid as long as the game
        // keeps the weapon. A second weapon of the same kind replaces the entry.
        made[static_cast<int>(kind)] = w.get();
        return w;
    }
    std::unique_ptr<ostra::IBulletInfo> CreateBulletInfo(ostra::BulletType kind) override {
        return std::make_unique<StandInHolder>(kind);
    }
    std::map<int, StandInWeapon*> made;
};

/// A grant as the award manager heard it.
struct Grant {
    int id;
    float value;
    ostra::IBulletObject* bullet;
};

// One component answers for managing, drawing and granting, so a test sets the offer and reads the
// grants in one place.
class StandInAwards : public ostra::IAwardManager, public ostra::IAwardDraw, public ostra::IAwardGrant {
    OSTRA_COMPONENT(StandInAwards, ostra::IAwardManager)
public:
    void InitAwardInfo() override {}
    std::vector<const ostra::AwardInfo*> GetRandomAwardInfo(int Count) override {
        std::vector<const ostra::AwardInfo*> out;
        auto* table = ostra::TemplateManager::Instance()->GetTemp<ostra::AwardTemplate>();
        // Takes the ids in the order of the offer, with no chance involved, and stops at the
        // shorter of the two lengths: asking for 3 with an offer of one id gives one card.
        for (int i = 0; i < Count && i < static_cast<int>(offer.size()); ++i)
            out.push_back(table->GetAwardInfo(offer[static_cast<size_t>(i)]));
        return out;
    }
    void RoleObtainAward(int AwardID, float AwardValue, ostra::IBulletObject* bullet) override {
        // Noted before the callback runs, so onGrant can already read the new entry.
        grants.push_back({AwardID, AwardValue, bullet});
        if (onGrant) onGrant();
    }
    std::vector<int> offer{1, 2, 3};
    std::vector<Grant> grants;
    std::function<void()> onGrant;
};

class BattleScreensWorld : public ostra_test::UiWorld {
protected:
    void SetUp() override {
        engine::Application::SetPersistentDataPath(engine::FileSystem::Combine(dir.path(), "data"));
        engine::Config::LoadFolder(engine::FileSystem::Combine(engine::Application::assetsPath(), "Config"));
        ostra::DataMng::ResetInstance();
        // A fixed seed makes the engine's random draws repeat from run to run.
        engine::Random::InitState(1);
        previousFactory = ostra::IBulletFactory::Set(&weapons);
        ASSERT_TRUE(engine::SceneManager::LoadScene("Game"));
        game = ostra::GameManager::Instance();
        level = ostra::LevelManager::Instance();
        ASSERT_TRUE(game && level);
        awards = engine::GameObject::Create("Awards")->AddComponent<StandInAwards>();
        Frame();  // the scene's start object opens the front end
        manager = ostra::UIManager::Instance();
        ASSERT_TRUE(manager) << "the game scene has its screen stack";
    }
    // The factory must be restored here because weapons is a member of the fixture, and the global
    // pointer would outlive it. The time scale is reset since a test may end while the game is
    // paused.
    void TearDown() override {
        ostra::OrvEventManager::Instance()->UnRegisterAllEventMessage();
        ostra::IBulletFactory::Set(previousFactory);
        ostra::DataMng::ResetInstance();
        engine::Config::Clear();
        engine::Application::ResetPersistentDataPath();
        engine::Time::SetTimeScale(1);
    }

    // Refers to the live data, so a test's write is what the game reads next.
    ostra::RoleData& Hero() { return ostra::DataMng::Instance()->RoleData; }
    ostra::TemplateManager& Tables() { return *ostra::TemplateManager::Instance(); }

    /// Enters stage id `stage` with the Warrior and lets its opening run out.
    ostra::OstraGameUI* EnterStage(int stage = 0) {
        game->EnterGame(stage);
        Frames(60);
        return BattleScreen();
    }
    ostra::OstraGameUI* BattleScreen() {
        // Null when the screen is not on the stack or is of another type, so tests assert the
        // result before using it.
        return dynamic_cast<ostra::OstraGameUI*>(manager->GetUIByName(ostra::UIName::OstraGameUI));
    }
    ostra::OstraAwardPanel* AwardScreen() {
        return dynamic_cast<ostra::OstraAwardPanel*>(manager->GetUIByName(ostra::UIName::OstraAwardSelect));
    }
    /// Opens the award choice as a level-up does: paused, then the offer.
    ostra::OstraAwardPanel* Offer(std::vector<int> ids) {
        // The pause stays in force after the return, even when the panel fails to open and null
        // comes back.
        game->PauseGame();
        auto* panel = dynamic_cast<ostra::OstraAwardPanel*>(manager->Open(ostra::UIName::OstraAwardSelect));
        if (panel) panel->SetItems(ids);
        return panel;
    }

    // Parses the text into a new table and hands it to the template manager, which then owns it;
    // the returned pointer only observes. Text that does not load gives null and leaves the tables
    // as they were.
    template <class Table>
    Table* Replace(const std::string& text) {
        auto table = std::make_unique<Table>();
        if (!table->LoadText(text, std::string(Table::TableName) + ".json")) return nullptr;
        Table* raw = table.get();
        Tables().temps.Add(std::move(table));
        return raw;
    }
    /// Text table entries by id (Chinese texts; the language the game starts in).
    void UseTexts(const std::vector<std::pair<int, std::string>>& rows) {
        // The texts are pasted into the JSON unescaped, so rows must not contain double quotes or
        // backslashes. Both language columns get the same text.
        std::string t = R"({"records": [)";
        for (size_t i = 0; i < rows.size(); ++i)
            t += (i ? "," : "") + std::string(R"({"id": )") + std::to_string(rows[i].first) +
                 R"(, "strchinese": ")" + rows[i].second + R"(", "strenglish": ")" + rows[i].second + R"("})";
        auto* table = Replace<ostra::OstraStringTemplate>(t + "]}");
        ASSERT_NE(table, nullptr);
        // The string manager holds its own pointer to the table, so replacing it among the
        // templates alone would not reach it.
        ostra::StringManager::Instance()->templ = table;
    }

    ostra_test::TempDir dir;
    // Has to live as long as it is the installed factory, from SetUp to TearDown.
    StandInWeapons weapons;
    ostra::IBulletFactory* previousFactory = nullptr;
    ostra::GameManager* game = nullptr;
    ostra::LevelManager* level = nullptr;
    ostra::UIManager* manager = nullptr;
    StandInAwards* awards = nullptr;
};

}  // namespace screens_test
