// The whole game frame at scale: the shipped game scene, a stage battle with the real hero
// (the scene's RoleManager) steered by the autoplay bot through the engine's input, 10,000
// monsters of mixed kinds kept topped up on the spawn ring, no renderer (the null one) and null
// audio. One iteration is one whole engine frame of 1/64 s: input with the bot, physics with the
// contacts, the battle frame (clock, creation, every monster's frame, the index, relocation, the
// hero's upkeep), tweens, animators.
//
// The hero carries every weapon kind that has a firing class, at volleys sized (as in
// bench/battle_weapons, then scaled to what is in flight) for about 3,000 projectiles in flight,
// and about 2,000 drops lie about
// the field (topped up each frame, scattered over a square of 60 units around the hero, so most
// rest and a few are collected); the monsters' own drops come on top. Sound is muted (the sound
// player's cost is the audio's). The projectile and drop counts at the end are reported so the
// figures say what the frame held.
//
// Beside it, in the same run:
// - BM_FullFrameBrute: the same frame done the naive way: the trigger step testing every pair of
//   colliders of the layers that meet (no grids), the weapons' reference way, and the frame's
//   nearest-monster queries by scanning the crowd;
// - BM_Stage1Battle: a typical stage-1 battle played by the bot from entry to its end (or two of
//   its lengths), headless at full speed: game seconds per wall second.
//
// Counters: ms_median per frame (a frame with a fixed step of 0.02 s, most of them at 1/64 s;
// the mean counts those without one too); allocs/frame general-heap allocations during the measured
// frames; purse_writes, the roster file written for the coins collected (at most once a second;
// each write allocates); allocs/steady_frame over the steady_frames, those without a purse write
// or a level-up (whose award screen allocates as it opens); the trigger step's own times and pair
// counts (PhysicsTally.h). Arguments: monsters, worker helper threads (engine.workerThreads; 0 is
// one thread, which is also the default). Run with OSTRA_ASSETS=<repo>/assets.

#include "game/autoplay/AutoplayInput.h"
#include "game/autoplay/SceneBattleView.h"
#include "game/core/GameManager.h"
#include "game/core/IScreenStack.h"
#include "game/core/LevelManager.h"
#include "game/core/ObjectPooler.h"
#include "game/data/BuffType.h"
#include "game/drops/FallItemManager.h"
#include "game/framework/AudioMng.h"
#include "game/hero/RoleLogic.h"
#include "game/hero/RoleManager.h"
#include "game/monsters/MonsterBase.h"
#include "game/monsters/MonsterManager.h"
#include "game/persist/DataMng.h"
#include "game/weapons/BulletDefines.h"
#include "game/weapons/BulletHelper.h"
#include "game/weapons/BulletInfo.h"
#include "game/weapons/BulletObject.h"
#include "game/weapons/BulletSpawner.h"
#include "game/weapons/BulletWeaponModel.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"

#include <benchmark/benchmark.h>

#include "support/CrowdStandIns.h"
#include "support/FrameMeasure.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

using namespace ostra;

