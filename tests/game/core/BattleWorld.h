#pragma once
// The game scene as it ships, in a fresh world per test, with small stand-ins for the parts the
// session calls that arrive with later subsystems (hero loader, monster spawning, drops, awards,
// screen stack). Each stand-in writes what it was asked into one shared call log.

#include "game/core/GameManager.h"
#include "game/core/IAwardManager.h"
#include "game/core/IFallItemManager.h"
#include "game/core/IMonsterManager.h"
#include "game/core/IRoleManager.h"
#include "game/core/IScreenStack.h"
#include "game/core/LevelManager.h"
#include "game/persist/DataMng.h"

#include "support/EngineFixture.h"

#include "engine/core/Config.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace battle_test {

using CallLog = std::vector<std::string>;
inline CallLog* gCalls = nullptr;
/// What a test wants noted beside each call (the state of something at that moment).
inline std::function<std::string()> gContext;
inline void Note(const std::string& call) {
    if (gCalls) gCalls->push_back(gContext ? call + gContext() : call);
}

class StandInRoleManager : public ostra::IRoleManager {
    OSTRA_COMPONENT(StandInRoleManager, ostra::IRoleManager)
public:
    engine::GameObject* LoadRole(ostra::RoleType kind) override {
        Note("LoadRole " + std::to_string(static_cast<int>(kind)));
        DestroyRole();
        hero = engine::GameObject::Create("Hero");
        hero->transform()->SetPosition(spawnAt);
        return hero.Get();
    }
    void DestroyRole() override {
        Note("DestroyRole");
        if (hero) engine::DestroyImmediate(hero.Get());
        hero = nullptr;
    }
    engine::GameObject* RoleObject() const override { return hero.Get(); }
    engine::GameObject* RoleCameraObject() const override { return camera.Get(); }

    engine::Ref<engine::GameObject> hero;
    engine::Ref<engine::GameObject> camera;
    engine::Vector3 spawnAt{};
};

class StandInMonsterManager : public ostra::IMonsterManager {
    OSTRA_COMPONENT(StandInMonsterManager, ostra::IMonsterManager)
public:
    void InitMonsterInfos() override { Note("InitMonsterInfos"); }
    void InitMonsterPools() override { Note("InitMonsterPools"); }
    void CreateBoss(int id) override {
        Note("CreateBoss " + std::to_string(id));
        bosses.push_back(id);
    }
    void ClearMonsterInfo() override { Note("ClearMonsterInfo"); }
    std::vector<int> bosses;
};

class StandInFallItemManager : public ostra::IFallItemManager {
    OSTRA_COMPONENT(StandInFallItemManager, ostra::IFallItemManager)
public:
    void ClearItem() override { Note("ClearItem"); }
};

class StandInAwardManager : public ostra::IAwardManager {
    OSTRA_COMPONENT(StandInAwardManager, ostra::IAwardManager)
public:
    void InitAwardInfo() override { Note("InitAwardInfo"); }
};

// Keeps the set of open screen names; a screen is answered as this component.
class StandInScreens : public ostra::IScreenStack {
    OSTRA_COMPONENT(StandInScreens, ostra::IScreenStack)
public:
    engine::Component* Open(const std::string& uiName) override {
        Note("Open " + uiName);
        open.insert(uiName);
        ++opened[uiName];
        if (onOpen) onOpen(uiName);
        return this;
    }
    void Close(const std::string& uiName) override {
        if (open.erase(uiName)) Note("Close " + uiName);
    }
    engine::Component* GetUIByName(const std::string& uiName) const override {
        return open.count(uiName) ? const_cast<StandInScreens*>(this) : nullptr;
    }
    bool IsOpen(const std::string& uiName) const { return open.count(uiName) > 0; }
    int Opened(const std::string& uiName) const {
        auto it = opened.find(uiName);
        return it == opened.end() ? 0 : it->second;
    }
    std::set<std::string> open;
    std::map<std::string, int> opened;
    /// Runs inside Open, as a screen's own opening would.
    std::function<void(const std::string&)> onOpen;
};

// A fresh data folder, the shipped game scene loaded and started (one frame), and every
// stand-in wired where the scene will wire the real ones.
class BattleWorld : public ostra_test::EngineFixture {
protected:
    void SetUp() override {
        engine::Application::SetPersistentDataPath(engine::FileSystem::Combine(dir.path(), "data"));
        engine::Config::LoadFolder(engine::FileSystem::Combine(engine::Application::assetsPath(), "Config"));
        ostra::DataMng::ResetInstance();
        engine::Random::InitState(1);
        gCalls = &calls;
        ASSERT_TRUE(engine::SceneManager::LoadScene("Game"));
        game = ostra::GameManager::Instance();
        level = ostra::LevelManager::Instance();
        ASSERT_TRUE(game && level);
        // The stand-in screens answer instead of the scene's own screen stack.
        if (engine::GameObject* ui = engine::GameObject::Find("UIRoot")) ui->SetActive(false);
        engine::GameObject* parts = engine::GameObject::Create("StandIns");
        role = parts->AddComponent<StandInRoleManager>();
        monsters = parts->AddComponent<StandInMonsterManager>();
        drops = parts->AddComponent<StandInFallItemManager>();
        awards = parts->AddComponent<StandInAwardManager>();
        screens = parts->AddComponent<StandInScreens>();
        game->roleManager = role;
        game->monsterManager = monsters;
        game->fallItemManager = drops;
        Frame();  // the scene's start object opens the front end
        calls.clear();
    }
    void TearDown() override {
        gCalls = nullptr;
        gContext = nullptr;
        ostra::DataMng::ResetInstance();
        engine::Config::Clear();
        engine::Application::ResetPersistentDataPath();
    }
    ostra::RoleSlotData& Slot() { return ostra::DataMng::Instance()->RoleSlotData; }
    bool Called(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    /// Battle frames of `dt` until the battle clock has moved by `seconds` (the time scale is 1).
    void Play(float seconds, float dt = 0.25f) {
        int n = static_cast<int>(seconds / dt + 0.5f);
        Frames(n, dt);
    }

    ostra_test::TempDir dir;
    CallLog calls;
    ostra::GameManager* game = nullptr;
    ostra::LevelManager* level = nullptr;
    StandInRoleManager* role = nullptr;
    StandInMonsterManager* monsters = nullptr;
    StandInFallItemManager* drops = nullptr;
    StandInAwardManager* awards = nullptr;
    StandInScreens* screens = nullptr;
};

}  // namespace battle_test
