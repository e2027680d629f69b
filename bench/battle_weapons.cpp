// Cost of the weapon side of a battle frame: the shipped game scene, a stage battle, the hero
// (its real template and upkeep) carrying every weapon kind that has a firing class at a high
// level (many projectiles per volley, short intervals), circling among N monsters of mixed kinds
// kept at N as they die (they come back on the spawn ring), with about 3,000 projectiles in
// flight. One iteration is one whole engine frame: physics with the projectiles' contacts and hits,
// the battle frame (monsters, the hero's volleys, every projectile's step), the stop queue. The
// kills drop far more than the circling hero picks up: the field is held at 2,000 drops (the
// surplus put away before each frame, as bench/battle_full does), or it and its pools would grow
// without end and no frame would be the steady state. After the warm-up every pool gets half its
// copies again (the mix of kinds drifts as some die more than others: pools sized for the crowd).
//
// Arg 0: the weapons as the game runs them. Arg 1: the reference way (BulletReference): a
// framework timer and closure per stop, a linear search of the pool for a free copy per
// projectile, a fresh result array per nearest query, bookkeeping that keeps every monster.
// Arg 2: the same crowd without any weapon, which the weapon side's share is read against
// (weapon side = arg 0 - arg 2; it includes the deaths and respawns the hits cause).
// Arg 3: the brute-force frame: the reference way, and the trigger step finding the shots'
// contacts by testing every shot against every monster (PhysicsWorld::SetScanAllPairs, no
// grids), as a first build would hit. Its weapon side is arg 3 - arg 2 (the crowd's own pairs,
// the hero against 5,000 monsters, cost the scan a few microseconds). The crowd is brought to its
// steady state the reference way with the grids (a brute-force warm-up of 1,500 frames would
// take minutes); the scan then runs 30 frames before it is measured, over 40 frames.
//
// Counters: ms_median per frame; allocs/frame general-heap allocations during the measured
// frames; in_flight projectiles in play at the end; kills/frame; purse_writes, the roster file
// written for the coins collected (at most once a second; each write allocates);
// allocs/steady_frame over the steady_frames, those without a purse write or a level-up (whose
// award screen allocates as it opens). Sound is muted: the sound player adds a player component
// per sound played, which is the audio's cost, not the weapons'. Run with
// OSTRA_ASSETS=<repo>/assets; OSTRA_ENGINE_WORKERTHREADS=0 runs the engine on one thread.

#include "game/core/GameManager.h"
#include "game/core/IScreenStack.h"
#include "game/core/LevelManager.h"
#include "game/core/ObjectPooler.h"
#include "game/drops/FallItemManager.h"
#include "game/framework/AudioMng.h"
#include "game/hero/RoleLogic.h"
#include "game/hero/RoleManager.h"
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
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"

#include <benchmark/benchmark.h>

#include "support/FrameMeasure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace ostra;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kKinds[] = {1, 3, 5, 8, 16, 18, 20, 26, 31, 36, 46, 51};
constexpr int kTargetInFlight = 3000;
constexpr int kDrops = 2000;

class WeaponBattle {
public:
    WeaponBattle(int monsters, bool weapons, bool reference) : n_(monsters) {
        BulletReference::enabled = reference;
        engine::Application::SetPersistentDataPath("/tmp/ostra-bench-weapons");
        engine::Config::LoadFolder(engine::FileSystem::Combine(engine::Application::assetsPath(), "Config"));
        DataMng::ResetInstance();
        engine::Random::InitState(7);
        IBulletFactory::Set(&BulletWeaponModel::Shared());
        ok_ = engine::SceneManager::LoadScene("Game");
        game_ = GameManager::Instance();
        if (!ok_ || !game_) return;
        engine_.RunFrame(kFrame);
        engine::GameObject::Create("BenchScreens")->AddComponent<ostra_bench::BenchScreens>();
        manager_ = MonsterManager::Instance();
        auto* roles = dynamic_cast<RoleManager*>(game_->roleManager.Get());
        if (!manager_ || !roles) {
            ok_ = false;
            return;
        }
        game_->monsterManager = manager_;
        auto& slot = DataMng::Instance()->RoleSlotData;
        slot.PlayerOwn[1] = 1;
        slot.selectRoleId = 1;
        game_->EnterGame(0);
        engine_.RunFrame(kFrame);
        if (AudioMng* audio = AudioMng::Instance()) audio->isMuteSound = true;
        RoleData& hero = DataMng::Instance()->RoleData;
        hero.hp = hero.hpMax = 1 << 30;
        logic_ = roles->roleLogic.Get();
        if (!logic_) {
            ok_ = false;
            return;
        }
        logic_->bulletsInfo.clear();
        hero.LockAllBullet();
        if (weapons) Arm();
        for (int i = 0; i < 1200; ++i) Step();  // fill the crowd, the pools and every buffer
        ostra_bench::TopUpPools();
        for (int i = 0; i < 300; ++i) Step();  // every fresh copy handed out once
    }
    ~WeaponBattle() { BulletReference::enabled = false; }
    bool ok() const { return ok_; }

