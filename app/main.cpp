// ostra: plays in a window, or headless with a fixed frame time when asked or when there is no
// display. This is the only place that picks the clock and the backends. The game scene opens on
// its main menu; headless, a scripted tap on the start button plays stage 1 through the screens.
// With --stage or --endless it enters that battle directly; --demo shows the engine demo.

#include "DemoScene.h"

#include "game/core/GameManager.h"
#include "game/core/GameState.h"
#include "game/core/LevelManager.h"
#include "game/core/UIName.h"
#include "game/persist/DataMng.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/screens/OstraMainUI.h"

#include "engine/audio/AudioService.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/SdlEvents.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/RenderService.h"
#include "engine/render/Screen.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/WindowRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Options {
    bool headless = false;
    int frames = 0;
    double seconds = 0;
    uint64_t seed = 1;
    std::string dataDir;
    std::string assets;
    std::vector<std::string> settings;
    std::string screenshot;
    int stage = 0;  // 1-based stage number of a battle to enter; 0: none
    bool endless = false;
    bool demo = false;
    int hero = 0;  // hero kind (1..10) to play the entered battle with; 0: the selected one
};

bool BattleRequested(const Options& opt) { return opt.stage > 0 || opt.endless; }

int RunHeadless(engine::Engine& engine, const Options& opt) {
    const float dt = 1.0f / 60.0f;
    int frames =
        opt.frames > 0 ? opt.frames : (opt.seconds > 0 ? static_cast<int>(opt.seconds / dt + 0.5) : 600);
    // Drawn through the software renderer, so the run ends with a picture of what a player sees.
    auto& render = engine::RenderService::Current();
    render.Attach(engine::SoftwareRenderer::Create(720, 1280));
    auto& script = static_cast<engine::ScriptedInput&>(
        engine::Input::Service().AddSource(std::make_unique<engine::ScriptedInput>()));
    // Tap the demo's button twice along the way, as a player would.
    for (int at : {frames / 3, 2 * frames / 3}) {
        script.At(at, [](engine::InputFeed& f) {
            f.Pointer(
                {engine::PointerEvent::Kind::Down, -1, {ostra_app::demoButtonX(), ostra_app::demoButtonY()}});
        });
        script.At(at + 2, [](engine::InputFeed& f) {
            f.Pointer(
                {engine::PointerEvent::Kind::Up, -1, {ostra_app::demoButtonX(), ostra_app::demoButtonY()}});
        });
    }
    double total = 0, worst = 0;
    for (int i = 0; i < frames; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        engine.RunFrame(dt);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        total += ms;
        worst = std::max(worst, ms);
    }
    std::string shot =
        opt.screenshot.empty()
            ? engine::FileSystem::Combine(engine::Application::persistentDataPath(), "screenshots/demo.png")
            : opt.screenshot;
    engine::FileSystem::CreateDirectories(std::filesystem::path(shot).parent_path().string());
    auto* sw = static_cast<engine::SoftwareRenderer*>(render.renderer());
    bool saved = sw->SaveScreenshot(shot);

    const auto& stats = ostra_app::demoStats();
    auto* audio = engine::AudioService::Current().nullBackend();
    std::printf("Ostra headless demo: %d frames, %.1f s of game time\n", frames, engine.time().time);
    std::printf("  objects now: %zu (gems spawned %d, expired %d), sprites drawn last frame: %d\n",
                engine.scene().objectCount(), stats.spawned, stats.expired, render.lastDrawnRenderers());
    std::printf("  button clicks: %d, click sounds started: %d, music started: %d\n", stats.clicks,
                audio ? audio->StartCount("GetCoin") : 0, audio ? audio->StartCount("BGM3") : 0);
    std::printf("  frame time (software rendering): mean %.3f ms, worst %.3f ms\n", total / frames, worst);
    if (saved)
        std::printf("  screenshot: %s\n", shot.c_str());
    else
        std::printf("  screenshot could not be written to %s\n", shot.c_str());
    return saved ? 0 : 1;
}

// Loads the game scene, lets it start its front end for one frame, then enters the battle.
bool EnterBattle(engine::Engine& engine, const Options& opt) {
    if (!engine::SceneManager::LoadScene("Game")) return false;
    engine.RunFrame(1.0f / 60.0f);
    ostra::GameManager* game = ostra::GameManager::Instance();
    if (!game) {
        std::fprintf(stderr, "ostra: the game scene has no GameManager\n");
        return false;
    }
    if (opt.hero > 0) {
        // For this run only: the roster in memory owns and selects the hero; nothing is saved.
        ostra::RoleSlotData& roster = ostra::DataMng::Instance()->RoleSlotData;
        roster.selectRoleId = opt.hero;
        if (roster.PlayerOwn[opt.hero] < 1) roster.PlayerOwn[opt.hero] = 1;
    }
    if (opt.endless)
        game->EnterEndlessGame();
    else
        game->EnterGame(opt.stage - 1);
    return true;
}

