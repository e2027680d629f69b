// Trigger callbacks that change the world under the reports: objects destroyed at once (their
// references read null on the spot; their memory goes at the end of the frame), deactivated or
// disabled while other reports of the same step are still owed, and callbacks that throw.

#include "PhysicsTestSupport.h"

#include "engine/core/Objects.h"
#include "engine/physics/Physics2D.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using physics_test::MakeCircle;
using physics_test::TriggerRecorder;

namespace {

// Destroys at once every object it hears about during Stay (a hero's aura that kills on touch).
class StayDestroyer : public Component {
    OSTRA_COMPONENT(StayDestroyer, Component)
public:
    bool armed = false;
    int destroyed = 0;
    int limit = 1 << 30;
    void OnTriggerStay2D(Collider2D* other) override {
        if (!armed || destroyed == limit) return;
        ++destroyed;
        DestroyImmediate(other->gameObject());
    }
};

class CallbackLifetime : public physics_test::PhysicsFixture {};

// The victim touches many listeners whose reports come after the killing call, so the reports'
// look-ahead meets the freed victim among the pairs still to come. The killers are armed after a
// first step, once every side's listeners are known. In the crowd (big enough for the step to be
// shared among worker threads) every third monster kills its neighbours.
TEST_F(CallbackLifetime, StayHandlerDestroyingTheOtherAtOnceLeavesNoReadOfIt) {
    GameObject* hero = MakeCircle("Hero", {0, 0}, 0.5f);
    auto* aura = hero->AddComponent<StayDestroyer>();
    aura->limit = 1;
    MakeCircle("Victim", {0.9f, 0}, 0.5f);  // the hero's first partner: the next slot
    std::vector<TriggerRecorder*> around;
    for (int i = 0; i < 24; ++i) {
        const float angle = 0.25f * static_cast<float>(i);
        GameObject* m = MakeCircle("L" + std::to_string(i),
                                   {0.9f + 0.6f * std::cos(angle), 0.6f * std::sin(angle)}, 0.2f);
        around.push_back(m->AddComponent<TriggerRecorder>());
    }
    Steps(1);
    aura->armed = true;
    Steps(2);
    EXPECT_EQ(aura->destroyed, 1);
    for (const TriggerRecorder* r : around) {
        EXPECT_EQ(r->Count('E', "Victim"), 1);
        EXPECT_EQ(r->Count('S', "Victim"), 1) << "none after it was destroyed";
        EXPECT_EQ(r->Count('X', "Victim"), 1);
    }

    GameObject* root = GameObject::Create("Crowd");
    std::vector<StayDestroyer*> killers;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            GameObject* m = MakeCircle("C" + std::to_string(x) + "_" + std::to_string(y),
                                       {20.0f + 0.5f * static_cast<float>(x), 0.5f * static_cast<float>(y)},
                                       0.3f, 0, root->transform());
            if ((x + y) % 3 == 0)
                killers.push_back(m->AddComponent<StayDestroyer>());
            else
                m->AddComponent<TriggerRecorder>();
        }
    }
    Steps(1);
    for (StayDestroyer* k : killers) k->armed = true;
    Steps(2);
    // Every other monster has a killer beside it, but for the far corner.
    EXPECT_EQ(world().colliderCount(), 1 + 24 + static_cast<int>(killers.size()) + 1);
}

enum class Leave { DestroyImmediate, Destroy, Deactivate, DisableCollider };

struct LeaveCase {
    const char* name;
    Leave how;
    bool inExit;  // done from an Exit handler of another pair rather than from Stay
};

// Makes `target` leave the world in the chosen way when armed, from Stay or from Exit.
class Remover : public Component {
    OSTRA_COMPONENT(Remover, Component)
public:
    GameObject* target = nullptr;
    bool armed = false;
    bool inExit = false;
    Leave how = Leave::DestroyImmediate;
    void OnTriggerStay2D(Collider2D*) override {
        if (!inExit) Act();
    }
    void OnTriggerExit2D(Collider2D*) override {
        if (inExit) Act();
    }
    void Act() {
        if (!armed || !target) return;
        armed = false;
        switch (how) {
            case Leave::DestroyImmediate: DestroyImmediate(target); break;
            case Leave::Destroy: Destroy(target); break;
            case Leave::Deactivate: target->SetActive(false); break;
            case Leave::DisableCollider: target->GetComponent<Collider2D>()->SetEnabled(false); break;
        }
    }
};

class PairEndingAsOneSideLeaves : public physics_test::PhysicsFixture,
                                  public ::testing::WithParamInterface<LeaveCase> {};

