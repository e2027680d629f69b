#pragma once
// The shipped game scene in a fresh world per test, with its real session, level run, tables and
// hero loader, and small stand-ins for what arrives with later subsystems: the weapon model
// (a factory of weapons that note their rate changes and spawners that note their steps), the
// award draw and the screens (the award choice and the battle screen note what they are given).

#include "game/core/GameManager.h"
#include "game/core/IAwardManager.h"
#include "game/core/IScreenStack.h"
#include "game/core/LevelManager.h"
#include "game/core/UIName.h"
#include "game/data/AwardTemplate.h"
#include "game/data/RoleLevelUpTemplate.h"
#include "game/data/RoleStarTemplate.h"
#include "game/data/RoleTemplate.h"
#include "game/data/TemplateManager.h"
#include "game/hero/IAwardDraw.h"
#include "game/hero/IAwardSelectPanel.h"
#include "game/hero/IBulletFactory.h"
#include "game/hero/IBulletInfo.h"
#include "game/hero/IBulletObject.h"
#include "game/hero/IRoleHurtView.h"
#include "game/hero/RoleController.h"
#include "game/hero/RoleHelper.h"
#include "game/hero/RoleLogic.h"
#include "game/hero/RoleManager.h"
#include "game/persist/DataMng.h"

#include "support/EngineFixture.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace hero_test {

/// Everything the stand-ins were asked, in order.
inline std::vector<std::string>* gCalls = nullptr;
inline void Note(const std::string& call) {
    if (gCalls) gCalls->push_back(call);
}

// A carried weapon that keeps the rates the talents give it.
class StandInBullet : public ostra::IBulletObject {
public:
    explicit StandInBullet(ostra::BulletType kind) : type(kind) {}
    ostra::BulletType Type() const override { return type; }
    void Init() override { ++inits; }
    void AddCd(float v) override { cdRate += v; }
    void AddSpeedRate(float v) override { speedRate += v; }
    void AddDamageRate(float v) override { damageRate += v; }
    void AddScaleRate(float v) override { scaleRate += v; }
    void AddBuffRate(float v) override { buffRate += v; }

    ostra::BulletType type;
    int inits = 0;
    float cdRate = 0, speedRate = 0, damageRate = 0, scaleRate = 0, buffRate = 0;
};

// A firing holder whose spawner notes its steps; it allocates nothing when stepped.
class StandInBulletInfo : public ostra::IBulletInfo {
public:
    StandInBulletInfo(ostra::BulletType kind, bool spawner) : type(kind), hasSpawner(spawner) {}
    ostra::BulletType Type() const override { return type; }
    bool HasSpawner() const override { return hasSpawner; }
    void Tick() override {
        ++ticks;
        if (tickOrder) tickOrder->push_back(static_cast<int>(type));
    }
    void Pause() override { Note("Pause " + std::to_string(static_cast<int>(type))); }
    void Resume() override { Note("Resume " + std::to_string(static_cast<int>(type))); }

    ostra::BulletType type;
    bool hasSpawner;
    int ticks = 0;
    std::vector<int>* tickOrder = nullptr;
};

// The weapon model: every hero kind 1..13 has a firing class except those listed in `noSpawner`;
// `emptyHolders` get a holder without a spawner (as a kind without a firing class would).
class StandInBulletFactory : public ostra::IBulletFactory {
public:
    bool HasSpawnerClass(ostra::BulletType kind) const override {
        const int k = static_cast<int>(kind);
        return k >= 1 && k <= 13 && !noSpawner.count(k);
    }
    std::unique_ptr<ostra::IBulletObject> CreateBulletObject(ostra::BulletType kind) override {
        auto b = std::make_unique<StandInBullet>(kind);
        made[static_cast<int>(kind)] = b.get();
        return b;
    }
    std::unique_ptr<ostra::IBulletInfo> CreateBulletInfo(ostra::BulletType kind) override {
        auto info = std::make_unique<StandInBulletInfo>(kind, !emptyHolders.count(static_cast<int>(kind)));
        info->tickOrder = &tickOrder;
        return info;
    }
    std::set<int> noSpawner;
    std::set<int> emptyHolders;
    std::map<int, StandInBullet*> made;
    std::vector<int> tickOrder;
};

