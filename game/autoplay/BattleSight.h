#pragma once
// What the autoplay bot sees of the game in one frame, as a player sees the screen: where the
// hero stands and how hurt it is, the monsters and drops around it, and the award cards when the
// award choice shows. Filled by a BattleView; the buffers are kept from frame to frame.

#include "engine/core/Math.h"
#include "game/data/AwardType.h"

#include <vector>

namespace ostra {

struct BattleSight {
    /// A battle runs and has not finished.
    bool inBattle = false;
    /// The battle is an endless one (the screen counts waves, not a stage).
    bool endless = false;
    /// Battle time stands still (the award choice, settings).
    bool paused = false;
    /// The award choice screen is open.
    bool awardOpen = false;
    engine::Vector2 hero{};
    /// Hit points as a share of the maximum, 0..1.
    float heroHealth = 1.0f;
    /// Living monsters near the hero, nearest first.
    std::vector<engine::Vector2> monsters;
    /// The stage's boss, once it has come and while it lives (the battle is won by slaying it).
    bool bossShown = false;
    engine::Vector2 boss{};
    /// Drops lying near the hero, nearest first.
    std::vector<engine::Vector2> drops;
    /// A monster's shot in flight: where it is and the way it flies (a unit vector; it flies
    /// one unit a second).
    struct Shot {
        engine::Vector2 at{};
        engine::Vector2 dir{};
    };
    /// Monsters' shots near the hero, nearest first.
    std::vector<Shot> shots;
    /// The award cards in their order (key 1 takes the first); empty when the screen does not
    /// say what it offers.
    std::vector<AwardType> offer;
};

}  // namespace ostra
