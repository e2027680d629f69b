// ostra: plays in a window, or headless with a fixed frame time when asked or when there is no
// display. This is the only place that picks the clock and the backends. The game scene opens on
// its main menu; headless, a scripted tap on the start button plays stage 1 through the screens.
// With --stage or --endless it enters that battle directly; --demo shows the engine demo.

#include "BattleRuns.h"
#include "DemoScene.h"

#include "game/autoplay/BattleReport.h"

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
#include "engine/input/InputRecording.h"
#include "engine/input/ReplayInput.h"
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

// Filled by the command line, then partly overwritten by TakeRun when a recording is replayed.
// Zero frames or seconds mean that no limit was asked for, and each kind of run then picks its own
// default; an empty string means the option was not given.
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
    int hero = 0;
    bool autoplay = false;
    int battles = 1;
    double soak = 0;
    int wonStages = -1;  // progress written into the data folder before the run; -1: left alone
    std::string record;
    std::string replay;
    bool fixedStep = false;
    bool demo = false;
};

// Autoplay counts as a battle even with no stage or mode given, since PlanOf then falls back to
// stage 1.
bool BattleRequested(const Options& opt) { return opt.stage > 0 || opt.endless || opt.autoplay; }

ostra_app::BattlePlan PlanOf(const Options& opt) {
    ostra_app::BattlePlan plan;
    // --stage and --endless exclude each other on the command line, so --stage 3 gives 3,
    // --endless gives 0 and autoplay alone gives 1.
    plan.stage = opt.stage > 0 || opt.endless ? opt.stage : 1;
    plan.endless = opt.endless;
    plan.hero = opt.hero;
    plan.seed = opt.seed;
    plan.battles = opt.battles;
    plan.seconds = opt.seconds;
    plan.frames = opt.frames;
    plan.soakSeconds = opt.soak;
    return plan;
}

// What a replay needs to start the same run; every value a string.
void NoteRun(const Options& opt, engine::InputRecording& rec) {
    // The keys are the ones TakeRun looks up, so an option added here needs reading there too.
    // Headless is noted but not read back: a replay may run with or without a window.
    rec.run = {{"seed", std::to_string(opt.seed)},     {"stage", std::to_string(opt.stage)},
               {"endless", opt.endless ? "1" : "0"},    {"hero", std::to_string(opt.hero)},
               {"autoplay", opt.autoplay ? "1" : "0"},  {"battles", std::to_string(opt.battles)},
               {"seconds", std::to_string(opt.seconds)}, {"frames", std::to_string(opt.frames)},
               {"headless", opt.headless ? "1" : "0"}, {"fixedStep", opt.fixedStep ? "1" : "0"}};
    if (opt.wonStages >= 0) rec.run.emplace_back("wonStages", std::to_string(opt.wonStages));
}

// Takes the run's options from a recording; false (with the reason) when one is unreadable.
bool TakeRun(const engine::InputRecording& rec, Options& opt, std::string& error) {
    try {
        // The number parsers throw on an empty, non-numeric or overflowing value, which the catch
        // below turns into one message. Options read before the throw stay overwritten, so opt
        // should not be used after a false return.
        opt.seed = std::stoull(rec.RunValue("seed"));
        opt.stage = std::stoi(rec.RunValue("stage"));
        opt.endless = rec.RunValue("endless") == "1";
        opt.hero = std::stoi(rec.RunValue("hero"));
        opt.autoplay = rec.RunValue("autoplay") == "1";
        opt.battles = std::stoi(rec.RunValue("battles"));
        opt.seconds = std::stod(rec.RunValue("seconds"));
        opt.frames = std::stoi(rec.RunValue("frames"));
        opt.fixedStep = rec.RunValue("fixedStep") == "1";
        // Only in files of runs on prepared progress.
        const std::string won = rec.RunValue("wonStages");
        opt.wonStages = won.empty() ? -1 : std::stoi(won);
    } catch (const std::exception&) {
        error = "the recording does not say how its run was started";
        return false;
    }
    // Values from a recording do not pass through the checks of the command line, so their lower
    // bounds are tested here. Writing !(seconds >= 0) instead of seconds < 0 also rejects NaN,
    // which stod accepts as text.
    if (opt.stage < 0 || opt.hero < 0 || opt.battles < 1 || opt.frames < 0 || !(opt.seconds >= 0) ||
        opt.wonStages < -1) {
        error = "the recording's run options are out of range";
        return false;
    }
    return true;
}