// The award choice screen's component: keeps each offer it shows.
class StandInAwardPanel : public engine::Component, public ostra::IAwardSelectPanel {
    OSTRA_COMPONENT(StandInAwardPanel, engine::Component)
public:
    void SetItems(std::span<const int> Ids) override {
        offers.emplace_back(Ids.begin(), Ids.end());
        Note("SetItems");
    }
    std::vector<std::vector<int>> offers;
};

// The battle screen's component: keeps each hurt flash, with the hit points at that moment.
class StandInGameUI : public engine::Component, public ostra::IRoleHurtView {
    OSTRA_COMPONENT(StandInGameUI, engine::Component)
public:
    void ShowRoleHurt(float damage, float CurHp) override {
        const int hpNow = ostra::DataMng::Instance()->RoleData.hp;
        Note("ShowRoleHurt " + std::to_string(static_cast<int>(damage)) + " " +
             std::to_string(static_cast<int>(CurHp)) + " hp " + std::to_string(hpNow));
    }
};

// The award draw: hands out the next three award records of the award table each time.
class StandInAwardManager : public ostra::IAwardManager, public ostra::IAwardDraw {
    OSTRA_COMPONENT(StandInAwardManager, ostra::IAwardManager)
public:
    void InitAwardInfo() override {}
    std::vector<const ostra::AwardInfo*> GetRandomAwardInfo(int Count) override {
        Note("GetRandomAwardInfo " + std::to_string(Count));
        std::vector<const ostra::AwardInfo*> offer;
        auto* table = ostra::TemplateManager::Instance()->GetTemp<ostra::AwardTemplate>();
        for (int i = 0; i < Count; ++i) offer.push_back(table->GetAwardInfo(next++));
        return offer;
    }
    int next = 1;
};

// The screen stack: open screens by name; the award choice and the battle screen are answered
// with their stand-in components, others with the stack itself.
class StandInScreens : public ostra::IScreenStack {
    OSTRA_COMPONENT(StandInScreens, ostra::IScreenStack)
public:
    engine::Component* Open(const std::string& uiName) override {
        Note("Open " + uiName);
        open.insert(uiName);
        return Screen(uiName);
    }
    void Close(const std::string& uiName) override { open.erase(uiName); }
    engine::Component* GetUIByName(const std::string& uiName) const override {
        return open.count(uiName) ? Screen(uiName) : nullptr;
    }
    engine::Component* Screen(const std::string& uiName) const {
        if (uiName == ostra::UIName::OstraAwardSelect) return awardPanel;
        if (uiName == ostra::UIName::OstraGameUI) return gameUI;
        return const_cast<StandInScreens*>(this);
    }
    std::set<std::string> open;
    StandInAwardPanel* awardPanel = nullptr;
    StandInGameUI* gameUI = nullptr;
};

/// The columns of a hero record that the set-up reads.
struct HeroRow {
    int id;
    int baseHp = 100, baseDef = 0, baseSpeed = 100, recover = 0;
    float pickRadius = 0.5f;
    int bulletType = 1;
};
struct StarRow {
    int id, roleType, starNum;
    float hpRate = 0, attackRate = 0, cdRate = 0, speedRate = 0, recoverRate = 0;
};
struct LevelRow {
    int id, needExp, level;
};

inline std::string Num(float v) { return std::to_string(v); }

class HeroWorld : public ostra_test::EngineFixture {
protected:
    void SetUp() override {
        engine::Application::SetPersistentDataPath(engine::FileSystem::Combine(dir.path(), "data"));
        engine::Config::LoadFolder(engine::FileSystem::Combine(engine::Application::assetsPath(), "Config"));
        ostra::DataMng::ResetInstance();
        engine::Random::InitState(1);
        gCalls = &calls;
        previousFactory = ostra::IBulletFactory::Set(&weapons);
        ASSERT_TRUE(engine::SceneManager::LoadScene("Game"));
        game = ostra::GameManager::Instance();
        level = ostra::LevelManager::Instance();
        ASSERT_TRUE(game && level);
        roles = dynamic_cast<ostra::RoleManager*>(game->roleManager.Get());
        ASSERT_TRUE(roles) << "the game scene wires its hero loader";
        // The hero on its own: no crowd from the scene's monster manager touches it.
        game->monsterManager = nullptr;
        // The stand-in screens answer instead of the scene's own screen stack.
        if (engine::GameObject* ui = engine::GameObject::Find("UIRoot")) ui->SetActive(false);
        engine::GameObject* parts = engine::GameObject::Create("StandIns");
        awards = parts->AddComponent<StandInAwardManager>();
        screens = parts->AddComponent<StandInScreens>();
        screens->awardPanel = parts->AddComponent<StandInAwardPanel>();
        screens->gameUI = parts->AddComponent<StandInGameUI>();
        Frame();  // the scene's start object opens the front end
        calls.clear();
    }
    void TearDown() override {
        ostra::IBulletFactory::Set(previousFactory);
        gCalls = nullptr;
        ostra::DataMng::ResetInstance();
        engine::Config::Clear();
        engine::Application::ResetPersistentDataPath();
    }

