#pragma once
// The bot's eyes on the running game: the session's state, the hero's position and health, the
// monsters nearest the hero through the monsters' own index, and the award cards through the
// award choice screen, the boss once it has come. Drops come through a DropSight:
// FallItemDropSight reads the drops' manager (this folder may include game/drops; the drops may
// not include this). It reads; it never calls a game operation.

#include "game/autoplay/BattleView.h"
#include "game/monsters/MonstersGrid.h"

#include <memory>
#include <vector>

namespace ostra {

/// Where the drops lie, nearest to `hero` first, at most `count` of them, into `out` (cleared).
class DropSight {
public:
    virtual ~DropSight() = default;
    virtual void NearestDrops(engine::Vector2 hero, int count, std::vector<engine::Vector2>& out) = 0;
};

class SceneBattleView final : public BattleView {
public:
    /// Monsters and drops seen at most, nearest first.
    static constexpr int kMonstersSeen = 24;
    static constexpr int kDropsSeen = 8;

    /// Sees the drops of the scene's FallItemManager.
    SceneBattleView();
    ~SceneBattleView() override;

    void Look(BattleSight& out) override;
    /// Drops seen from now on instead; null for none. Not owned.
    void SetDropSight(DropSight* drops) { drops_ = drops; }

private:
    std::unique_ptr<DropSight> ownDrops_;
    DropSight* drops_ = nullptr;
    std::vector<MonsterNode> nearest_;
};

}  // namespace ostra
