// Cost of one fixed step of the trigger world in the battle's worst crowd: 5,000 monsters (layer
// "Monster", which ignores itself) walking from the 15-unit spawn ring to the hero and put back
// on the ring when they reach it, 2,000 projectiles (layer "Bullet", which ignores itself)
// flying out from the hero and launched again beyond 12 units, and the hero's trigger. One
// benchmark iteration is one fixed step: pose sync, pair finding and every Enter/Stay/Exit
// callback. The moves between steps are not timed. Smaller and evenly spread crowds show how
// the cost grows with the crowd's size and density.
//
// Beside it the same scene goes through a brute-force all-pairs check (every pair's layers and
// distance each step, then the same comparison with the last step and the same callbacks), so
// the two medians and their ratio come out of one run (printed last).
//
// Counters: median_ms is the median step (the figure to judge); touching the touching pairs per
// step; candidates the pairs whose grid bounds met and whose shapes were tested; entered and
// exited the pairs that began and ended per step; sync/pairs/merge/reports_ms where the step's
// time went (see PhysicsStepProfile); allocs/step allocations from the general heap during the
// measured steps (engine objects and the world's records come from the object heap). For the
// brute force, callbacks_median_ms is its callbacks alone. cpu_ms is the CPU time of all the
// process's threads per step (the worker threads' waiting included, the untimed moves not), the
// figure to judge the threads' cost by. The world shares its work among the
// engine's worker threads (setting engine.workerThreads; OSTRA_ENGINE_WORKERTHREADS=0 runs it
// on one thread).

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include "support/AllocationCounter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <vector>

using namespace engine;

namespace {

constexpr int kMonsters = 5000;  // the measured case; others show how the cost grows
constexpr int kBullets = 2000;
constexpr float kStep = 0.02f;
constexpr float kSpawnRing = 15.0f;
constexpr float kHeroReach = 0.5f;  // a monster this close is taken as killed and respawned
constexpr float kMonsterSpeed = 2.0f;
constexpr float kBulletSpeed = 10.0f;
constexpr float kBulletRange = 12.0f;
constexpr float kHeroRadius = 0.5f;
constexpr float kMonsterRadius = 0.3f;
constexpr float kBulletRadius = 0.15f;
constexpr int kWarmupSteps = 10;  // the scene starts in its steady state

double g_worldMedian = 0;
double g_bruteMedian = 0;

// What the game's contact handlers do per report: look at the other side's tags.
class HeroContact : public Component {
    OSTRA_COMPONENT(HeroContact, Component)
public:
    long reports = 0;
    void OnTriggerStay2D(Collider2D* other) override { reports += other->CompareTag("monster"); }
};

class MonsterContact : public Component {
    OSTRA_COMPONENT(MonsterContact, Component)
public:
    long reports = 0;
    void OnTriggerEnter2D(Collider2D* other) override { Count(other); }
    void OnTriggerStay2D(Collider2D* other) override { Count(other); }
    void Count(Collider2D* other) {
        Transform* p = other->transform()->parent();
        reports += p && p->gameObject()->CompareTag("Player");
    }
};

class BulletContact : public Component {
    OSTRA_COMPONENT(BulletContact, Component)
public:
    long reports = 0;
    void OnTriggerStay2D(Collider2D* other) override { reports += other->CompareTag("monster"); }
};

// Converging: the battle's crowd, walking in from the spawn ring. Spread: the same counts evenly
// over the 15-unit disc, wandering, for comparison (no crowd at the hero).
enum Crowd : int64_t { kConverging = 0, kSpread = 1 };

struct Mover {
    Transform* transform;
    Vector2 position;
    Vector2 velocity;
};

// The scene, the same for both measurements. With `liveColliders` false the colliders exist
// (the brute force hands them to the callbacks) but stay disabled, so no world is made.
class Battle {
public:
    Battle(bool liveColliders, int monsters, int bullets, Crowd crowd) : rng_(20240611), crowd_(crowd) {
        layers_.LoadFromSettings();
        monsterLayer_ = layers_.NameToLayer("Monster");
        bulletLayer_ = layers_.NameToLayer("Bullet");
        playerLayer_ = layers_.NameToLayer("Player");
        if (monsterLayer_ < 0 || bulletLayer_ < 0 || playerLayer_ < 0) {
            std::fprintf(stderr, "physics layers missing: run with OSTRA_ASSETS=<repo>/assets\n");
            std::exit(1);
        }
        GameObject* player = GameObject::Create("Player");
        player->SetTag("Player");
        GameObject* body = MakeTrigger("Body", kHeroRadius, playerLayer_, liveColliders, player->transform());
        body->AddComponent<HeroContact>();

        // Steady state from the first step: monsters evenly over their walk, projectiles over
        // their flight.
        for (int i = 0; i < monsters; ++i) {
            GameObject* m = MakeTrigger("Monster", kMonsterRadius, monsterLayer_, liveColliders);
            m->SetTag("monster");
            m->AddComponent<MonsterContact>();
            monsters_.push_back({m->transform(), {}, {}});
            if (crowd_ == kConverging)
                PlaceMonster(monsters_.back(), rng_.Range(kHeroReach, kSpawnRing));
            else
                ScatterMonster(monsters_.back());
        }
        for (int i = 0; i < bullets; ++i) {
            GameObject* b = MakeTrigger("Bullet", kBulletRadius, bulletLayer_, liveColliders);
            b->AddComponent<BulletContact>();
            bullets_.push_back({b->transform(), {}, {}});
            LaunchBullet(bullets_.back(), rng_.Range(0.0f, kBulletRange));
        }
        engine_.RunFrame(kStep);  // Start everything
    }

