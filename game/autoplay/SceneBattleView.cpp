/*
 * Copies the running battle into one BattleSight by reading the scene's managers. Look empties the
 * lists and the award and boss flags first, stops there when no battle runs, and otherwise reads
 * the hero, award screen, monsters, boss and drops. LookAtShots comes last and measures from
 * out.hero, so the hero's position has to be filled before it runs. The two member vectors are
 * scratch space reused from call to call.
 */
#include "game/autoplay/SceneBattleView.h"

#include "game/autoplay/BattleSight.h"
#include "game/autoplay/FallItemDropSight.h"
#include "game/core/GameManager.h"
#include "game/core/GameState.h"
#include "game/core/IScreenStack.h"
#include "game/core/LevelManager.h"
#include "game/core/ObjectPooler.h"
#include "game/core/UIName.h"
#include "game/data/AwardTemplate.h"
#include "game/data/TemplateManager.h"
#include "game/hero/IAwardSelectPanel.h"
#include "game/monsters/MPointTrack.h"
#include "game/monsters/MonsterManager.h"
#include "game/persist/DataMng.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <string>

namespace ostra {

// The header declares ownDrops_ before drops_, so it is built first and the raw pointer is taken
// from a finished object; swapping those declarations would read it too early.
SceneBattleView::SceneBattleView()
    : ownDrops_(std::make_unique<FallItemDropSight>()), drops_(ownDrops_.get()) {}

SceneBattleView::~SceneBattleView() = default;

void SceneBattleView::Look(BattleSight& out) {
    out.monsters.clear();
    out.drops.clear();
    out.offer.clear();
    out.shots.clear();
    out.awardOpen = false;
    out.bossShown = false;
    GameManager* game = GameManager::Instance();
    const LevelManager* level = LevelManager::Instance();
    // A finished level counts as out of battle even while the game still runs; a missing
    // LevelManager does not.
    out.inBattle = game && game->IsGameRunning() && !(level && level->bLevelFinish);
    // Pause, endless mode, hero, health and boss position keep their former values on this return,
    // so check inBattle before using them.
    if (!out.inBattle) return;
    out.paused = game->IsGamePause();
    out.endless = game->state == GameState::Endless;
    out.hero = static_cast<engine::Vector2>(game->GetPlayerPos());
    const RoleData& role = DataMng::Instance()->RoleData;
    const int maxHp = role.GetCurMaxHp();
    // The casts keep the fraction: 30 of 120 gives 0.25, where integer division would give 0. A
    // maximum of 0 or less reads as full health.
    out.heroHealth = maxHp > 0 ? static_cast<float>(role.GetCurHp()) / static_cast<float>(maxHp) : 1.0f;

    if (IScreenStack* screens = IScreenStack::Instance()) {
        // Made once: the name is longer than a short string keeps in place.
        static const std::string awardScreen = UIName::OstraAwardSelect;
        engine::Component* award = screens->GetUIByName(awardScreen);
        out.awardOpen = award != nullptr;
        const TemplateManager* tables = TemplateManager::Instance();
        AwardTemplate* awards = tables ? tables->GetTemp<AwardTemplate>() : nullptr;
        // A null screen and one without this interface both give a null panel, so awardOpen can be
        // true with an empty offer. Ids without an entry in the table are skipped, so a position
        // in offer need not match a position in ShownItems().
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
        // out.boss is written only for an active boss; otherwise it still holds an older position.
        if (out.bossShown) {
            const engine::Vector3 p = boss->transform()->position();
            out.boss = {p.x, p.y};
        }
    }
    if (drops_) drops_->NearestDrops(out.hero, kDropsSeen, out.drops);
    LookAtShots(out);
}

void SceneBattleView::LookAtShots(BattleSight& out) {
    shotsNear_.clear();
    const ObjectPooler* pools = ObjectPooler::Instance();
    if (!pools) return;
    // Made once: the name is longer than a short string keeps in place.
    static const std::string shotPool = "MonsterPoint";
    for (const auto& pool : pools->Pools) {
        if (!pool || pool->PoolName != shotPool) continue;
        for (const PooledObjectContainer& item : pool->Items) {
            const engine::GameObject* shot = item.Object.Get();
            // Pooled copies that are not active in the scene are passed over.
            if (!shot || !shot->activeInHierarchy()) continue;
            const auto* track = shot->GetComponent<MPointTrack>();
            if (!track || !track->CanMove()) continue;
            const engine::Vector3 p = shot->transform()->position();
            const engine::Vector2 at{p.x, p.y};
            const float d2 = (at - out.hero).sqrMagnitude();
            // Squares are compared to spare a root: an offset of (3, 2) gives 13 and is kept,
            // while (4, 0) gives 16 and is left out.
            if (d2 < kShotRange * kShotRange) shotsNear_.push_back({d2, {at, track->Dir()}});
        }
    }
    // The sort's middle may not lie past the end: 5 shots give 5, 50 give 32.
    const size_t n = std::min(shotsNear_.size(), static_cast<size_t>(kShotsSeen));
    // Ties broken by position, so the same shots give the same sight whatever the pool's order.
    auto nearer = [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        if (a.second.at.x != b.second.at.x) return a.second.at.x < b.second.at.x;
        return a.second.at.y < b.second.at.y;
    };
    std::partial_sort(shotsNear_.begin(), shotsNear_.begin() + static_cast<std::ptrdiff_t>(n), shotsNear_.end(),
                      nearer);
    for (size_t i = 0; i < n; ++i) out.shots.push_back(shotsNear_[i].second);
}

}  // namespace ostra
