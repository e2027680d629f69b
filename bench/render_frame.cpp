// One frame of the battle's worst drawing load through the software backend: 2,000 sprites
// (turned, mirrored, tinted, some animated) and 200 world texts, at the 720 x 1280 reference
// size. The "allocs/frame" counter counts heap allocations in the measured frames; a steady
// frame should make none. The null-backend run shows the cost of walking the draw path alone.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Atlas.h"
#include "engine/render/Camera.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {
std::atomic<long> g_sdlAllocations{0};

// SDL's own heap use, counted the same way.
void* SdlMalloc(size_t n) { return ++g_sdlAllocations, std::malloc(n); }
void* SdlCalloc(size_t n, size_t s) { return ++g_sdlAllocations, std::calloc(n, s); }
// Counts one allocation per call, even when the block grows in place.
void* SdlRealloc(void* p, size_t n) { return ++g_sdlAllocations, std::realloc(p, n); }
void SdlFree(void* p) { std::free(p); }
// Set during static initialisation, before main runs, so that SDL does not get a block from one
// allocator and free it with another. When SDL refuses the functions this is false and RunFrames
// leaves its counter out.
const bool g_sdlCounted = SDL_SetMemoryFunctions(SdlMalloc, SdlCalloc, SdlRealloc, SdlFree) == 0;
}  // namespace

namespace {
using namespace engine;

// A 4 x 1 strip of 64 x 64 frames: outlined discs in four colours, with clear corners.
std::unique_ptr<Atlas> MakeAtlas() {
    constexpr int n = 64;
    const uint32_t fills[4] = {0xffe04040, 0xff40c060, 0xff4070e0, 0xfff0c040};
    std::vector<uint32_t> px(static_cast<size_t>(n * 4 * n), 0);
    for (int f = 0; f < 4; ++f)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // The half moves the sample to the pixel's centre, which keeps the disc symmetric:
                // x = 0 gives -31.5 and x = 63 gives 31.5.
                float dx = x - n / 2 + 0.5f, dy = y - n / 2 + 0.5f, d = std::sqrt(dx * dx + dy * dy);
                // Fill up to radius 26, dark outline up to 30, then 0, which is fully clear. A
                // corner pixel lies about 44.5 from the centre, so it stays clear.
                uint32_t c = d < 26 ? fills[f] : d < 30 ? 0xff202028 : 0;
                // Rows span the whole 256-pixel strip, not one frame: frame 1, x = 0, y = 2 lands
                // at 2 * 256 + 64 = 576.
                px[static_cast<size_t>(y * n * 4 + f * n + x)] = c;
            }
    // The rectangles must match the pixel layout above, and the shared "m_" start of the names is
    // what the animators in World use as their prefix.
    return Atlas::Parse(R"({"image": "bench.png", "frames": [
        {"name": "m_0", "x": 0, "y": 0, "w": 64, "h": 64}, {"name": "m_1", "x": 64, "y": 0, "w": 64, "h": 64},
        {"name": "m_2", "x": 128, "y": 0, "w": 64, "h": 64}, {"name": "m_3", "x": 192, "y": 0, "w": 64,
        "h": 64}]})",
                        std::make_unique<Texture>(n * 4, n, std::move(px)), "bench.atlas.json");
}