    Engine& engine() { return engine_; }
    const PhysicsLayers& layers() const { return layers_; }

    /// Moves everything by one fixed step (not part of the measured cost).
    void Move() {
        for (Mover& m : monsters_) {
            m.position += m.velocity * kStep;
            if (crowd_ == kConverging && m.position.sqrMagnitude() < kHeroReach * kHeroReach)
                PlaceMonster(m, kSpawnRing);
            else if (crowd_ == kSpread && m.position.sqrMagnitude() > kSpawnRing * kSpawnRing)
                ScatterMonster(m);
            else
                m.transform->SetPosition({m.position.x, m.position.y, 0});
        }
        for (Mover& b : bullets_) {
            b.position += b.velocity * kStep;
            if (b.position.sqrMagnitude() > kBulletRange * kBulletRange)
                LaunchBullet(b, 0);
            else
                b.transform->SetPosition({b.position.x, b.position.y, 0});
        }
    }

private:
    GameObject* MakeTrigger(const char* name, float radius, int layer, bool live,
                            Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->SetLayer(layer);
        if (!live) go->SetActive(false);
        auto* c = go->AddComponent<CircleCollider2D>();
        c->radius = radius;
        if (!live) {
            c->SetEnabled(false);
            go->SetActive(true);
        }
        return go;
    }

    void PlaceMonster(Mover& m, float distance) {
        float angle = rng_.Range(0.0f, 2 * kPi);
        Vector2 dir{std::cos(angle), std::sin(angle)};
        m.position = dir * distance;
        m.velocity = dir * -kMonsterSpeed;
        m.transform->SetPosition({m.position.x, m.position.y, 0});
    }

    void ScatterMonster(Mover& m) {
        float angle = rng_.Range(0.0f, 2 * kPi);
        float heading = rng_.Range(0.0f, 2 * kPi);
        m.position = Vector2{std::cos(angle), std::sin(angle)} * (kSpawnRing * std::sqrt(rng_.value()));
        m.velocity = Vector2{std::cos(heading), std::sin(heading)} * kMonsterSpeed;
        m.transform->SetPosition({m.position.x, m.position.y, 0});
    }

    void LaunchBullet(Mover& b, float distance) {
        float angle = rng_.Range(0.0f, 2 * kPi);
        Vector2 dir{std::cos(angle), std::sin(angle)};
        b.position = dir * distance;
        b.velocity = dir * kBulletSpeed;
        b.transform->SetPosition({b.position.x, b.position.y, 0});
    }

