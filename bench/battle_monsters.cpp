// Cost of one battle frame with a crowd: the shipped game scene, a stage battle, N monsters of
// mixed kinds (plain, splitting and shooting kinds, three tiers) walking at a hero that circles,
// touching it, frozen and hurt by 20 nearest-5 queries per frame (one hit each, every tenth a
// freeze), dying with their fade and coming back on the spawn ring to keep the crowd at N. One
// iteration is one whole engine frame (physics with the contacts, the battle frame: creation,
// every monster's frame, the index rebuild, relocation) plus the 20 queries and their hits.
//
// BM_BattleFrameBrute is the same frame with the four parts that grow with the crowd done by
// brute force, as a first build would: every query a linear scan of the living monsters, every
// kill a search and erase in a list of them, every hit a flash tween of its own, every spawn a
// linear walk of its pool for a free copy. The game's own parts still run beneath (their cost
// is small), so the difference between the two is what the brute-force parts cost.
//
// Beside them the nearest-monster index alone (build plus 20 nearest-5 queries) for the grid the
// game uses and for a plain scan of the same nodes, so their ratio comes out of one run.
//
// Before measuring, the crowd runs 900 frames (15 s, beyond a monster projectile's lifetime) and
// every pool is then topped up by half of its size: a pool grows only when more copies are in
// use at once than ever before, so the crowd's random mix would otherwise still add a copy now
// and then. The kills' drops beyond 2,000 in the field are put away before each frame (as
// bench/battle_full does), or the field would grow without end. Steady state is what the
// allocation counter looks at.
//
// Counters: ms_median per frame; allocs/frame general-heap allocations during the measured
// frames (the object heap serves engine objects); allocs/steady_frame over the steady_frames,
// those without a write of the roster file for the coins collected (at most once a second; its
// text, cipher and file allocate). Run with OSTRA_ASSETS=<repo>/assets;
// OSTRA_ENGINE_WORKERTHREADS=0 runs the engine's shared steps on one thread.

#include "game/core/GameManager.h"
#include "game/core/IRoleManager.h"
#include "game/core/IScreenStack.h"
#include "game/core/LevelManager.h"
#include "game/core/ObjectPooler.h"
#include "game/drops/FallItemManager.h"
#include "game/data/BuffType.h"
#include "game/monsters/MonsterBase.h"
#include "game/monsters/MonsterManager.h"
#include "game/monsters/MonstersGrid.h"
#include "game/monsters/OstraHelper.h"
#include "game/persist/DataMng.h"

#include "engine/core/Config.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/SpriteRenderer.h"

#include <benchmark/benchmark.h>

#include "support/FrameMeasure.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

using namespace ostra;

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kDrops = 2000;
// Plain, splitting (Slime_2) and shooting kinds over the three tiers.
constexpr int kKinds[] = {1, 3, 5, 8, 16, 18, 20, 26, 31, 36, 46, 51};

class CrowdBattle {
public:
    CrowdBattle(int n, bool brute) : n_(n), brute_(brute) {
        engine::Application::SetPersistentDataPath("/tmp/ostra-bench-monsters");
        engine::Config::LoadFolder(engine::FileSystem::Combine(engine::Application::assetsPath(), "Config"));
        DataMng::ResetInstance();
        engine::Random::InitState(7);
        ok_ = engine::SceneManager::LoadScene("Game");
        game_ = GameManager::Instance();
        if (!ok_ || !game_) return;
        engine_.RunFrame(kFrame);
        engine::GameObject* holder = engine::GameObject::Create("BenchHero");
        role_ = holder->AddComponent<ostra_bench::BenchHero>();
        holder->AddComponent<ostra_bench::BenchScreens>();
        engine::GameObject* root = engine::GameObject::Create("Hero", game_->GetWorldRoot()->transform());
        root->SetTag("Player");
        engine::GameObject* body = engine::GameObject::Create("HeroBody", root->transform());
        body->SetLayer(8);
        body->AddComponent<engine::CircleCollider2D>()->radius = 0.5f;
        role_->hero = root;
        game_->roleManager = role_;
        game_->EnterGame(0);
        DataMng::Instance()->RoleData.hp = 1 << 30;
        manager_ = MonsterManager::Instance();
        found_.reserve(8);
        for (int i = 0; i < 900; ++i) Step();  // fill the crowd, pools, effect visuals and buffers
        ostra_bench::TopUpPools();
        for (int i = 0; i < 60; ++i) Step();
    }
    bool ok() const { return ok_ && manager_; }
    engine::Engine& engine() { return engine_; }

