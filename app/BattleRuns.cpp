#include "BattleRuns.h"

#include "game/autoplay/AutoplayInput.h"
#include "game/autoplay/BattleReport.h"
#include "game/autoplay/SceneBattleView.h"
#include "game/autoplay/ScreenPilot.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/persist/DataMng.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace ostra_app {
namespace {

// The main menu's endless button opens above this stage progress.
constexpr int kEndlessOpensAbove = 10;

// Resident memory of this process in KiB, 0 where it cannot be read.
long ResidentKb() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long pages = 0, resident = 0;
    const int n = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return n == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// Wall time of the frames between two soak reports.
struct FrameTimes {
    double sumMs = 0;
    double maxMs = 0;
    long frames = 0;
    void Add(double ms) {
        sumMs += ms;
        maxMs = std::max(maxMs, ms);
        ++frames;
    }
};

bool InBattle() {
    const ostra::GameManager* game = ostra::GameManager::Instance();
    const ostra::LevelManager* level = ostra::LevelManager::Instance();
    return game && game->IsGameRunning() && level && !level->bLevelFinish;
}

}  // namespace

ostra::ScreenPilot::Plan PilotPlanOf(const BattlePlan& plan) {
    ostra::ScreenPilot::Plan p;
    p.hero = plan.hero;
    p.endless = plan.endless;
    p.stage = plan.endless ? 0 : plan.stage;
    return p;
}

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
    // The menus take a few taps of a third of a second each; far more means the way is blocked.
    constexpr int kMenuFrames = 64 * 60;
    const double seconds = plan.seconds > 0 ? plan.seconds : kLongestBattle;
    const int frameLimit = plan.frames > 0 ? plan.frames : static_cast<int>(seconds / kBattleFrame + 0.5);
    const bool soak = plan.soakSeconds > 0;
    FrameTimes times;
    auto step = [&] {
        const auto start = std::chrono::steady_clock::now();
        if (fixedFrames)
            engine.RunFrame(kBattleFrame);
        else
            engine.RunFrame();
        if (soak)
            times.Add(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    };
    double soakTime = 0;  // battle time of the battles before this one
    double nextReport = plan.soakEvery;
    int battlesDone = 0;
    auto report = [&](double at) {
        std::fprintf(stderr,
                     "soak {\"battleTime\":%.0f,\"rssKb\":%ld,\"frameMeanMs\":%.4f,\"frameMaxMs\":%.3f,"
                     "\"battles\":%d}\n",
                     at, ResidentKb(), times.frames ? times.sumMs / static_cast<double>(times.frames) : 0.0,
                     times.maxMs, battlesDone);
        std::fflush(stderr);
        times = {};
    };
    // The bot's input is recorded; a replay feeds the same taps, so both take the same way.
    if (bot) {
        auto input = std::make_unique<ostra::AutoplayInput>(std::make_unique<ostra::SceneBattleView>());
        input->SetFrontEndPilot(std::make_unique<ostra::ScreenPilot>(PilotPlanOf(plan)));
        engine::Input::Service().AddSource(std::move(input));
    }
    bool reload = true;
    for (int b = 0; (soak ? soakTime < plan.soakSeconds : b < plan.battles) && !engine.quitRequested(); ++b) {
        const uint64_t seed = plan.seed + static_cast<uint64_t>(b);
        engine::Random::InitState(seed);
        bool direct = false;
        if (reload) {
            if (!engine::SceneManager::LoadScene("Game")) return 1;
            if (!ostra::GameManager::Instance()) {
                std::fprintf(stderr, "ostra: the game scene has no GameManager\n");
                return 1;
            }
            // A hero the roster does not own cannot be picked in the shop: it is selected as the
            // shop would, for this run.
            ostra::RoleSlotData& roster = ostra::DataMng::Instance()->RoleSlotData;
            if (plan.hero > 0 && roster.GetRoleStar(plan.hero) <= 0) roster.SetSelectRole(plan.hero);
            reload = false;
            // So is the endless mode before the progress opens it: entered as its button would,
            // from a fresh scene each time (its result screen has no way back into it).
            if (plan.endless && roster.CurLevelId <= kEndlessOpensAbove) {
                std::fprintf(stderr,
                             "ostra: the endless mode is locked on this progress; entered directly\n");
                engine.RunFrame(kBattleFrame);
                if (ostra::GameManager* game = ostra::GameManager::Instance()) game->EnterEndlessGame();
                direct = true;
            } else if (!plan.endless && plan.stage > roster.CurLevelId + 1) {
                // A stage the progress has not opened cannot be tapped in the list either.
                std::fprintf(stderr, "ostra: stage %d is locked on this progress; entered directly\n",
                             plan.stage);
                engine.RunFrame(kBattleFrame);
                if (ostra::GameManager* game = ostra::GameManager::Instance()) game->EnterGame(plan.stage - 1);
                direct = true;
            }
        }
        // Through the menus (or the last battle's result screen) into the next battle.
        int menuFrames = 0;
        for (; menuFrames < kMenuFrames && !engine.quitRequested() && !InBattle(); ++menuFrames) step();
        if (!InBattle()) {
            if (engine.quitRequested()) break;
            std::fprintf(stderr, "ostra: no battle began within %d frames of the menus\n", kMenuFrames);
            return 1;
        }
        ostra::BattleReport summary;
        summary.Begin(plan.endless, seed);
        const ostra::LevelManager* level = ostra::LevelManager::Instance();
        for (int f = 0; f < frameLimit && !engine.quitRequested(); ++f) {
            step();
            level = ostra::LevelManager::Instance();
            if (!level || level->bLevelFinish) break;
            // The battle may have run its first frame in the frame the tap entered it.
            if (plan.frames <= 0 && plan.seconds > 0 && level->LevelRunTime >= plan.seconds) break;
            if (soak) {
                const double now = soakTime + static_cast<double>(level->LevelRunTime);
                if (now >= nextReport) {
                    report(now);
                    nextReport += plan.soakEvery;
                }
                if (now >= plan.soakSeconds) break;
            }
        }
        ++battlesDone;
        if (level) soakTime += static_cast<double>(level->LevelRunTime);
        std::printf("%s\n", summary.Summary().c_str());
        std::fflush(stdout);
        // A battle cut short by its time has no result screen to go on from: the next battle
        // starts from a fresh load of the game scene, at its main menu.
        level = ostra::LevelManager::Instance();
        reload = direct || !level || !level->bLevelFinish;
    }
    return 0;
}

}  // namespace ostra_app