// Builds the whole scene in its constructor, so a benchmark only has to create one and run frames.
// The engine is declared first and so exists before the atlas and the objects are made.
struct World {
    Engine engine;
    std::unique_ptr<Atlas> atlas = MakeAtlas();
    // mix 0: a third turned, a quarter mirrored; 1: all upright; 2: all turned.
    explicit World(std::unique_ptr<Renderer> backend, int mix = 0) {
        RenderService::Current().Attach(std::move(backend));
        auto* cam = GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        // The fixed seed repeats the same scene for a given mix. Between mixes the positions
        // differ, because only a turned sprite draws an extra number for its angle.
        RandomSource rnd(7);
        for (int i = 0; i < 2000; ++i) {
            auto* go = GameObject::Create("Monster");
            go->transform()->SetPosition({rnd.Range(-5.5f, 5.5f), rnd.Range(-9.5f, 9.5f), 0});
            // In mix 0 the two patterns overlap: i = 1 is only mirrored, i = 3 only turned, and i
            // = 9 both.
            bool turned = mix == 2 || (mix == 0 && i % 3 == 0), mirrored = mix == 0 && i % 4 == 1;
            go->transform()->SetLocalEulerAngles({0, 0, turned ? rnd.Range(0.0f, 360.0f) : 0.0f});
            go->transform()->SetLocalScale({mirrored ? -1.0f : 1.0f, 1, 1});
            auto* r = go->AddComponent<SpriteRenderer>();
            r->sprite = atlas->sprites()[static_cast<size_t>(i % 4)];
            // Every fifth sprite is tinted with alpha 0.8, so 400 of the 2,000 are partly
            // see-through even inside the disc.
            r->color = i % 5 == 0 ? Color(1, 0.4f, 0.4f, 0.8f) : Color::white();
            r->sortingOrder = i % 3;
            // Gives 200 animated sprites. Each is also a tinted one, since a multiple of 10 is a
            // multiple of 5.
            if (i % 10 == 0) {
                auto* a = go->AddComponent<SpriteAnimator>();
                a->atlas = atlas.get();
                a->prefix = "m_";
            }
        }
        for (int i = 0; i < 200; ++i) {
            auto* go = GameObject::Create("Damage");
            go->transform()->SetPosition({rnd.Range(-5.0f, 5.0f), rnd.Range(-9.0f, 9.0f), 0});
            auto* t = go->AddComponent<TextMesh>();
            t->text = std::to_string(rnd.Range(1, 999));
            t->size = static_cast<float>(4 + i % 3);
            t->color = Color(1, 1, 0.3f, 1);
            // Above the sprites' orders of 0 to 2, so the texts sort after all of them.
            t->sortingOrder = 10;
        }
        // Warm up: components start, line images and device textures are made.
        for (int i = 0; i < 3; ++i) engine.RunFrame(1.0f / 60);
    }
};

void RunFrames(benchmark::State& state, World& w) {
    // The counters run on from process start, scene building and warm-up included, so only the
    // difference from here belongs to the measured frames: 30 more over 10 frames reports 3.
    long before = ostra_bench::AllocationCount(), sdlBefore = g_sdlAllocations.load();
    for (auto _ : state) w.engine.RunFrame(1.0f / 60);
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] =
        benchmark::Counter(static_cast<double>(ostra_bench::AllocationCount() - before) / frames);
    if (g_sdlCounted)
        state.counters["sdl allocs/frame"] =
            benchmark::Counter(static_cast<double>(g_sdlAllocations.load() - sdlBefore) / frames);
}

void BM_SoftwareFrame_2000Sprites_200Texts(benchmark::State& state) {
    World w(SoftwareRenderer::Create(720, 1280));
    RunFrames(state, w);
}
BENCHMARK(BM_SoftwareFrame_2000Sprites_200Texts)->Unit(benchmark::kMillisecond);

void BM_SoftwareFrame_Upright(benchmark::State& state) {
    World w(SoftwareRenderer::Create(720, 1280), 1);
    RunFrames(state, w);
}
BENCHMARK(BM_SoftwareFrame_Upright)->Unit(benchmark::kMillisecond);

void BM_SoftwareFrame_AllTurned(benchmark::State& state) {
    World w(SoftwareRenderer::Create(720, 1280), 2);
    RunFrames(state, w);
}
BENCHMARK(BM_SoftwareFrame_AllTurned)->Unit(benchmark::kMillisecond);

// Uses the default mix and the same seed, so its scene equals that of the first benchmark and the
// difference in time comes from the backend.
void BM_NullFrame_2000Sprites_200Texts(benchmark::State& state) {
    World w(std::make_unique<NullRenderer>());
    RunFrames(state, w);
}
BENCHMARK(BM_NullFrame_2000Sprites_200Texts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
