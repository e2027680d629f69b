#pragma once
// The shipped game scene with its own monster manager wired in, a stand-in hero (an object the
// session's GetPlayerPos answers) and a battle screen stand-in that records the damage numbers
// it is asked to show.

#include "game/core/BattleWorld.h"
#include "game/core/UIName.h"
#include "game/data/DataColumn.h"
#include "game/monsters/IDamageView.h"
#include "game/monsters/MonsterBase.h"
#include "game/monsters/MonsterManager.h"

#include "engine/core/Transform.h"

#include <string_view>
#include <utility>

namespace monsters_test {

/// Sets one column of a record copy by its property name, as the table reader would.
template <class R>
void SetColumn(R& record, std::string_view name, ostra::DataCell value) {
    for (const ostra::DataColumn<R>& c : R::Columns())
        if (c.name == name) ostra::AssignCell(record, c, std::move(value));
}

class StandInBattleScreen : public engine::Component, public ostra::IDamageView {
    OSTRA_COMPONENT(StandInBattleScreen, engine::Component)
public:
    void ShowDamage(int damage, engine::Vector3 position) override { shown.emplace_back(damage, position); }
    std::vector<std::pair<int, engine::Vector3>> shown;
};

class ScreensWithBattleScreen : public battle_test::StandInScreens {
    OSTRA_COMPONENT(ScreensWithBattleScreen, battle_test::StandInScreens)
public:
    engine::Component* GetUIByName(const std::string& uiName) const override {
        if (uiName == ostra::UIName::OstraGameUI && battle) return battle;
        return StandInScreens::GetUIByName(uiName);
    }
    StandInBattleScreen* battle = nullptr;
};

class MonsterWorld : public battle_test::BattleWorld {
protected:
    void SetUp() override {
        BattleWorld::SetUp();
        manager = ostra::MonsterManager::Instance();
        ASSERT_TRUE(manager);
        game->monsterManager = manager;
        engine::GameObject* ui = engine::GameObject::Create("BattleScreen");
        battleScreen = ui->AddComponent<StandInBattleScreen>();
        engine::DestroyImmediate(screens);
        screens = nullptr;
        realScreens = ui->AddComponent<ScreensWithBattleScreen>();
        realScreens->battle = battleScreen;
        ostra::DataMng::Instance()->RoleData.hp = 1000000;
    }
    /// Enters a stage battle of stage id `stage` with the hero at `hero`.
    void EnterStage(int stage, engine::Vector3 hero = {}) {
        role->spawnAt = hero;
        game->EnterGame(stage);
        Frame(0);
    }
    ostra::MonsterBase* Create(int id, engine::Vector3 at) {
        engine::GameObject* go = manager->CreateMonsterInPos(id, at);
        return go ? go->GetComponent<ostra::MonsterBase>() : nullptr;
    }
    engine::Vector3 Hero() const { return role->hero->transform()->position(); }
    int Living() const { return manager->LivingCount(); }

    ostra::MonsterManager* manager = nullptr;
    StandInBattleScreen* battleScreen = nullptr;
    ScreensWithBattleScreen* realScreens = nullptr;
};

}  // namespace monsters_test