namespace {

constexpr float kFrame = 1.0f / 64;
constexpr int kTargetInFlight = 3000;
constexpr int kDrops = 2000;

// A fresh world with the game scene and the shipped settings; `helpers` worker threads.
class World {
public:
    explicit World(int helpers) {
        engine::Application::SetPersistentDataPath("/tmp/ostra-bench-full");
        engine::Config::LoadFolder(engine::FileSystem::Combine(engine::Application::assetsPath(), "Config"));
        engine::Config::Set("engine.workerThreads", std::to_string(helpers));
        DataMng::ResetInstance();
        engine::Random::InitState(7);
        engine_ = std::make_unique<engine::Engine>();
        IBulletFactory::Set(&BulletWeaponModel::Shared());
        ok_ = engine::SceneManager::LoadScene("Game");
        game_ = GameManager::Instance();
        if (!ok_ || !game_) return;
        engine_->RunFrame(1.0f / 60);
        engine::GameObject::Create("BenchScreens")->AddComponent<ostra_bench::BenchScreens>();
        engine::Input::Service().AddSource(
            std::make_unique<AutoplayInput>(std::make_unique<SceneBattleView>()));
    }
    bool ok() const { return ok_ && game_; }
    engine::Engine& engine() { return *engine_; }
    GameManager* game() { return game_; }

private:
    std::unique_ptr<engine::Engine> engine_;
    bool ok_ = false;
    GameManager* game_ = nullptr;
};

class CrowdFrame {
public:
    CrowdFrame(int monsters, int helpers) : world_(helpers), n_(monsters) {
        if (!world_.ok()) return;
        world_.game()->EnterGame(0);
        world_.engine().RunFrame(kFrame);
        if (AudioMng* audio = AudioMng::Instance()) audio->isMuteSound = true;
        RoleData& hero = DataMng::Instance()->RoleData;
        hero.hp = hero.hpMax = 1 << 30;
        manager_ = MonsterManager::Instance();
        drops_ = FallItemManager::Instance();
        auto* roles = dynamic_cast<RoleManager*>(world_.game()->roleManager.Get());
        logic_ = roles ? roles->roleLogic.Get() : nullptr;
        if (!manager_ || !drops_ || !logic_) return;
        logic_->bulletsInfo.clear();
        hero.LockAllBullet();
        Arm();
        for (int i = 0; i < 900; ++i) Step();  // fill the crowd, pools, effect visuals and buffers
        // How long a shot lasts in this crowd is only known by playing it: the volleys are scaled
        // to what is in flight until it is near the frame's 3,000, then the pools fill again.
        for (int round = 0; round < 3; ++round) {
            const int inFlight = InFlight();
            if (inFlight <= 0 || std::abs(inFlight - kTargetInFlight) < kTargetInFlight / 20) break;
            Scale(static_cast<float>(kTargetInFlight) / static_cast<float>(inFlight));
            for (int i = 0; i < 600; ++i) Step();
        }
        // The splits' young take about 1,500 frames to settle (their pool then stops growing).
        for (int i = 0; i < 600; ++i) Step();
        // Pools sized for the crowd, twice what the warm-up used: the shell blasts' volleys
        // (about 120 shells each, sized for the 3,000 in flight, each shell at a random moment of
        // 0.4 s) swing their count in flight between about 300 and 800 from one second to the
        // next, past any warm-up's peak; half again left that pool growing while measured.
        ostra_bench::TopUpPools(2, 1);
        for (int i = 0; i < 300; ++i) Step();  // every fresh copy handed out once
    }
    bool ok() const { return world_.ok() && manager_ && drops_ && logic_; }
    GameManager* game() { return world_.game(); }
    int drops() const { return drops_->InPlayCount(); }
    int purseSaves() const { return drops_->PurseSaves(); }
    int InFlight() const { return ostra_bench::ProjectilesInFlight(*logic_); }
    int living() const { return manager_->LivingCount(); }

    void Step() {
        // The stage clock stays before the boss and the stage's end; level-ups are taken at once.
        LevelManager::Instance()->LevelRunTime = 30;
        GameManager* game = world_.game();
        if (game->IsGamePause()) game->ResumeGame();
        DataMng::Instance()->RoleData.hp = 1 << 30;
        const engine::Vector3 at = game->GetPlayerPos();
        // The crowd's own drops come on top; the surplus is put away (CapDrops), so the field
        // holds the same count every frame.
        ostra_bench::CapDrops(*drops_, kDrops, dropPick_);
        for (int k = drops_->InPlayCount(); k < kDrops; ++k)
            drops_->SpawnFallItem(1 + next_++ % 3,
                                  {at.x + rnd_.Range(-30.0f, 30.0f), at.y + rnd_.Range(-30.0f, 30.0f), 0});
        for (int k = manager_->LivingCount(); k < n_; ++k)
            manager_->CreateMonsterInPos(
                ostra_bench::kCrowdKinds[next_++ % std::size(ostra_bench::kCrowdKinds)],
                MonsterManager::CalculationRadian(game->GetPlayerPos(), MonsterManager::CreateBounds));
        const long before = ostra_bench::AllocationCount();
        world_.engine().RunFrame(kFrame);
        frameAllocs += ostra_bench::AllocationCount() - before;
    }

    /// Allocations inside the engine frames so far (the stand-in volleys' own left out).
    long frameAllocs = 0;

private:
    // Every kind with a firing class, each sized to an equal share of the projectiles in flight:
    // volleys of `per * interval / life` projectiles, every 0.25 s.
    void Arm() {
        std::vector<BulletType> kinds;
        for (int k = 1; k <= 13; ++k)
            if (BulletWeaponModel::Shared().HasSpawnerClass(static_cast<BulletType>(k)))
                kinds.push_back(static_cast<BulletType>(k));
        if (kinds.empty()) return;
        // Shots used up on their first hit leave play early: ask for more of them.
        const float per = 1.5f * static_cast<float>(kTargetInFlight) / static_cast<float>(kinds.size());
        for (BulletType k : kinds) {
            logic_->AddBullet(k);
            BulletObject* w = BulletHelper::GetBullet(k);
            if (!w) continue;
            if (w->spawnCd > 0) w->cdRate = 1 - 0.25f / w->spawnCd;
            const float life = (w->duration > 0 ? w->duration : 2.0f) + 0.2f;
            w->trackCountAdd = std::max(0, static_cast<int>(per * 0.25f / life) - w->trackCount);
            w->hurtCount = std::max(w->hurtCount, 0);
        }
    }

    // Volleys of every kind `factor` times as large (one projectile at least).
    void Scale(float factor) {
        for (int k = 1; k <= 13; ++k) {
            BulletObject* w = BulletHelper::GetBullet(static_cast<BulletType>(k));
            if (!w) continue;
            const float scaled = static_cast<float>(w->trackCount + w->trackCountAdd) * factor;
            const int volley = std::max(1, static_cast<int>(std::lround(scaled)));
            w->trackCountAdd = volley - w->trackCount;
        }
    }