    void Step() {
        LevelManager::Instance()->LevelRunTime = 30;    // before the boss
        if (game_->IsGamePause()) game_->ResumeGame();  // a level-up's award choice
        DataMng::Instance()->RoleData.hp = 1 << 30;
        // The hero circles, as a player keeps moving, so the crowd trails it instead of piling
        // on one spot (as bench_battle_monsters).
        angle_ += 0.6f * kFrame;
        logic_->transform()->SetPosition({5 * std::cos(angle_), 5 * std::sin(angle_), 0});
        if (FallItemManager* drops = FallItemManager::Instance())
            ostra_bench::CapDrops(*drops, kDrops, dropPick_);
        for (int k = manager_->LivingCount(); k < n_; ++k)
            manager_->CreateMonsterInPos(kKinds[next_++ % std::size(kKinds)],
                                         MonsterManager::CalculationRadian(
                                             game_->GetPlayerPos(), MonsterManager::CreateBounds * 0.6f));
        engine_.RunFrame(kFrame);
    }

    int InFlight() const { return ostra_bench::ProjectilesInFlight(*logic_); }
    int PurseSaves() const {
        FallItemManager* drops = FallItemManager::Instance();
        return drops ? drops->PurseSaves() : 0;
    }

private:
    // Every kind with a firing class at a high level: each fires every 0.25 s. Kinds whose shots
    // of one volley all land on the same spot (the slash, the ray, the shadows, the chain, the
    // eddy) get 4 more a volley, as awards would give; stacking hundreds there would only
    // multiply one contact. The kinds that scatter share the rest of the 3,000 in flight.
    void Arm() {
        auto stacks = [](BulletType k) {
            return k == BulletType::SwordSlash || k == BulletType::FrostRay || k == BulletType::BlackShadow ||
                   k == BulletType::FlashChain || k == BulletType::FearEddy;
        };
        std::vector<BulletType> kinds;
        int scatter = 0;
        // OSTRA_BENCH_WEAPONS="1,9" limits the kinds (to see what each costs).
        const char* only = std::getenv("OSTRA_BENCH_WEAPONS");
        auto chosen = [&](int k) {
            if (!only || !*only) return true;
            const std::string list = "," + std::string(only) + ",";
            return list.find("," + std::to_string(k) + ",") != std::string::npos;
        };
        for (int k = 1; k <= 13; ++k)
            if (BulletWeaponModel::Shared().HasSpawnerClass(static_cast<BulletType>(k)) && chosen(k)) {
                kinds.push_back(static_cast<BulletType>(k));
                scatter += !stacks(static_cast<BulletType>(k));
            }
        // Shots used up on their first hit leave play early: ask for more of them.
        const float per =
            1.5f * static_cast<float>(kTargetInFlight) / static_cast<float>(std::max(1, scatter));
        for (BulletType k : kinds) {
            logic_->AddBullet(k);
            BulletObject* w = BulletHelper::GetBullet(k);
            if (!w) continue;
            if (w->spawnCd > 0) w->cdRate = 1 - 0.25f / w->spawnCd;
            const float life = (w->duration > 0 ? w->duration : 2.0f) + 0.2f;
            w->trackCountAdd =
                stacks(k) ? 4 : std::max(0, static_cast<int>(per * 0.25f / life) - w->trackCount);
        }
    }

    engine::Engine engine_;
    int n_;
    bool ok_ = false;
    GameManager* game_ = nullptr;
    MonsterManager* manager_ = nullptr;
    RoleLogic* logic_ = nullptr;
    int next_ = 0;
    float angle_ = 0;
    uint32_t dropPick_ = 1;
};

void BM_WeaponFrame(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(1));
    WeaponBattle battle(static_cast<int>(state.range(0)), mode != 2, mode == 1 || mode == 3);
    engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
    if (!battle.ok() || !physics) {
        state.SkipWithError("game scene missing: run with OSTRA_ASSETS=<repo>/assets");
        return;
    }
    if (mode == 3) {
        physics->SetScanAllPairs(true);
        for (int i = 0; i < 30; ++i) battle.Step();
    }
    const int kills0 = LevelManager::Instance()->MonsterKillNum;
    const int purse0 = battle.PurseSaves();
    ostra_bench::MeasureFrames(state, [&] { battle.Step(); });
    state.counters["kills/frame"] = static_cast<double>(LevelManager::Instance()->MonsterKillNum - kills0) /
                                    static_cast<double>(std::max<int64_t>(1, state.iterations()));
    state.counters["in_flight"] = battle.InFlight();
    state.counters["purse_writes"] = battle.PurseSaves() - purse0;
    physics->SetScanAllPairs(false);
}

}  // namespace

BENCHMARK(BM_WeaponFrame)
    ->ArgNames({"monsters", "mode"})
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Args({5000, 2})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);
BENCHMARK(BM_WeaponFrame)
    ->ArgNames({"monsters", "mode"})
    ->Args({5000, 3})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);
BENCHMARK_MAIN();
