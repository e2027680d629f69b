// ostra: plays in a window, or headless with a fixed frame time when asked or when there is no
// display. This is the only place that picks the clock and the backends.

#include "DemoScene.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/SdlEvents.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"

#include <CLI/CLI.hpp>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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
};

bool DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!w || !*w)) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

int RunHeadless(engine::Engine& engine, const Options& opt) {
    const float dt = 1.0f / 60.0f;
    int frames = opt.frames > 0 ? opt.frames : (opt.seconds > 0 ? static_cast<int>(opt.seconds / dt + 0.5) : 600);
    double total = 0, worst = 0;
    for (int i = 0; i < frames; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        engine.RunFrame(dt);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        total += ms;
        worst = std::max(worst, ms);
    }
    const auto& stats = ostra_app::demoStats();
    std::printf("Ostra headless demo: %d frames, %.1f s of game time\n", frames, engine.time().time);
    std::printf("  objects now: %zu (spawned %d, expired %d)\n", engine.scene().objectCount(), stats.spawned, stats.expired);
    std::printf("  frame time: mean %.3f ms, worst %.3f ms\n", total / frames, worst);
    return 0;
}

int RunWindowed(engine::Engine& engine, const Options& opt) {
    engine::Input::Service().AddSource(std::make_unique<engine::SdlInputSource>());
    int frames = 0;
    while (!engine.quitRequested()) {
        engine.RunFrame();
        ++frames;
        if (opt.frames > 0 && frames >= opt.frames) break;
        if (opt.seconds > 0 && engine.time().unscaledTime >= opt.seconds) break;
        SDL_Delay(1);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    CLI::App cli{"Ostra - a 2D horde-survival action game"};
    cli.add_flag("--headless", opt.headless, "no window: manual clock, fixed frame time");
    cli.add_option("--frames", opt.frames, "stop after N frames");
    cli.add_option("--seconds", opt.seconds, "stop after S seconds");
    cli.add_option("--seed", opt.seed, "seed of the random source");
    cli.add_option("--data-dir", opt.dataDir, "persistent data folder");
    cli.add_option("--assets", opt.assets, "assets root");
    cli.add_option("--set", opt.settings, "override a setting: key=value")->take_all();
    cli.add_option("--screenshot", opt.screenshot, "save a PNG of the last frame (software renderer)");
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

    if (!opt.headless && !DisplayAvailable()) {
        std::printf("ostra: no display available; running headless\n");
        opt.headless = true;
    }

    engine::EngineOptions eo;
    if (!opt.headless) eo.clock = std::make_unique<engine::SystemClock>();
    engine::Engine engine(std::move(eo));
    ostra_app::BuildDemoScene(200);
    int rc = opt.headless ? RunHeadless(engine, opt) : RunWindowed(engine, opt);
    engine.SendApplicationQuit();
    return rc;
}
