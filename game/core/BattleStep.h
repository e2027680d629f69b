#pragma once
// The steps of a battle frame, in the order they run. Each manager of the battle does its
// per-frame work in its step, so every step sees this frame's results of the steps before it:
// monsters are created from the wave data the clock prepared this frame, the hero's weapons aim
// at this frame's monsters, projectiles fly from this frame's volleys, drops are collected at
// the hero's position of this frame.

#include <cstdint>

namespace ostra {

enum class BattleStep : int32_t {
    LevelClock = 0,   // the battle clock, stage time and endless waves (LevelManager)
    Monsters = 1,     // spawning, the nearest-monster tree, relocation (MonsterManager)
    HeroUpkeep = 2,   // hero movement, weapon volleys, regeneration
    Projectiles = 3,  // flight of hero and monster projectiles
    Drops = 4,        // drop flight and pickup (FallItemManager)
};

inline constexpr int kBattleStepCount = 5;

}  // namespace ostra
