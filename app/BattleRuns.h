#pragma once
// The command line's battles: entering one as a player would from the main menu, and the
// autoplay run (one battle after another, each summarised in one JSON line on standard output).

#include "game/autoplay/ScreenPilot.h"

#include <cstdint>

namespace engine {
class Engine;
}

namespace ostra_app {

struct BattlePlan {
    int stage = 0;  // 1-based stage number; 0 with endless
    bool endless = false;
    int hero = 0;  // hero kind; 0: the one the saved progress selects
    uint64_t seed = 1;
    int battles = 1;
    double seconds = 0;  // battle seconds per battle; 0: until the battle ends (capped)
    int frames = 0;
    /// A soak: battles one after another until this much battle time in all; 0: none.
    double soakSeconds = 0;
    /// A soak's report line (resident memory, frame times) every this much battle time.
    double soakEvery = 600;
};

/// The battle frame time headless: a binary fraction, so the battle clock sums exactly (30 s is
/// 30 s) and a wave begins on the frame that reaches its second.
inline constexpr float kBattleFrame = 1.0f / 64.0f;

/// Loads the game scene, lets it open its front end for one frame, selects the hero (as the
/// hero screen does) and enters the battle. False (said on standard error) when it cannot.
bool EnterBattle(engine::Engine& engine, const BattlePlan& plan);

/// The bot's way through the menus to the plan's battle.
ostra::ScreenPilot::Plan PilotPlanOf(const BattlePlan& plan);

/// Plays `plan.battles` battles, the i-th with seed `plan.seed + i`, in one load of the game
/// scene: each is reached through the screens (the main menu, the shop, the stage list, the last
/// battle's result screen) and runs until it ends or its time is up, printing its summary line.
/// With `bot` the autoplay bot taps and steers; without, whatever input sources are attached do
/// (a replay). A soak ignores `battles` and reports on standard error, one line each
/// `soakEvery` seconds of battle time: `soak {"battleTime":..,"rssKb":..,"frameMeanMs":..,
/// "frameMaxMs":..,"battles":..}`. `fixedFrames`: frames of kBattleFrame (headless),
/// else the engine's clock (a window). Returns the exit code.
int RunBattles(engine::Engine& engine, const BattlePlan& plan, bool bot, bool fixedFrames);

}  // namespace ostra_app
