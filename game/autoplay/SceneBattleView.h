#pragma once
// The bot's eyes on the running game: the session's state, the hero's position and health, the
// monsters nearest the hero through the monsters' own index, and the award cards through the
// award choice screen. Drops come through a DropSight: once game/drops exists, a small one here
// reads its manager's lying items (this folder may include it; the drops may not include this);
// without one the bot sees none. It reads; it never calls a game operation.

#include "game/autoplay/BattleView.h"
#include "game/monsters/MonstersGrid.h"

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

    void Look(BattleSight& out) override;
    /// Drops seen from now on; null for none. Not owned.
    void SetDropSight(DropSight* drops) { drops_ = drops; }

private:
    DropSight* drops_ = nullptr;
    std::vector<MonsterNode> nearest_;
};

}  // namespace ostra
