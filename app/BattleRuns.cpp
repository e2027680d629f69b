#include "BattleRuns.h"

#include "game/autoplay/AutoplayInput.h"
#include "game/autoplay/BattleReport.h"
#include "game/autoplay/SceneBattleView.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/persist/DataMng.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

#include <cstdio>
#include <memory>

namespace ostra_app {

bool EnterBattle(engine::Engine& engine, const BattlePlan& plan) {
    if (!engine::SceneManager::LoadScene("Game")) return false;
    engine.RunFrame(1.0f / 60.0f);
    ostra::GameManager* game = ostra::GameManager::Instance();
    if (!game) {
        std::fprintf(stderr, "ostra: the game scene has no GameManager\n");
        return false;
    }
    if (plan.hero > 0) ostra::DataMng::Instance()->RoleSlotData.SetSelectRole(plan.hero);
    if (plan.endless)
        game->EnterEndlessGame();
    else
        game->EnterGame(plan.stage - 1);
    return true;
}

int RunBattles(engine::Engine& engine, const BattlePlan& plan, bool bot, bool fixedFrames) {
    // A battle with no time given runs until it ends, but never past an hour of battle time.
    constexpr double kLongestBattle = 3600.0;
    const double seconds = plan.seconds > 0 ? plan.seconds : kLongestBattle;
    const int frameLimit = plan.frames > 0 ? plan.frames : static_cast<int>(seconds / kBattleFrame + 0.5);
    if (bot) {
        engine::Input::Service().AddSource(
            std::make_unique<ostra::AutoplayInput>(std::make_unique<ostra::SceneBattleView>()));
    }
    for (int b = 0; b < plan.battles && !engine.quitRequested(); ++b) {
        const uint64_t seed = plan.seed + static_cast<uint64_t>(b);
        engine::Random::InitState(seed);
        if (!EnterBattle(engine, plan)) return 1;
        ostra::BattleReport report;
        report.Begin(plan.endless, seed);
        const ostra::LevelManager* level = ostra::LevelManager::Instance();
        for (int f = 0; f < frameLimit && !engine.quitRequested(); ++f) {
            if (fixedFrames)
                engine.RunFrame(kBattleFrame);
            else
                engine.RunFrame();
            level = ostra::LevelManager::Instance();
            if (!level || level->bLevelFinish) break;
            if (!fixedFrames && plan.seconds > 0 && level->LevelRunTime >= plan.seconds) break;
        }
        std::printf("%s\n", report.Summary().c_str());
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace ostra_app
