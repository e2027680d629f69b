#include "game/autoplay/SceneBattleView.h"

#include "game/autoplay/BattleSight.h"
#include "game/autoplay/FallItemDropSight.h"
#include "game/core/GameManager.h"
#include "game/core/IScreenStack.h"
#include "game/core/LevelManager.h"
#include "game/core/UIName.h"
#include "game/data/AwardTemplate.h"
#include "game/data/TemplateManager.h"
#include "game/hero/IAwardSelectPanel.h"
#include "game/monsters/MonsterManager.h"
#include "game/persist/DataMng.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <string>

namespace ostra {

SceneBattleView::SceneBattleView()
    : ownDrops_(std::make_unique<FallItemDropSight>()), drops_(ownDrops_.get()) {}

SceneBattleView::~SceneBattleView() = default;

void SceneBattleView::Look(BattleSight& out) {
    out.monsters.clear();
    out.drops.clear();
    out.offer.clear();
    out.awardOpen = false;
    out.bossShown = false;
    GameManager* game = GameManager::Instance();
    const LevelManager* level = LevelManager::Instance();
    out.inBattle = game && game->IsGameRunning() && !(level && level->bLevelFinish);
    if (!out.inBattle) return;
    out.paused = game->IsGamePause();
    out.hero = static_cast<engine::Vector2>(game->GetPlayerPos());
    const RoleData& role = DataMng::Instance()->RoleData;
    const int maxHp = role.GetCurMaxHp();
    out.heroHealth = maxHp > 0 ? static_cast<float>(role.GetCurHp()) / static_cast<float>(maxHp) : 1.0f;

    if (IScreenStack* screens = IScreenStack::Instance()) {
        // Made once: the name is longer than a short string keeps in place.
        static const std::string awardScreen = UIName::OstraAwardSelect;
        engine::Component* award = screens->GetUIByName(awardScreen);
        out.awardOpen = award != nullptr;
        const TemplateManager* tables = TemplateManager::Instance();
        AwardTemplate* awards = tables ? tables->GetTemp<AwardTemplate>() : nullptr;
        if (auto* panel = dynamic_cast<IAwardSelectPanel*>(award); panel && awards)
            for (int id : panel->ShownItems())
                if (const AwardInfo* info = awards->GetAwardInfo(id))
                    out.offer.push_back(static_cast<AwardType>(info->type()));
    }
    if (const MonsterManager* monsters = MonsterManager::Instance()) {
        monsters->FindNearestMosnter(engine::Vector3(out.hero), kMonstersSeen, nearest_);
        for (const MonsterNode& n : nearest_) out.monsters.push_back(n.key);
        const engine::GameObject* boss = monsters->_BossMonster.Get();
        out.bossShown = boss && boss->activeInHierarchy();
        if (out.bossShown) {
            const engine::Vector3 p = boss->transform()->position();
            out.boss = {p.x, p.y};
        }
    }
    if (drops_) drops_->NearestDrops(out.hero, kDropsSeen, out.drops);
}

}  // namespace ostra