    ostra::RoleData& Hero() { return ostra::DataMng::Instance()->RoleData; }
    ostra::TemplateManager& Tables() { return *ostra::TemplateManager::Instance(); }

    /// Enters a stage battle with the selected hero `kind` (at the stars the roster gives it).
    void Enter(ostra::RoleType kind, int stars = 1) {
        auto& slot = ostra::DataMng::Instance()->RoleSlotData;
        slot.PlayerOwn[static_cast<int>(kind)] = stars;
        slot.selectRoleId = static_cast<int>(kind);
        game->EnterGame(0);
        Frame();  // the hero's components start: camera loaded, weapons firing
        calls.clear();
    }
    ostra::RoleController* Controller() { return roles->roleController.Get(); }
    ostra::RoleLogic* Logic() { return roles->roleLogic.Get(); }

    void UseHeroes(const std::vector<HeroRow>& rows) {
        std::string t = R"({"records": [)";
        for (size_t i = 0; i < rows.size(); ++i) {
            const HeroRow& r = rows[i];
            t += (i ? "," : "") + std::string(R"({"id": )") + std::to_string(r.id) +
                 R"(, "name": "H", "desc": "", "icon": "", "scale": 1, "baseHp": )" +
                 std::to_string(r.baseHp) + R"(, "baseDef": )" + std::to_string(r.baseDef) +
                 R"(, "baseSpeed": )" + std::to_string(r.baseSpeed) + R"(, "recover": )" +
                 std::to_string(r.recover) + R"(, "pickRadius": )" + Num(r.pickRadius) +
                 R"(, "bulletType": )" + std::to_string(r.bulletType) + "}";
        }
        Replace<ostra::RoleTemplate>(t + "]}");
    }
    void UseStars(const std::vector<StarRow>& rows) {
        std::string t = R"({"records": [)";
        for (size_t i = 0; i < rows.size(); ++i) {
            const StarRow& r = rows[i];
            t += (i ? "," : "") + std::string(R"({"id": )") + std::to_string(r.id) + R"(, "roleType": )" +
                 std::to_string(r.roleType) + R"(, "starNum": )" + std::to_string(r.starNum) +
                 R"(, "hpRate": )" + Num(r.hpRate) + R"(, "attackRate": )" + Num(r.attackRate) +
                 R"(, "cdRate": )" + Num(r.cdRate) + R"(, "speedRate": )" + Num(r.speedRate) +
                 R"(, "recoverRate": )" + Num(r.recoverRate) + "}";
        }
        Replace<ostra::RoleStarTemplate>(t + "]}");
    }
    void UseLevels(const std::vector<LevelRow>& rows) {
        std::string t = R"({"records": [)";
        for (size_t i = 0; i < rows.size(); ++i) {
            const LevelRow& r = rows[i];
            t += (i ? "," : "") + std::string(R"({"id": )") + std::to_string(r.id) + R"(, "needExp": )" +
                 std::to_string(r.needExp) + R"(, "hp": 0, "attack": 0, "def": 0, "level": )" +
                 std::to_string(r.level) + R"(, "cd": 0, "speed": 0, "bulletSpeed": 0, "recover": 0})";
        }
        Replace<ostra::RoleLevelUpTemplate>(t + "]}");
    }
    template <class Table>
    void Replace(const std::string& text) {
        auto table = std::make_unique<Table>();
        ASSERT_TRUE(table->LoadText(text, std::string(Table::TableName) + ".json"));
        Tables().temps.Add(std::move(table));
    }

    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }

    ostra_test::TempDir dir;
    std::vector<std::string> calls;
    StandInBulletFactory weapons;
    ostra::IBulletFactory* previousFactory = nullptr;
    ostra::GameManager* game = nullptr;
    ostra::LevelManager* level = nullptr;
    ostra::RoleManager* roles = nullptr;
    StandInAwardManager* awards = nullptr;
    StandInScreens* screens = nullptr;
};

}  // namespace hero_test
