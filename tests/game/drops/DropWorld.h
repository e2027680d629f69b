#pragma once
// The shipped game scene with its own drop manager and award manager wired in, a stand-in hero
// (an object the session's GetPlayerPos answers, moved by the test) and the monster records of
// the scene's monster manager, which a dying monster's drops are read from.

#include "game/core/BattleWorld.h"
#include "game/data/FallItemTemplate.h"
#include "game/data/MonsterTemplate.h"
#include "game/data/TemplateManager.h"
#include "game/drops/AwardManager.h"
#include "game/drops/FallItem.h"
#include "game/drops/FallItemManager.h"
#include "game/monsters/MonsterManager.h"
#include "game/persist/DataMng.h"

#include "engine/audio/AudioService.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace drops_test {

/// The drop kinds of the shipped table: three gems (1, 5, 20 experience), a coin (5) and a
/// coin pile (25) that is not attracted.
enum Kind { kGemSmall = 1, kGemMedium = 2, kGemLarge = 3, kCoin = 4, kCoinPile = 5 };

/// The columns of a monster record that the drops read.
struct MonsterRow {
    int id;
    std::vector<int> fallItem;
    std::vector<float> fallProbablity;
};

inline std::string Join(const auto& values) {
    std::string s = "[";
    for (size_t i = 0; i < values.size(); ++i) s += (i ? ", " : "") + std::to_string(values[i]);
    return s + "]";
}

class DropWorld : public battle_test::BattleWorld {
protected:
    void SetUp() override {
        BattleWorld::SetUp();
        manager = ostra::FallItemManager::Instance();
        ASSERT_TRUE(manager);
        game->fallItemManager = manager;
        // The session's award manager is the scene's own, not the core stand-in.
        if (sceneAwardManager) sceneAwardManager->SetActive(true);
        engine::DestroyImmediate(awards);
        awards = nullptr;
        ostra::MonsterManager::Instance()->InitMonsterInfos();
    }
    /// Enters a stage battle with the hero at `hero`; pickup reach `pick`, attraction `appeal`.
    void Enter(engine::Vector3 hero = {}, float pick = 0.5f, float appeal = 2.0f) {
        role->spawnAt = hero;
        game->EnterGame(0);
        Role().pickRadius = pick;
        Role().appealRadius = appeal;
        Role().level = 1;
        Role().exp = 0;
        Role().expRate = 0;
        Role().pickRate = 0;
        // No level-up in the way unless a test asks for one.
        Role().level = 1000;
    }
    ostra::RoleData& Role() { return ostra::DataMng::Instance()->RoleData; }
    engine::GameObject* Hero() { return role->hero.Get(); }
    void MoveHero(engine::Vector3 to) { Hero()->transform()->SetPosition(to); }
    engine::GameObject* Drop(int kind, engine::Vector3 at) { return manager->SpawnFallItem(kind, at); }
    static ostra::FallItem* Item(engine::GameObject* drop) {
        return drop ? drop->GetComponent<ostra::FallItem>() : nullptr;
    }
    static engine::Vector3 Pos(engine::GameObject* drop) { return drop->transform()->position(); }
    static bool InPlay(engine::GameObject* drop) { return drop && drop->activeSelf(); }
    int Sounds(const char* name) { return engine::AudioService::Current().nullBackend()->StartCount(name); }

    /// Replaces the monster table and lets the scene's monster manager read it again.
    void UseMonsters(const std::vector<MonsterRow>& rows) {
        std::string t = R"({"records": [)";
        for (size_t i = 0; i < rows.size(); ++i) {
            const MonsterRow& r = rows[i];
            t += (i ? "," : "") + std::string(R"({"id": )") + std::to_string(r.id) +
                 R"(, "name": "M", "desc": "", "type": 0, "hp": 10, "speed": 1, "attack": 1, )" +
                 R"("prefabPath": "Bat_1", "fallItem": )" + Join(r.fallItem) + R"(, "fallProbablity": )" +
                 Join(r.fallProbablity) + R"(, "splitNum": 0, "splitMonsterId": 0, "bulletType": 0})";
        }
        Replace<ostra::MonsterTemplate>(t + "]}");
        ostra::MonsterManager::Instance()->InitMonsterInfos();
    }
    template <class Table>
    void Replace(const std::string& text) {
        auto table = std::make_unique<Table>();
        ASSERT_TRUE(table->LoadText(text, std::string(Table::TableName) + ".json"));
        ostra::TemplateManager::Instance()->temps.Add(std::move(table));
    }

    ostra::FallItemManager* manager = nullptr;
};

}  // namespace drops_test