    World world_;
    int n_;
    MonsterManager* manager_ = nullptr;
    FallItemManager* drops_ = nullptr;
    RoleLogic* logic_ = nullptr;
    engine::RandomSource rnd_{11};
    uint32_t dropPick_ = 1;
    int next_ = 0;
};

void BM_FullFrame(benchmark::State& state) {
    CrowdFrame frame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!frame.ok()) {
        state.SkipWithError("game scene missing: run with OSTRA_ASSETS=<repo>/assets");
        return;
    }
    const long frameAllocs0 = frame.frameAllocs;
    const int purse0 = frame.purseSaves();
    ostra_bench::MeasureFrames(state, [&] { frame.Step(); });
    const double frames = static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["allocs/engine_frame"] = static_cast<double>(frame.frameAllocs - frameAllocs0) / frames;
    state.counters["monsters"] = frame.living();
    state.counters["projectiles"] = frame.InFlight();
    state.counters["drops"] = frame.drops();
    state.counters["purse_writes"] = frame.purseSaves() - purse0;
}

// The same frame as a first build would run it: the trigger step testing every collider
// against every collider of each layer it meets (no grids), the weapons' reference way (a
// framework timer and closure per stop, the pooler's search for every shot, a fresh result
// array per nearest query, hit bookkeeping that keeps every monster), and the frame's 44
// nearest-monster queries (20 volleys' and the bot's 24) answered by scanning the crowd. The
// crowd is brought to its steady state the game's way first (a brute-force warm-up of 2,700
// frames would take minutes); the twin then runs 30 frames before it is measured.
void BM_FullFrameBrute(benchmark::State& state) {
    CrowdFrame frame(static_cast<int>(state.range(0)), 0);
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
    MonsterManager* monsters = MonsterManager::Instance();
    if (!frame.ok() || !physics || !monsters) {
        state.SkipWithError("game scene missing: run with OSTRA_ASSETS=<repo>/assets");
        return;
    }
    physics->SetScanAllPairs(true);
    BulletReference::enabled = true;
    std::vector<MonsterNode> found;
    auto scans = [&] {
        const engine::Vector3 hero = frame.game()->GetPlayerPos();
        for (int q = 0; q < 20; ++q) {
            const float a = static_cast<float>(q) * 0.314f;
            const engine::Vector2 at{hero.x + 3 * std::cos(a), hero.y + 3 * std::sin(a)};
            monsters->MonstersTree.NearestByScan(at, 5, found);
            benchmark::DoNotOptimize(found.data());
        }
        monsters->MonstersTree.NearestByScan({hero.x, hero.y}, SceneBattleView::kMonstersSeen, found);
        benchmark::DoNotOptimize(found.data());
    };
    for (int i = 0; i < 30; ++i) {
        frame.Step();
        scans();
    }
    ostra_bench::MeasureFrames(state, [&] {
        frame.Step();
        scans();
    });
    BulletReference::enabled = false;
    state.counters["monsters"] = frame.living();
    state.counters["projectiles"] = frame.InFlight();
    state.counters["drops"] = frame.drops();
}

// A stage-1 battle as `ostra --headless --autoplay --stage 1` plays it: entered from the scene,
// the bot steering, until it ends (or twice the stage's length).
void BM_Stage1Battle(benchmark::State& state) {
    double gameSeconds = 0, wallSeconds = 0;
    long frames = 0, allocs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        World world(0);
        if (!world.ok()) {
            state.SkipWithError("game scene missing: run with OSTRA_ASSETS=<repo>/assets");
            return;
        }
        world.game()->EnterGame(0);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const long allocs0 = ostra_bench::AllocationCount();
        ostra_bench::TraceFrom();
        const LevelManager* level = LevelManager::Instance();
        for (int f = 0; f < 240 * 64 && level && !level->bLevelFinish; ++f) {
            world.engine().RunFrame(kFrame);
            ++frames;
            level = LevelManager::Instance();
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        allocs += ostra_bench::AllocationCount() - allocs0;
        ostra_bench::TraceEnd();
        gameSeconds += level ? static_cast<double>(level->LevelRunTime) : 0.0;
    }
    state.counters["game_s_per_wall_s"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["battle_s"] = gameSeconds / static_cast<double>(std::max<int64_t>(1, state.iterations()));
    // Over the whole battle: the first waves' pools grow, so this is not the steady state.
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(std::max(1L, frames));
}

}  // namespace

BENCHMARK(BM_FullFrame)
    ->ArgNames({"monsters", "helpers"})
    ->Args({10000, 0})
    ->Args({10000, 3})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);
BENCHMARK(BM_FullFrameBrute)
    ->ArgNames({"monsters"})
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);
BENCHMARK(BM_Stage1Battle)->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK_MAIN();
