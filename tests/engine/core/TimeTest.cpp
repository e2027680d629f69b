/*
 * Checks how the length of a frame turns into scaled time, unscaled time and FixedUpdate calls.
 * The fixture tests hand chosen frame lengths to the engine while a small component counts the
 * resulting steps. The last test runs on the system clock, where only loose bounds can hold.
 */
#include "support/EngineFixture.h"

#include "engine/core/Time.h"

using namespace engine;
using ostra_test::EngineFixture;

namespace {
class FixedCounter : public Component {
    OSTRA_COMPONENT(FixedCounter, Component)
public:
    int steps = 0;
    float seenDelta = 0;
    void FixedUpdate() override {
        ++steps;
        seenDelta = Time::deltaTime();
    }
};
class TimeTest : public EngineFixture {};
}  // namespace

TEST_F(TimeTest, LongFramesAreCappedForScaledTimeOnly) {
    auto* c = GameObject::Create("c")->AddComponent<FixedCounter>();
    Frame(0.0f);  // start it
    Frame(1.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f);
    // 0.3333 / 0.02 is 16.67, so 16 steps run and the remainder is too short for another.
    EXPECT_EQ(c->steps, 16) << "a third of a second holds 16 whole steps";
    EXPECT_FLOAT_EQ(c->seenDelta, 0.02f) << "FixedUpdate sees the fixed step";
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 1.0f);

    Time::SetMaximumDeltaTime(0.1f);
    Time::SetTimeScale(0.5f);
    Frame(1.0f);
    // The cap comes before the scale: 1 s is cut to 0.1, then halved to 0.05. Scaling first would
    // give 0.1.
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::time(), 1.0f / 3.0f + 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 2.0f);
    EXPECT_EQ(Time::frameCount(), 3);
}

TEST_F(TimeTest, FixedStepsFollowScaledTimeWithoutDrift) {
    auto* c = GameObject::Create("c")->AddComponent<FixedCounter>();
    Frame(0.0f);
    // 10 s of 144 Hz frames: the float frame times must not lose or gain a step.
    engine.RunFor(10.0f, 1.0f / 144.0f);
    // 10 s / 0.02 s is 500 steps.
    EXPECT_EQ(c->steps, 500);
    Time::SetTimeScale(2);
    engine.RunFor(1.0f, 1.0f / 60.0f);
    // One real second at scale 2 is two scaled seconds, which adds 100 steps.
    EXPECT_EQ(c->steps, 600);
}

TEST(Clock, SystemEngineMeasuresFramesFromItsClock) {
    EngineOptions o;
    o.clock = std::make_unique<SystemClock>();
    Engine e(std::move(o));
    EXPECT_EQ(e.manualClock(), nullptr);
    e.RunFrame();
    EXPECT_GE(Time::unscaledDeltaTime(), 0.0f);
    EXPECT_LT(Time::unscaledDeltaTime(), 5.0f);
}