    Engine engine_;
    PhysicsLayers layers_;
    RandomSource rng_;
    Crowd crowd_;
    std::vector<Mover> monsters_, bullets_;
    int monsterLayer_, bulletLayer_, playerLayer_;
};

double CpuSeconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

using Clock = std::chrono::steady_clock;

void BM_TriggerStep_World(benchmark::State& state) {
    const bool measured = state.range(0) == kMonsters && state.range(2) == kConverging;
    Battle battle(true, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                  Crowd(state.range(2)));
    PhysicsWorld& world = battle.engine().Service<PhysicsWorld>();
    for (int i = 0; i < kWarmupSteps; ++i) {
        battle.Move();
        battle.engine().RunFrame(kStep);
    }
    std::vector<double> steps;
    steps.reserve(4096);
    long touching = 0, candidates = 0, allocations = 0, entered = 0, exited = 0;
    PhysicsStepProfile sum;
    double moveCpu = 0;
    const double cpu0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state) {
        const double m0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        battle.Move();
        moveCpu += CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - m0;
        long before = ostra_bench::AllocationCount();
        auto t0 = Clock::now();
        battle.engine().RunFrame(kStep);  // exactly one fixed step
        auto t1 = Clock::now();
        allocations += ostra_bench::AllocationCount() - before;
        double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        steps.push_back(seconds * 1e3);
        touching += world.touchingPairCount();
        candidates += world.candidatePairCount();
        const PhysicsStepProfile& p = world.lastStepProfile();
        entered += p.entered;
        exited += p.exited;
        sum.sync += p.sync;
        sum.pairs += p.pairs;
        sum.merge += p.merge;
        sum.reports += p.reports;
    }
    const double cpu = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0 - moveCpu;
    double n = static_cast<double>(state.iterations());
    if (measured) g_worldMedian = Median(steps);
    state.counters["cpu_ms"] = cpu * 1e3 / n;
    state.counters["median_ms"] = Median(steps);
    state.counters["touching"] = static_cast<double>(touching) / n;
    state.counters["candidates"] = static_cast<double>(candidates) / n;
    state.counters["allocs/step"] = static_cast<double>(allocations) / n;
    state.counters["colliders"] = world.colliderCount();
    state.counters["sync_ms"] = sum.sync / n;
    state.counters["pairs_ms"] = sum.pairs / n;
    state.counters["merge_ms"] = sum.merge / n;
    state.counters["reports_ms"] = sum.reports / n;
    state.counters["entered"] = static_cast<double>(entered) / n;
    state.counters["exited"] = static_cast<double>(exited) / n;
}
BENCHMARK(BM_TriggerStep_World)
    ->Args({kMonsters, kBullets, kConverging})
    ->Args({kMonsters / 5, kBullets / 5, kConverging})
    ->Args({kMonsters, kBullets, kSpread})
    ->ArgNames({"monsters", "bullets", "spread"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// Every pair's layers and distance, each step; then the same report rules as the world.
class BruteForce {
public:
    explicit BruteForce(Battle& battle) {
        for (Collider2D* c : FindObjectsOfType<Collider2D>(true))
            colliders_.push_back(static_cast<CircleCollider2D*>(c));
        size_t n = colliders_.size();
        x_.resize(n);
        y_.resize(n);
        r_.resize(n);
        bit_.resize(n);
        ignores_.resize(n);
        for (int l = 0; l < PhysicsLayers::kCount; ++l) ignoreOf_[l] = battle.layers().IgnoredBy(l);
    }

    /// One step: poses, all pairs, comparison, callbacks.
    size_t Step() {
        size_t n = colliders_.size();
        for (size_t i = 0; i < n; ++i) {
            const CircleCollider2D* c = colliders_[i];
            const Transform* t = c->transform();
            Vector3 p = t->TransformPoint(Vector3(c->offset.x, c->offset.y, 0));
            Vector3 s = t->lossyScale();
            x_[i] = p.x;
            y_[i] = p.y;
            r_[i] = c->radius * std::max(std::fabs(s.x), std::fabs(s.y));
            int layer = c->gameObject()->layer();
            bit_[i] = 1u << layer;
            ignores_[i] = ignoreOf_[layer];
        }
        current_.clear();
        for (size_t i = 0; i < n; ++i) {
            const float xi = x_[i], yi = y_[i], ri = r_[i];
            const uint32_t ign = ignores_[i];
            for (size_t j = i + 1; j < n; ++j) {
                if (ign & bit_[j]) continue;
                float dx = x_[j] - xi, dy = y_[j] - yi, rr = ri + r_[j];
                if (dx * dx + dy * dy < rr * rr) current_.push_back((uint64_t{i} << 32) | j);
            }
        }
        // Both lists are in key order, so one merge finds the new and the lost pairs.
        entered_.clear();
        exited_.clear();
        size_t a = 0, b = 0;
        while (a < previous_.size() || b < current_.size()) {
            if (b == current_.size() || (a < previous_.size() && previous_[a] < current_[b]))
                exited_.push_back(previous_[a++]);
            else if (a == previous_.size() || current_[b] < previous_[a])
                entered_.push_back(current_[b++]);
            else
                ++a, ++b;
        }
        auto c0 = std::chrono::steady_clock::now();
        for (uint64_t k : entered_) Send(k, 0);
        for (uint64_t k : current_) Send(k, 1);
        for (uint64_t k : exited_) Send(k, 2);
        callbackMs_ =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - c0).count();
        previous_.swap(current_);
        return previous_.size();
    }

private:
    void Send(uint64_t key, int kind) {
        Collider2D* a = colliders_[key >> 32];
        Collider2D* b = colliders_[key & 0xffffffffu];
        SendTo(a, b, kind);
        SendTo(b, a, kind);
    }
    static void SendTo(Collider2D* self, Collider2D* other, int kind) {
        GameObject* go = self->gameObject();
        for (size_t i = 0; i < go->components().size(); ++i) {
            Component* c = go->components()[i].get();
            if (!c->enabled()) continue;  // the colliders themselves are off here; their objects are not
            if (kind == 0)
                c->OnTriggerEnter2D(other);
            else if (kind == 1)
                c->OnTriggerStay2D(other);
            else
                c->OnTriggerExit2D(other);
        }
    }

    std::vector<CircleCollider2D*> colliders_;
    std::vector<float> x_, y_, r_;
    std::vector<uint32_t> bit_, ignores_;
    uint32_t ignoreOf_[32] = {};
    std::vector<uint64_t> current_, previous_, entered_, exited_;
    double callbackMs_ = 0;

public:
    /// The last step's callbacks alone: what any pair finding leaves to pay.
    double callbackMs() const { return callbackMs_; }
};

void BM_TriggerStep_BruteForce(benchmark::State& state) {
    const bool measured = state.range(0) == kMonsters && state.range(2) == kConverging;
    Battle battle(false, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                  Crowd(state.range(2)));
    BruteForce brute(battle);
    for (int i = 0; i < 5; ++i) {
        battle.Move();
        brute.Step();
    }
    std::vector<double> steps, callbacks;
    long touching = 0;
    for (auto _ : state) {
        battle.Move();
        auto t0 = Clock::now();
        touching += static_cast<long>(brute.Step());
        auto t1 = Clock::now();
        callbacks.push_back(brute.callbackMs());
        double seconds = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(seconds);
        steps.push_back(seconds * 1e3);
    }
    double median = Median(steps);
    if (measured) g_bruteMedian = median;
    state.counters["median_ms"] = median;
    state.counters["callbacks_median_ms"] = Median(callbacks);
    state.counters["touching"] = static_cast<double>(touching) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TriggerStep_BruteForce)
    ->Args({kMonsters, kBullets, kConverging})
    ->Args({kMonsters, kBullets, kSpread})
    ->ArgNames({"monsters", "bullets", "spread"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_worldMedian > 0 && g_bruteMedian > 0)
        std::printf("median step: world %.3f ms, brute force %.3f ms, brute force / world = %.1fx\n",
                    g_worldMedian, g_bruteMedian, g_bruteMedian / g_worldMedian);
    return 0;
}