// What a player would see of the battle, as one JSON line.
std::string BattleSummary(const Options& opt, const char* via = nullptr) {
    nlohmann::ordered_json j;
    const ostra::GameManager* game = ostra::GameManager::Instance();
    const ostra::LevelManager* level = ostra::LevelManager::Instance();
    j["mode"] = opt.endless ? "endless" : "stage";
    if (via) j["via"] = via;
    if (!game || !level) {
        j["error"] = "the game scene has no GameManager or LevelManager";
        return j.dump();
    }
    j["stage"] = level->CurLevelIndex + 1;  // the battle screen's "stage N"
    if (opt.endless) j["wave"] = level->CurWaveNum;
    // In whole milliseconds, cut as the clock's wave count cuts: 29.9999 s is still wave 3.
    j["battleTime"] = std::floor(static_cast<double>(level->LevelRunTime) * 1000.0) / 1000.0;
    j["state"] = ostra::ToString(game->state);
    j["paused"] = game->IsGamePause();
    j["kills"] = level->MonsterKillNum;
    // The hero's level and the purse, as the battle screen shows them.
    j["level"] = ostra::DataMng::Instance()->RoleData.level;
    j["exp"] = ostra::DataMng::Instance()->RoleData.exp;
    j["coins"] = ostra::DataMng::Instance()->RoleSlotData.moneyNum;
    if (level->bLevelFinish) j["result"] = level->bLevelSuccess ? "success" : "failure";
    return j.dump();
}

int RunHeadlessBattle(engine::Engine& engine, const Options& opt) {
    // A binary fraction, so the battle clock sums exactly: 30 s is 30 s, and a wave begins on
    // the frame that reaches its second.
    const float dt = 1.0f / 64.0f;
    int frames = opt.frames > 0 ? opt.frames : 600;
    if (opt.frames <= 0 && opt.seconds > 0) frames = static_cast<int>(opt.seconds / dt + 0.5);
    auto& render = engine::RenderService::Current();
    if (!opt.screenshot.empty()) render.Attach(engine::SoftwareRenderer::Create(720, 1280));
    for (int i = 0; i < frames; ++i) engine.RunFrame(dt);
    if (!opt.screenshot.empty()) {
        engine::FileSystem::CreateDirectories(std::filesystem::path(opt.screenshot).parent_path().string());
        auto* sw = static_cast<engine::SoftwareRenderer*>(render.renderer());
        if (!sw->SaveScreenshot(opt.screenshot))
            std::fprintf(stderr, "ostra: no screenshot could be written to %s\n", opt.screenshot.c_str());
    }
    return 0;
}