    void Step() {
        // The hero circles; the stage clock stays before the boss.
        angle_ += 0.6f * kFrame;
        role_->hero->transform()->SetPosition({5 * std::cos(angle_), 5 * std::sin(angle_), 0});
        LevelManager::Instance()->LevelRunTime = 30;
        if (FallItemManager* drops = FallItemManager::Instance())
            ostra_bench::CapDrops(*drops, kDrops, dropPick_);
        for (int k = manager_->LivingCount(); k < n_; ++k) {
            const int id = kKinds[next_++ % std::size(kKinds)];
            if (brute_) BruteFreeCopySearch(id);
            manager_->CreateMonsterInPos(
                id, MonsterManager::CalculationRadian(game_->GetPlayerPos(), MonsterManager::CreateBounds));
        }
        engine_.RunFrame(kFrame);
        if (brute_) BruteListUpkeep();
        const engine::Vector3 h = game_->GetPlayerPos();
        for (int q = 0; q < 20; ++q) {
            const float a = static_cast<float>(q) * 0.314f;
            const engine::Vector3 at{h.x + 3 * std::cos(a), h.y + 3 * std::sin(a), 0};
            if (brute_)
                manager_->MonstersTree.NearestByScan({at.x, at.y}, 5, found_);
            else
                manager_->FindNearestMosnter(at, 5, found_);
            for (const MonsterNode& node : found_) {
                MonsterBase* m = node.value->GetComponent<MonsterBase>();
                if (!m || m->bDeath) continue;
                if (brute_) BruteFlashTween(m);
                m->GetHurt(40);
                // Weapons freeze only monsters that still live.
                if (++hits_ % 10 == 0 && !m->bDeath) m->AddBuff(BuffType::Frozen, 1);
                break;
            }
        }
    }

private:
    // A first build's free-copy search: walk the pool's copies until an inactive one.
    void BruteFreeCopySearch(int id) {
        auto pool = manager_->MonsterPools.find(id);
        if (pool == manager_->MonsterPools.end() || !pool->second) return;
        int walked = 0;
        for (const PooledObjectContainer& c : pool->second->Items) {
            ++walked;
            if (c.Object && !c.Object->activeSelf()) break;
        }
        benchmark::DoNotOptimize(walked);
    }
    // A first build's list of the living: each kill searched for and erased, newcomers appended.
    void BruteListUpkeep() {
        for (size_t i = 0; i < list_.size();) {
            engine::GameObject* go = list_[i];
            if (go->activeSelf()) {
                ++i;
                continue;
            }
            list_.erase(std::find(list_.begin(), list_.end(), go));
        }
        const std::vector<engine::GameObject*>& active = manager_->MonstersActive;
        for (size_t i = list_.size(); i < active.size(); ++i) list_.push_back(active[i]);
    }
    // A first build's hurt flash: a tween sequence per hit.
    static void BruteFlashTween(MonsterBase* m) {
        if (auto* sprite = m->gameObject()->GetComponentInChildren<engine::SpriteRenderer>())
            OstraHelper::FlashColor(sprite, {1, 0, 0, 1}, MonsterBase::_hurtFlashTime, nullptr);
    }

    engine::Engine engine_;
    int n_;
    bool brute_ = false;
    std::vector<engine::GameObject*> list_;
    bool ok_ = false;
    GameManager* game_ = nullptr;
    ostra_bench::BenchHero* role_ = nullptr;
    MonsterManager* manager_ = nullptr;
    std::vector<MonsterNode> found_;
    float angle_ = 0;
    int next_ = 0;
    int hits_ = 0;
    uint32_t dropPick_ = 1;
};

template <bool Brute>
void BM_BattleFrame(benchmark::State& state) {
    CrowdBattle battle(static_cast<int>(state.range(0)), Brute);
    if (!battle.ok()) {
        state.SkipWithError("game scene missing: run with OSTRA_ASSETS=<repo>/assets");
        return;
    }
    ostra_bench::MeasureFrames(state, [&] { battle.Step(); });
}

// The index alone: the living monsters of a frame (a crowd on and inside the spawn ring),
// rebuilt, then 20 nearest-5 queries around the hero.
std::vector<MonsterNode> Crowd(int n) {
    engine::RandomSource rnd(3);
    std::vector<MonsterNode> nodes(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const float a = rnd.Range(0.0f, 6.2831853f), r = std::sqrt(rnd.value()) * 15;
        nodes[static_cast<size_t>(i)] = {
            {r * std::cos(a), r * std::sin(a)},
            reinterpret_cast<engine::GameObject*>(static_cast<uintptr_t>(i + 1) * 16)};
    }
    return nodes;
}

