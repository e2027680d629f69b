#include "PhysicsTestSupport.h"

#include "engine/physics/PhysicsWorld.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace engine;
using physics_test::MakeCircle;

namespace {

// Notes which colliders reported Stay and Exit since it was last cleared, by the index in
// their names ("C12").
class StayLog : public Component {
    OSTRA_COMPONENT(StayLog, Component)
public:
    std::set<int> stays;
    std::vector<int> exits;
    void OnTriggerStay2D(Collider2D* other) override { stays.insert(IndexOf(other)); }
    void OnTriggerExit2D(Collider2D* other) override { exits.push_back(IndexOf(other)); }
    static int IndexOf(Collider2D* c) { return std::stoi(c->gameObject()->name().substr(1)); }
};

struct Body {
    GameObject* go;
    CircleCollider2D* collider;
    StayLog* log;
    float radius;
    int layer;
};

class Crowd : public physics_test::PhysicsFixture {
protected:
    std::vector<Body> bodies;
    std::mt19937 rng{7};

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

    void Add(float radius, int layer) {
        std::string name = "C" + std::to_string(bodies.size());
        GameObject* go = MakeCircle(name, {Uniform(-6, 6), Uniform(-6, 6)}, radius, layer);
        auto* log = go->AddComponent<StayLog>();
        auto* c = go->GetComponent<CircleCollider2D>();
        bodies.push_back({go, c, log, radius, layer});
    }

    Vector2 At(const Body& b) const {
        Vector3 p = b.go->transform()->position();
        return {p.x, p.y};
    }

    // Every pair the world should report touching now, by the same rule as its circle test.
    std::set<int> Expected(size_t i) {
        std::set<int> out;
        const Body& a = bodies[i];
        if (!a.collider->inWorld()) return out;
        for (size_t j = 0; j < bodies.size(); ++j) {
            const Body& b = bodies[j];
            if (j == i || !b.collider->inWorld() || world().GetIgnoreLayerCollision(a.layer, b.layer))
                continue;
            Vector2 d = At(b) - At(a);
            if (std::sqrt(d.x * d.x + d.y * d.y) - (a.radius + b.radius) < 10.0f * FLT_EPSILON)
                out.insert(static_cast<int>(j));
        }
        return out;
    }
};

}  // namespace

// A crowd of mixed sizes on layers that ignore themselves, others and nothing, walking and
// jumping about, with one collider far larger than the rest: at every step each collider hears
// Stay from exactly the colliders it overlaps, as an all-pairs check finds them; with the grids
// and with the baseline's scan of every pair alike.
TEST_F(Crowd, EveryStepReportsExactlyThePairsAnAllPairsCheckFinds) {
    const int layers[] = {0, 8, 9, 9, 9, 10, 10};
    for (int i = 0; i < 150; ++i) Add(Uniform(0.1f, 0.6f), layers[i % 7]);
    Add(4.0f, 8);  // an area the size of many cells
    for (int step = 0; step < 80; ++step) {
        SCOPED_TRACE(step < 40 ? "grids" : "scan of every pair");
        world().SetScanAllPairs(step >= 40);
        for (Body& b : bodies) {
            b.log->stays.clear();
            b.log->exits.clear();
            Vector2 p = At(b);
            if (Uniform(0, 1) < 0.05f)
                p = {Uniform(-6, 6), Uniform(-6, 6)};  // a respawn
            else
                p += Vector2{Uniform(-0.2f, 0.2f), Uniform(-0.2f, 0.2f)};
            b.go->transform()->SetPosition({p.x, p.y, 0});
        }
        Steps(1);
        size_t pairs = 0;
        for (size_t i = 0; i < bodies.size(); ++i) {
            std::set<int> expected = Expected(i);
            pairs += expected.size();
            ASSERT_EQ(bodies[i].log->stays, expected) << "collider " << i << " at step " << step;
        }
        EXPECT_EQ(world().touchingPairCount(), static_cast<int>(pairs / 2));
    }
}

// A collider that leaves between steps, after its partners were moved and synced away, still
// sends Exit to each of them at once, and none after.
TEST_F(Crowd, LeavingAfterASyncStillEndsEveryPair) {
    Add(0.5f, 0);
    for (int i = 0; i < 6; ++i) Add(0.5f, 0);
    for (size_t i = 0; i < bodies.size(); ++i)
        bodies[i].go->transform()->SetPosition({0.1f * static_cast<float>(i), 0, 0});
    Steps(1);
    ASSERT_EQ(world().touchingPairCount(), 21);
    for (size_t i = 1; i < bodies.size(); ++i)
        bodies[i].go->transform()->SetPosition({100.0f + 10.0f * static_cast<float>(i), 0, 0});
    world().SyncTransforms();
    bodies[0].collider->SetEnabled(false);
    EXPECT_EQ(bodies[0].log->exits.size(), 6u);
    for (size_t i = 1; i < bodies.size(); ++i) EXPECT_EQ(bodies[i].log->exits, std::vector<int>{0});
    EXPECT_EQ(world().touchingPairCount(), 15);
    Steps(1);
    EXPECT_EQ(world().touchingPairCount(), 0);
    for (size_t i = 1; i < bodies.size(); ++i)
        EXPECT_EQ(bodies[i].log->exits.size(), 6u) << "the others part at the step";
}