// The centre of the main menu's start button in window pixels, once the menu is open.
bool StartButtonCenter(engine::Vector2& at) {
    ostra::UIManager* screens = ostra::UIManager::Instance();
    auto* menu = screens ? dynamic_cast<ostra::OstraMainUI*>(screens->GetUIByName(ostra::UIName::OstraMainUI))
                         : nullptr;
    engine::Button* start = menu ? menu->startBtn.Get() : nullptr;
    if (!start) return false;
    engine::Vector3 c[4];
    engine::RectTransform::Of(start->gameObject())->GetWorldCorners(c);
    at = {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    return true;
}

// Headless play of the front end: the main menu opens, a scripted tap presses its start button
// (stage 1 on fresh progress) and the battle runs for the asked time; then one JSON line.
int RunHeadlessFrontEnd(engine::Engine& engine, const Options& opt) {
    const float dt = 1.0f / 64.0f;
    auto& render = engine::RenderService::Current();
    if (!opt.screenshot.empty()) render.Attach(engine::SoftwareRenderer::Create(720, 1280));
    auto& script = static_cast<engine::ScriptedInput&>(
        engine::Input::Service().AddSource(std::make_unique<engine::ScriptedInput>()));
    for (int i = 0; i < 40; ++i) engine.RunFrame(dt);  // the menu's open animation ends
    engine::Vector2 at;
    if (!StartButtonCenter(at)) {
        std::fprintf(stderr, "ostra: the main menu did not open\n");
        std::printf("%s\n", BattleSummary(opt, "menu").c_str());
        return 1;
    }
    script.PointerDown(at);
    engine.RunFrame(dt);
    script.PointerUp(at);
    ostra::GameManager* game = ostra::GameManager::Instance();
    for (int i = 0; i < 120 && game && !game->IsGameRunning(); ++i) engine.RunFrame(dt);
    int frames = opt.frames > 0 ? opt.frames : 30 * 64;
    if (opt.frames <= 0 && opt.seconds > 0) frames = static_cast<int>(opt.seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i) engine.RunFrame(dt);
    if (!opt.screenshot.empty()) {
        engine::FileSystem::CreateDirectories(std::filesystem::path(opt.screenshot).parent_path().string());
        auto* sw = static_cast<engine::SoftwareRenderer*>(render.renderer());
        if (!sw->SaveScreenshot(opt.screenshot))
            std::fprintf(stderr, "ostra: no screenshot could be written to %s\n", opt.screenshot.c_str());
    }
    std::printf("%s\n", BattleSummary(opt, "menu").c_str());
    return game && game->IsGameRunning() ? 0 : 1;
}

int RunWindowed(engine::Engine& engine, const Options& opt) {
    engine::Input::Service().AddSource(std::make_unique<engine::SdlInputSource>());
    auto window = engine::WindowRenderer::Create("Ostra");
    if (!window) {
        std::fprintf(stderr, "ostra: the window could not be opened; running headless\n");
        if (BattleRequested(opt)) return RunHeadlessBattle(engine, opt);
        return opt.demo ? RunHeadless(engine, opt) : RunHeadlessFrontEnd(engine, opt);
    }
    engine::RenderService::Current().Attach(std::move(window));
    auto device = engine::MixerAudioBackend::Open(engine::AudioDeviceOptions::FromConfig());
    engine::AudioService::Current().Attach(std::move(device));
    int frames = 0;
    while (!engine.quitRequested()) {
        engine.RunFrame();
        ++frames;
        if (opt.frames > 0 && frames >= opt.frames) break;
        if (opt.seconds > 0 && engine.time().unscaledTime >= opt.seconds) break;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    CLI::App cli{"Ostra - a 2D horde-survival action game"};
    cli.add_flag("--headless", opt.headless, "no window: manual clock, fixed frame time");
    cli.add_option("--frames", opt.frames, "stop after N frames");
    cli.add_option("--seconds", opt.seconds, "stop after S seconds (of the battle, when one is entered)");
    cli.add_option("--seed", opt.seed, "seed of the random source");
    cli.add_option("--data-dir", opt.dataDir, "persistent data folder");
    cli.add_option("--assets", opt.assets, "assets root");
    cli.add_option("--set", opt.settings, "override a setting: key=value")->take_all();
    cli.add_option("--screenshot", opt.screenshot, "save a PNG of the last frame (software renderer)");
    auto* stage = cli.add_option("--stage", opt.stage, "enter the battle of stage N (1 is the first stage)");
    stage->check(CLI::Range(1, 9999));
    auto* endless = cli.add_flag("--endless", opt.endless, "enter an endless battle")->excludes(stage);
    cli.add_flag("--demo", opt.demo, "show the engine demo instead of the game")
        ->excludes(stage)
        ->excludes(endless);
    cli.add_option("--hero", opt.hero, "play the entered battle with hero kind K (1..10), for this run only")
        ->check(CLI::Range(1, 10));
    cli.footer(
        "Without options the game opens on its main menu; headless (or with no display) the start button is\n"
        "tapped by a script, stage 1 is played for --seconds (30 by default) and one JSON line is printed.\n"
        "With --stage or --endless the game scene is loaded and the battle entered; on exit one JSON line\n"
        "goes to standard output with what a player would see: mode (\"stage\" or \"endless\"), stage (the\n"
        "battle screen's stage number), wave (endless), battleTime (seconds), state (Waiting, Gaming or\n"
        "Endless), paused, kills, the hero's level and exp, coins (the purse), and result (\"success\" or\n"
        "\"failure\") once the battle has finished. With --screenshot the last battle frame is saved as a\n"
        "PNG (720 x 1280, the battle screen over the battlefield).\n"
        "Example: ostra --headless --stage 1 --hero 2 --seconds 30 --seed 1 --screenshot battle.png");
    CLI11_PARSE(cli, argc, argv);

    if (!opt.assets.empty()) engine::Application::SetAssetsPath(opt.assets);
    if (!opt.dataDir.empty()) engine::Application::SetPersistentDataPath(opt.dataDir);
    engine::Config::LoadFolder(engine::FileSystem::Combine(engine::Application::assetsPath(), "Config"));
    for (const auto& kv : opt.settings)
        if (!engine::Config::SetFromArgument(kv)) {
            std::fprintf(stderr, "ostra: --set takes key=value, not \"%s\"\n", kv.c_str());
            return 2;
        }
    engine::Random::InitState(opt.seed);

    if (!opt.headless && !engine::WindowRenderer::DisplayAvailable()) {
        std::printf("ostra: no display available; running headless\n");
        opt.headless = true;
    }

    // Headless runs open no browser: a link is logged instead.
    if (opt.headless)
        engine::Application::SetOpenUrlHandler([](const std::string& url) {
            std::fprintf(stderr, "ostra: headless, not opening %s\n", url.c_str());
            return true;
        });

    engine::EngineOptions eo;
    if (!opt.headless) eo.clock = std::make_unique<engine::SystemClock>();
    engine::Engine engine(std::move(eo));
    const bool battle = BattleRequested(opt);
    if (battle) {
        if (!EnterBattle(engine, opt)) return 1;
    } else if (opt.demo) {
        ostra_app::BuildDemoScene();
    } else if (!engine::SceneManager::LoadScene("Game")) {
        std::fprintf(stderr, "ostra: the game scene could not be loaded\n");
        return 1;
    }
    int rc = 0;
    if (!opt.headless)
        rc = RunWindowed(engine, opt);
    else if (battle)
        rc = RunHeadlessBattle(engine, opt);
    else
        rc = opt.demo ? RunHeadless(engine, opt) : RunHeadlessFrontEnd(engine, opt);
    if (battle) std::printf("%s\n", BattleSummary(opt).c_str());
    engine.SendApplicationQuit();
    return rc;
}