// The third candidate: a 2-d tree built in place over a copy of the frame's nodes (median
// splits by nth_element, alternating axes, no node objects), queried for the k nearest with a
// bounded best list; ties by creation order as the game's answers are.
class InPlaceKdTree {
public:
    void Build(const MonsterNode* nodes, int count) {
        items_.resize(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) items_[static_cast<size_t>(i)] = {nodes[i], i};
        Split(0, count, 0);
    }
    void Nearest(engine::Vector2 p, int k, std::vector<MonsterNode>& out) {
        out.clear();
        best_.clear();
        if (k <= 0 || items_.empty()) return;
        k_ = std::min<size_t>(static_cast<size_t>(k), items_.size());
        Search(0, static_cast<int>(items_.size()), 0, p);
        std::sort(best_.begin(), best_.end());
        for (const Best& b : best_) out.push_back(items_[static_cast<size_t>(b.at)].node);
    }

private:
    struct Item {
        MonsterNode node;
        int order;
    };
    struct Best {
        float d2;
        int order;
        int at;
        bool operator<(const Best& o) const { return d2 != o.d2 ? d2 < o.d2 : order < o.order; }
    };
    static float Axis(const Item& it, int axis) { return axis ? it.node.key.y : it.node.key.x; }
    void Split(int lo, int hi, int axis) {
        if (hi - lo <= 1) return;
        const int mid = (lo + hi) / 2;
        std::nth_element(items_.begin() + lo, items_.begin() + mid, items_.begin() + hi,
                         [axis](const Item& a, const Item& b) { return Axis(a, axis) < Axis(b, axis); });
        Split(lo, mid, axis ^ 1);
        Split(mid + 1, hi, axis ^ 1);
    }
    void Offer(int at, engine::Vector2 p) {
        const Item& it = items_[static_cast<size_t>(at)];
        const float dx = it.node.key.x - p.x, dy = it.node.key.y - p.y;
        const Best b{dx * dx + dy * dy, it.order, at};
        if (best_.size() < k_) {
            best_.push_back(b);
            std::push_heap(best_.begin(), best_.end());
        } else if (b < best_.front()) {
            std::pop_heap(best_.begin(), best_.end());
            best_.back() = b;
            std::push_heap(best_.begin(), best_.end());
        }
    }
    void Search(int lo, int hi, int axis, engine::Vector2 p) {
        if (hi <= lo) return;
        const int mid = (lo + hi) / 2;
        Offer(mid, p);
        const float d = (axis ? p.y : p.x) - Axis(items_[static_cast<size_t>(mid)], axis);
        const bool left = d < 0;
        Search(left ? lo : mid + 1, left ? mid : hi, axis ^ 1, p);
        if (best_.size() < k_ || d * d <= best_.front().d2)
            Search(left ? mid + 1 : lo, left ? hi : mid, axis ^ 1, p);
    }
    std::vector<Item> items_;
    std::vector<Best> best_;
    size_t k_ = 0;
};

void BM_NearestIndexKdTree(benchmark::State& state) {
    const std::vector<MonsterNode> nodes = Crowd(static_cast<int>(state.range(0)));
    InPlaceKdTree tree;
    std::vector<MonsterNode> out;
    out.reserve(8);
    for (auto _ : state) {
        tree.Build(nodes.data(), static_cast<int>(nodes.size()));
        for (int q = 0; q < 20; ++q) {
            const engine::Vector2 p{3 * std::cos(q * 0.314f), 3 * std::sin(q * 0.314f)};
            tree.Nearest(p, 5, out);
            benchmark::DoNotOptimize(out.data());
        }
    }
    // Same answers as the grid, or the comparison means nothing.
    MonstersGrid grid;
    grid.Build(nodes.data(), static_cast<int>(nodes.size()));
    std::vector<MonsterNode> want;
    for (int q = 0; q < 20; ++q) {
        const engine::Vector2 p{3 * std::cos(q * 0.314f), 3 * std::sin(q * 0.314f)};
        tree.Nearest(p, 5, out);
        grid.Nearest(p, 5, want);
        for (size_t i = 0; i < want.size(); ++i)
            if (i >= out.size() || out[i].value != want[i].value) {
                state.SkipWithError("the k-d tree answers differ from the grid's");
                return;
            }
    }
}

template <bool Scan>
void BM_NearestIndex(benchmark::State& state) {
    const std::vector<MonsterNode> nodes = Crowd(static_cast<int>(state.range(0)));
    MonstersGrid grid;
    std::vector<MonsterNode> out;
    out.reserve(8);
    for (auto _ : state) {
        grid.Build(nodes.data(), static_cast<int>(nodes.size()));
        for (int q = 0; q < 20; ++q) {
            const engine::Vector2 p{3 * std::cos(q * 0.314f), 3 * std::sin(q * 0.314f)};
            if constexpr (Scan)
                grid.NearestByScan(p, 5, out);
            else
                grid.Nearest(p, 5, out);
            benchmark::DoNotOptimize(out.data());
        }
    }
}

}  // namespace

BENCHMARK(BM_BattleFrame<false>)
    ->Name("BM_BattleFrame")
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);
BENCHMARK(BM_BattleFrame<true>)
    ->Name("BM_BattleFrameBrute")
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);
BENCHMARK(BM_NearestIndex<false>)
    ->Name("BM_NearestIndex/grid")
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearestIndexKdTree)
    ->Name("BM_NearestIndex/kdtree")
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NearestIndex<true>)
    ->Name("BM_NearestIndex/scan")
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