// Runs the demo scene that main has already built, taps its button by script and prints the
// counters and frame times. The exit code depends on whether the screenshot was written.
int RunHeadless(engine::Engine& engine, const Options& opt) {
    const float dt = 1.0f / 60.0f;
    // Frames win over seconds, and with neither the run is 600 frames, 10 seconds at 1/60. Adding
    // 0.5 rounds to the nearest frame: 2 seconds give 120.
    int frames =
        opt.frames > 0 ? opt.frames : (opt.seconds > 0 ? static_cast<int>(opt.seconds / dt + 0.5) : 600);
    // Drawn through the software renderer, so the run ends with a picture of what a player sees.
    auto& render = engine::RenderService::Current();
    render.Attach(engine::SoftwareRenderer::Create(720, 1280));
    auto& script = static_cast<engine::ScriptedInput&>(
        engine::Input::Service().AddSource(std::make_unique<engine::ScriptedInput>()));
    // Tap the demo's button twice along the way, as a player would.
    for (int at : {frames / 3, 2 * frames / 3}) {
        // With 600 frames the presses fall on 200 and 400 and the releases two frames later. The
        // position is worked out when the step runs, not when it is scheduled.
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
    // The cast relies on the software renderer attached at the top of this function; another kind
    // attached in between would make it invalid.
    auto* sw = static_cast<engine::SoftwareRenderer*>(render.renderer());
    bool saved = sw->SaveScreenshot(shot);

    const auto& stats = ostra_app::demoStats();
    // Null when no null backend is in use; the start counts below then print as 0.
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

// Steps a battle that main has already entered through EnterBattle; main also prints the summary
// afterwards.
int RunHeadlessBattle(engine::Engine& engine, const Options& opt) {
    const float dt = ostra_app::kBattleFrame;
    int frames = opt.frames > 0 ? opt.frames : 600;
    // Thirty seconds give 1920 frames of 1/64 s. With neither limit the run lasts 600 frames,
    // which is 9.375 seconds.
    if (opt.frames <= 0 && opt.seconds > 0) frames = static_cast<int>(opt.seconds / dt + 0.5);
    auto& render = engine::RenderService::Current();
    // Drawing in software costs time on every frame, so a renderer is attached only when a picture
    // is wanted.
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

// The window's own events (closing it, resizing, fullscreen) without the player's input: a replay
// in a window feeds the recorded input in its place.
class WindowEventsOnly final : public engine::InputSource {
public:
    // The SDL source still has to be polled for the window's events to be handled. The player's
    // input it reads goes into a feed that discards it, so it cannot mix with the replay.
    void Poll(engine::InputFeed&) override { sdl_.Poll(dropped_); }

private:
    struct Dropped final : engine::InputFeed {
        void KeyDown(engine::KeyCode) override {}
        void KeyUp(engine::KeyCode) override {}
        void Pointer(const engine::PointerEvent&) override {}
        void Text(const std::string&) override {}
        void GamepadAxisValue(engine::GamepadAxis, float) override {}
        void GamepadButtonState(engine::GamepadButton, bool) override {}
    };
    engine::SdlInputSource sdl_;
    Dropped dropped_;
};

// The centre of the main menu's start button in window pixels, once the menu is open.
bool StartButtonCenter(engine::Vector2& at) {
    ostra::UIManager* screens = ostra::UIManager::Instance();
    auto* menu = screens ? dynamic_cast<ostra::OstraMainUI*>(screens->GetUIByName(ostra::UIName::OstraMainUI))
                         : nullptr;
    // A null at any step, from the screen manager to the button, ends in false with the output
    // left unchanged, so the caller must not use the point then.
    engine::Button* start = menu ? menu->startBtn.Get() : nullptr;
    if (!start) return false;
    engine::Vector3 c[4];
    // Corners 0 and 2 are diagonal opposites, so their mean is the centre: (100, 200) and (300,
    // 260) give (200, 230).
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
        return 1;
    }
    // Press and release are handed over with a frame between them, so the button sees them in
    // separate frames. The release is left for the next frame that runs.
    script.PointerDown(at);
    engine.RunFrame(dt);
    script.PointerUp(at);
    ostra::GameManager* game = ostra::GameManager::Instance();
    // Waits at most 120 frames, 1.875 seconds, for the tap to start the battle. These frames do
    // not count towards the asked length.
    for (int i = 0; i < 120 && game && !game->IsGameRunning(); ++i) engine.RunFrame(dt);
    ostra::BattleReport report;
    report.Begin(false, opt.seed);
    int frames = opt.frames > 0 ? opt.frames : 30 * 64;
    if (opt.frames <= 0 && opt.seconds > 0) frames = static_cast<int>(opt.seconds / dt + 0.5);
    for (int i = 0; i < frames; ++i) engine.RunFrame(dt);
    if (!opt.screenshot.empty()) {
        engine::FileSystem::CreateDirectories(std::filesystem::path(opt.screenshot).parent_path().string());
        auto* sw = static_cast<engine::SoftwareRenderer*>(render.renderer());
        if (!sw->SaveScreenshot(opt.screenshot))
            std::fprintf(stderr, "ostra: no screenshot could be written to %s\n", opt.screenshot.c_str());
    }
    std::printf("%s\n", report.Summary().c_str());
    // Success means that the game is still running after the last frame, whatever became of the
    // screenshot. A battle that never began therefore gives 1.
    return game && game->IsGameRunning() ? 0 : 1;
}

// Runs the scene main has prepared, or RunBattles with autoplay, in a window with an audio device.
// When no window opens it falls back to the kind of headless run main would have chosen for the
// same options.
int RunWindowed(engine::Engine& engine, const Options& opt) {
    if (opt.replay.empty())
        engine::Input::Service().AddSource(std::make_unique<engine::SdlInputSource>());
    else
        engine::Input::Service().AddSource(std::make_unique<WindowEventsOnly>());
    auto window = engine::WindowRenderer::Create("Ostra");
    if (!window) {
        std::fprintf(stderr, "ostra: the window could not be opened; running headless\n");
        // The bot plays only when there is no replay: a recording already holds the bot's taps,
        // and running both would feed them twice. Frames are fixed here because there is no window
        // to keep pace with.
        if (opt.autoplay) return ostra_app::RunBattles(engine, PlanOf(opt), opt.replay.empty(), true);
        if (BattleRequested(opt)) return RunHeadlessBattle(engine, opt);
        return opt.demo ? RunHeadless(engine, opt) : RunHeadlessFrontEnd(engine, opt);
    }
    // A plain pointer kept for the screenshot, because ownership moves to the render service on
    // the next line. It stays valid only while this renderer remains attached.
    engine::WindowRenderer* shown = window.get();
    engine::RenderService::Current().Attach(std::move(window));
    auto device = engine::MixerAudioBackend::Open(engine::AudioDeviceOptions::FromConfig());
    engine::AudioService::Current().Attach(std::move(device));
    auto saveShot = [&] {
        if (opt.screenshot.empty()) return true;
        // The world as it stands after the last frame, drawn once more and read back.
        shown->KeepLastFrame(true);
        // The request to keep the frame has to come before this draw, since this is the frame that
        // SaveLastFrame reads back.
        engine::RenderService::Current().RenderNow();
        engine::FileSystem::CreateDirectories(std::filesystem::path(opt.screenshot).parent_path().string());
        return shown->SaveLastFrame(opt.screenshot);
    };
    if (opt.autoplay) {
        const int rc = ostra_app::RunBattles(engine, PlanOf(opt), opt.replay.empty(), opt.fixedStep);
        return saveShot() ? rc : 1;
    }
    int frames = 0;
    while (!engine.quitRequested()) {
        if (opt.fixedStep)
            engine.RunFrame(ostra_app::kBattleFrame);
        else
            engine.RunFrame();
        ++frames;
        if (opt.frames > 0 && frames >= opt.frames) break;
        // Read from the unscaled clock, so a paused or slowed game does not stretch the run.
        // Whichever limit is met first ends the loop; with neither set it runs until the engine is
        // asked to quit.
        if (opt.seconds > 0 && engine.time().unscaledTime >= opt.seconds) break;
    }
    return saveShot() ? 0 : 1;
}

}  // namespace

// Sets up a run in a fixed order: options, then the replay that may overwrite them, then paths,
// settings, seed and saved progress, and only then the engine, its input sources and the scene.
// The exit code is 2 for a recording or a --set value that cannot be used, and 1 for a run that
// fails.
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
    cli.add_option("--screenshot", opt.screenshot,
                   "save a PNG of the last frame (the software renderer headless, the window's frame "
                   "otherwise)");
    cli.add_flag("--fixed-step", opt.fixedStep,
                 "in a window too, step frames of a fixed 1/64 s instead of the system clock (a window "
                 "run that replays or compares exactly)");
    auto* stage = cli.add_option("--stage", opt.stage, "enter the battle of stage N (1 is the first stage)");
    // Zero is refused, which keeps 0 free to mean that no stage was asked for.
    stage->check(CLI::Range(1, 9999));
    auto* endless = cli.add_flag("--endless", opt.endless, "enter an endless battle")->excludes(stage);
    cli.add_flag("--demo", opt.demo, "show the engine demo instead of the game")
        ->excludes(stage)
        ->excludes(endless);
    cli.add_option("--hero", opt.hero, "the hero of the battle, by kind (1 Warrior ... 10 DevilMask)")
        ->check(CLI::Range(1, 10));
    cli.add_flag("--autoplay", opt.autoplay,
                 "the bot plays through the screens (main menu, shop, stage list, result screens): battles "
                 "one after another (stage 1 unless --stage or --endless), one JSON line each");
    cli.add_option("--autoplay-battles", opt.battles,
                   "with --autoplay: how many battles (seeds SEED, SEED+1, ...)")
        ->check(CLI::Range(1, 1000000));
    cli.add_option("--soak", opt.soak,
                   "with --autoplay: battles one after another until SECONDS of battle time in all, a report "
                   "line (resident memory, frame times) on standard error every 600 s of it (tools/soak)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--won-stages", opt.wonStages,
                   "before the run, save the data folder's progress as N stages won (as winning them saves "
                   "it; above 10 the main menu's endless button opens): a soak on opened endless mode")
        ->check(CLI::Range(0, 9999));
    auto* record = cli.add_option("--record", opt.record, "write the run's input events to FILE");
    cli.add_option("--replay", opt.replay,
                   "play the input events of FILE (from --record) in place of the real input, with the run "
                   "options recorded there")
        ->excludes(record);
    cli.footer(
        "Without options the game opens on its main menu; headless (or with no display) the start button is\n"
        "tapped by a script, stage 1 is played for --seconds (30 by default) and one JSON line is printed.\n"
        "With --stage or --endless the game scene is loaded and the battle entered; on exit one JSON line\n"
        "goes to standard output with what a player would see: mode (\"stage\" or \"endless\"), stage (the\n"
        "battle screen's stage number), wave (endless), battleTime (seconds), state (Waiting, Gaming or\n"
        "Endless), paused, kills, and result (\"success\" or \"failure\") once the battle has finished;\n"
        "also hero, seed, level, coins (won in the battle) and weapons (kind and level). With --screenshot\n"
        "the last battle frame is saved as a PNG (720 x 1280, the battle screen over the battlefield).\n"
        "Example: ostra --headless --stage 1 --hero 2 --seconds 30 --seed 1 --screenshot battle.png\n"
        "         ostra --headless --autoplay --autoplay-battles 5 --hero 2 --stage 3\n"
        "A run recorded with --record FILE and played with --replay FILE headless ends the same, bit for "
        "bit.");
    // Returns from main on a parse error, and also after printing --help.
    CLI11_PARSE(cli, argc, argv);

    std::unique_ptr<engine::ReplayInput> replay;
    if (!opt.replay.empty()) {
        std::string error;
        auto rec = engine::InputRecording::Load(opt.replay, error);
        // Done before anything below reads the options, because the recording replaces the seed,
        // the battle and the limits given on the command line. Whichever step fails supplies the
        // reason printed here.
        if (!rec || !TakeRun(*rec, opt, error)) {
            std::fprintf(stderr, "ostra: --replay: %s\n", error.c_str());
            return 2;
        }
        replay = std::make_unique<engine::ReplayInput>(std::move(*rec));
    }

    if (!opt.assets.empty()) engine::Application::SetAssetsPath(opt.assets);
    if (!opt.dataDir.empty()) engine::Application::SetPersistentDataPath(opt.dataDir);
    // The assets path must be set before this, since the settings folder lies under it. The --set
    // values are applied afterwards so that they override the files.
    engine::Config::LoadFolder(engine::FileSystem::Combine(engine::Application::assetsPath(), "Config"));
    for (const auto& kv : opt.settings)
        if (!engine::Config::SetFromArgument(kv)) {
            std::fprintf(stderr, "ostra: --set takes key=value, not \"%s\"\n", kv.c_str());
            return 2;
        }
    // Fixes the random sequence for a directly entered battle, the front end and the demo;
    // RunBattles seeds again for each battle.
    engine::Random::InitState(opt.seed);
    if (opt.wonStages >= 0) {
        // Written through the game's own record, as the result of a won stage writes it.
        ostra::RoleSlotData& progress = ostra::DataMng::Instance()->RoleSlotData;
        // RunBattles treats stages up to this value plus one as open, so 3 lets the bot tap stage
        // 4 but not stage 5. The endless mode needs at least 11.
        progress.CurLevelId = opt.wonStages;
        if (!progress.Save()) {
            std::fprintf(stderr, "ostra: --won-stages: the progress could not be saved\n");
            return 1;
        }
    }

    // Changing the option itself, before the clock and the kind of run are chosen, makes the rest
    // of main treat this as a headless run.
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
    // The system clock is set only where frames follow real time. Headless and fixed-step runs
    // pass their own frame time to RunFrame, so their step does not depend on the machine's speed.
    if (!opt.headless && !opt.fixedStep) eo.clock = std::make_unique<engine::SystemClock>();
    engine::Engine engine(std::move(eo));
    engine::InputRecording recording;
    if (!opt.record.empty()) {
        NoteRun(opt, recording);
        // The input service is given the address of a local, so the recording has to be detached
        // before main ends. Attaching it before the first frame keeps the opening taps.
        engine::Input::Service().Record(&recording);
    }
    // Added before the scene loads or a frame runs, so the recorded events start from the same
    // point as the run that made them.
    if (replay) engine::Input::Service().AddSource(std::move(replay));
    const bool battle = BattleRequested(opt);
    int rc = 0;
    if (opt.autoplay && opt.headless) {
        // RunBattles loads the scene, seeds each battle and prints the summaries, so nothing of
        // that is done in the autoplay branches.
        rc = ostra_app::RunBattles(engine, PlanOf(opt), opt.replay.empty(), true);
        if (!opt.screenshot.empty()) {
            // Only the last frame is drawn: a picture of the world as it stands, without paying
            // for software drawing on every frame of a long run.
            auto& render = engine::RenderService::Current();
            render.Attach(engine::SoftwareRenderer::Create(720, 1280));
            render.RenderNow();
            const std::string folder = std::filesystem::path(opt.screenshot).parent_path().string();
            engine::FileSystem::CreateDirectories(folder);
            auto* sw = static_cast<engine::SoftwareRenderer*>(render.renderer());
            if (!sw->SaveScreenshot(opt.screenshot)) rc = 1;
        }
    } else if (opt.autoplay) {
        rc = RunWindowed(engine, opt);
    } else {
        ostra::BattleReport report;
        if (battle) {
            if (!ostra_app::EnterBattle(engine, PlanOf(opt))) return 1;
            // Begins once the battle is entered and is printed after the frames have run. The
            // headless front end keeps its own report, because its battle starts only after the
            // scripted tap.
            report.Begin(opt.endless, opt.seed);
        } else if (opt.demo) {
            ostra_app::BuildDemoScene();
        } else if (!engine::SceneManager::LoadScene("Game")) {
            std::fprintf(stderr, "ostra: the game scene could not be loaded\n");
            return 1;
        }
        if (!opt.headless)
            rc = RunWindowed(engine, opt);
        else
            rc = battle ? RunHeadlessBattle(engine, opt)
                        : (opt.demo ? RunHeadless(engine, opt) : RunHeadlessFrontEnd(engine, opt));
        if (battle) std::printf("%s\n", report.Summary().c_str());
    }
    // Recording stops before the file is written, so no later event can be added to it.
    engine::Input::Service().Record(nullptr);
    if (!opt.record.empty()) {
        std::string error;
        if (!recording.Save(opt.record, error)) {
            std::fprintf(stderr, "ostra: --record: %s\n", error.c_str());
            // An error from the run itself keeps its code; only a success is turned into a
            // failure.
            if (rc == 0) rc = 1;
        }
    }
    engine.SendApplicationQuit();
    return rc;
}
