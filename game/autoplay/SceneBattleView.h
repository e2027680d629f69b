#pragma once
// The bot's eyes on the running game: the session's state, the hero's position and health, the
// monsters nearest the hero through the monsters' own index, and the award cards through the
// award choice screen, the boss once it has come, the monsters' shots in flight near the hero
// (the live copies of their pool). Drops come through a DropSight:
// FallItemDropSight reads the drops' manager (this folder may include game/drops; the drops may
// not include this). It reads; it never calls a game operation.

#include "game/autoplay/BattleSight.h"
#include "game/autoplay/BattleView.h"
#include "game/monsters/MonstersGrid.h"

#include <memory>
#include <utility>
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
    /// Monsters, drops and shots seen at most, nearest first; shots farther than kShotRange are
    /// not looked at (they fly one unit a second).
    static constexpr int kMonstersSeen = 48;
    static constexpr int kDropsSeen = 8;
    static constexpr int kShotsSeen = 32;
    static constexpr float kShotRange = 4.0f;

    /// Sees the drops of the scene's FallItemManager.
    SceneBattleView();
    ~SceneBattleView() override;

    void Look(BattleSight& out) override;
    /// Drops seen from now on instead; null for none. Not owned.
    void SetDropSight(DropSight* drops) { drops_ = drops; }

private:
    void LookAtShots(BattleSight& out);

    std::unique_ptr<DropSight> ownDrops_;
    DropSight* drops_ = nullptr;
    std::vector<MonsterNode> nearest_;
    // Squared distance and shot of every shot within range this frame; kept between frames.
    std::vector<std::pair<float, BattleSight::Shot>> shotsNear_;
};

}  // namespace ostra