// A and B part in this step while K's handler, in the same step, takes A away: B must still hear
// that A left, once, and nothing about it afterwards.
TEST_P(PairEndingAsOneSideLeaves, TheOtherSideStillHearsExitOnce) {
    const LeaveCase& c = GetParam();
    GameObject* k = MakeCircle("K", {0, -0.6f}, 0.4f);
    GameObject* a = MakeCircle("A", {0, 0}, 0.4f);
    GameObject* b = MakeCircle("B", {0.6f, 0}, 0.4f);
    auto* remover = k->AddComponent<Remover>();
    remover->target = a;
    remover->how = c.how;
    remover->inExit = c.inExit;
    auto* ra = a->AddComponent<TriggerRecorder>();
    auto* rb = b->AddComponent<TriggerRecorder>();
    Steps(1);
    ASSERT_EQ(rb->Kinds(), "ES");

    b->transform()->SetPosition({5, 0, 0});
    if (c.inExit) k->transform()->SetPosition({-5, 0, 0});
    remover->armed = true;
    Steps(1);
    EXPECT_EQ(rb->Kinds(), "ESX");
    EXPECT_EQ(rb->reports.back().other, "A");
    const bool aSurvives = c.how == Leave::Deactivate || c.how == Leave::DisableCollider;
    if (aSurvives) {
        EXPECT_EQ(ra->Count('X', "B"), 1);
    }
    Steps(2);
    EXPECT_EQ(rb->Kinds(), "ESX");
    EXPECT_EQ(world().touchingPairCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PairEndingAsOneSideLeaves,
    ::testing::Values(LeaveCase{"DestroyImmediateFromStay", Leave::DestroyImmediate, false},
                      LeaveCase{"DestroyFromStay", Leave::Destroy, false},
                      LeaveCase{"DeactivateFromStay", Leave::Deactivate, false},
                      LeaveCase{"DisableFromStay", Leave::DisableCollider, false},
                      LeaveCase{"DestroyImmediateFromExit", Leave::DestroyImmediate, true},
                      LeaveCase{"DeactivateFromExit", Leave::Deactivate, true}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

// Throws from Stay once armed.
class Thrower : public Component {
    OSTRA_COMPONENT(Thrower, Component)
public:
    bool armed = false;
    void OnTriggerStay2D(Collider2D*) override {
        if (!armed) return;
        armed = false;
        throw std::runtime_error("handler failed");
    }
};

// The step lets a callback's exception through to its caller; the world must be whole
// after it: it steps again, the pairs the aborted reports did not reach are announced once, and
// the Exits still owed are sent.
TEST_F(CallbackLifetime, ACallbackThatThrowsLeavesTheWorldAbleToStepAgain) {
    GameObject* t = MakeCircle("T", {0, 0}, 0.4f);  // its pair comes first (slot order)
    MakeCircle("X", {0.5f, 0}, 0.4f);
    GameObject* y = MakeCircle("Y", {10, 0}, 0.4f);
    GameObject* z = MakeCircle("Z", {20, 0}, 0.4f);
    GameObject* w = MakeCircle("W", {30, 0}, 0.4f);
    GameObject* v = MakeCircle("V", {30.5f, 0}, 0.4f);
    auto* thrower = t->AddComponent<Thrower>();
    auto* ry = y->AddComponent<TriggerRecorder>();
    auto* rv = v->AddComponent<TriggerRecorder>();
    Steps(1);
    ASSERT_EQ(rv->Kinds(), "ES");

    z->transform()->SetPosition({10.5f, 0, 0});  // Y and Z meet in the step that throws
    w->transform()->SetPosition({40, 0, 0});     // W and V part in it
    thrower->armed = true;
    EXPECT_THROW(world().Step(engine.time().fixedDeltaTime), std::runtime_error);
    EXPECT_EQ(Physics2D::ContactMemo(), nullptr) << "no report is being made once the step is left";

    Steps(1);
    EXPECT_EQ(ry->Kinds(), "ES") << "a pair the aborted reports never reached begins at the next step";
    EXPECT_EQ(rv->Count('X', "W"), 1) << "an Exit owed by the aborted step is still sent";
    Steps(2);
    EXPECT_EQ(ry->Kinds(), "ESSS");
    EXPECT_EQ(rv->Count('X'), 1);
    EXPECT_EQ(rv->Count('S'), 1);
    EXPECT_EQ(world().touchingPairCount(), 2);
}

}  // namespace
