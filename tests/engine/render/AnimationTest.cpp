// Sprite animators and particle systems advance on scaled time, with or without a backend.

#include "support/EngineFixture.h"

#include "engine/core/Time.h"
#include "engine/render/Atlas.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

using namespace engine;
using ostra_test::EngineFixture;

namespace {

std::unique_ptr<Atlas> FourFrames() {
    return Atlas::Parse(R"({"image": "x.png", "frames": [
        {"name": "walk_0", "x": 0, "y": 0, "w": 4, "h": 4}, {"name": "walk_1", "x": 4, "y": 0, "w": 4,
        "h": 4},
        {"name": "walk_2", "x": 8, "y": 0, "w": 4, "h": 4}, {"name": "walk_3", "x": 12, "y": 0, "w": 4,
        "h": 4},
        {"name": "idle", "x": 0, "y": 0, "w": 16, "h": 4}]})",
                        std::make_unique<Texture>(16, 4, std::vector<uint32_t>(64, 0xffffffff)),
                        "test.atlas.json");
}

class AnimationTest : public EngineFixture {
protected:
    std::unique_ptr<Atlas> atlas = FourFrames();
    SpriteAnimator* MakeAnimator(bool loop) {
        auto* go = GameObject::Create("Walker");
        renderer = go->AddComponent<SpriteRenderer>();
        auto* a = go->AddComponent<SpriteAnimator>();
        a->atlas = atlas.get();
        a->prefix = "walk_";
        a->fps = 10;
        a->loop = loop;
        a->Play();
        return a;
    }
    std::string Shown() const { return renderer->sprite ? renderer->sprite->name() : "(none)"; }
    SpriteRenderer* renderer = nullptr;
};

TEST_F(AnimationTest, LoopingAnimatorStepsThroughPrefixFramesAtItsRate) {
    SpriteAnimator* a = MakeAnimator(true);
    EXPECT_EQ(a->frameCount(), 4);
    EXPECT_FLOAT_EQ(a->length(), 0.4f);
    EXPECT_EQ(Shown(), "walk_0");
    const char* expected[] = {"walk_0", "walk_1", "walk_2", "walk_3", "walk_0", "walk_1"};
    for (const char* e : expected) {
        Frame(0.05f);  // half a frame: the shown frame is the one the clock is inside
        EXPECT_EQ(Shown(), e);
        Frame(0.05f);
    }
}

TEST_F(AnimationTest, TheSpriteIsWrittenWhenTheFrameChangesAndByPlayAndRefresh) {
    SpriteAnimator* a = MakeAnimator(true);
    Sprite* idle = atlas->GetSprite("idle");
    ASSERT_TRUE(idle);
    struct Step {
        const char* what;
        float dt;
        bool setIdleFirst;  // another component sets the renderer's sprite before the step
        const char* shown;
    };
    const Step steps[] = {
        {"inside walk_0: not written again", 0.05f, true, "idle"},
        {"into walk_1: written", 0.05f, false, "walk_1"},
        {"held at speed 0: not written", 0.3f, true, "idle"},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.what);
        if (st.what[0] == 'h') a->speed = 0;
        if (st.setIdleFirst) renderer->sprite = idle;
        Frame(st.dt);
        EXPECT_EQ(Shown(), st.shown);
    }
    a->Refresh();
    EXPECT_EQ(Shown(), "walk_1") << "Refresh shows the current frame";
    renderer->sprite = idle;
    a->Play();
    EXPECT_EQ(Shown(), "walk_0") << "Play shows the first frame";
    // The frames re-read from a new prefix are shown from the next step, whatever was shown.
    a->speed = 1;
    a->prefix = "idle";
    Frame(0.01f);
    EXPECT_EQ(Shown(), "idle");
}

TEST_F(AnimationTest, AnimatorsAdvanceOncePerStepInTheOrderTheyJoinedWhateverLeftOrCameBack) {
    // Three animators on one renderer, each a frame apart and changing frame at every step: the
    // one that joined last writes last, so the renderer tells their order. Leaving (disabled,
    // destroyed) and coming back (enabled again, twice) keep the others' order and never
    // advance one twice in a step.
    auto* go = GameObject::Create("Stack");
    renderer = go->AddComponent<SpriteRenderer>();
    auto make = [&](int first) {
        auto* a = go->AddComponent<SpriteAnimator>();
        a->atlas = atlas.get();
        for (int k = 0; k < 4; ++k) a->frames.push_back("walk_" + std::to_string((first + k) % 4));
        a->fps = 4;  // a frame per step of 0.25 s, both exact in binary
        a->Play();
        return a;
    };
    SpriteAnimator* x = make(0);
    SpriteAnimator* y = make(1);
    SpriteAnimator* z = make(2);
    // The frame the renderer shows after a step, written by `last`, which has advanced `steps`.
    auto expect = [&](const SpriteAnimator* last, int first, int steps, const char* what) {
        SCOPED_TRACE(what);
        Frame(0.25f);
        EXPECT_EQ(last->frameIndex(), steps % 4) << "advanced once per step";
        EXPECT_EQ(Shown(), "walk_" + std::to_string((first + steps) % 4));
    };
    expect(z, 2, 1, "all three: the last to join writes last");
    x->SetEnabled(false);
    expect(z, 2, 2, "the first left");
    x->SetEnabled(true);
    x->SetEnabled(true);
    expect(x, 0, 1, "the first came back, now last (Play restarted it)");
    z->SetEnabled(false);
    expect(x, 0, 2, "the middle one left");
    DestroyImmediate(x);
    expect(y, 1, 5, "the last one destroyed: the first one left writes");
}

TEST_F(AnimationTest, OneShotHoldsTheLastFrameAndPausedTimeHoldsEverything) {
    SpriteAnimator* a = MakeAnimator(false);
    Time::SetTimeScale(0);
    Frames(30, 0.1f);
    EXPECT_EQ(Shown(), "walk_0") << "time scale 0 stops animation";
    Time::SetTimeScale(1);
    Frames(10, 0.1f);
    EXPECT_EQ(Shown(), "walk_3");
    EXPECT_FALSE(a->isPlaying());
}

TEST_F(AnimationTest, NamedFramesWinOverThePrefixAndUnknownNamesAreSkippedWithAWarning) {
    SpriteAnimator* a = MakeAnimator(true);
    LogCapture log;
    a->frames = {"walk_3", "missing", "idle"};
    a->Refresh();
    EXPECT_EQ(a->frameCount(), 2);
    EXPECT_EQ(log.Count(LogLevel::Warning, "missing"), 1);
    a->Play();
    EXPECT_EQ(Shown(), "walk_3");
    Frame(0.12f);
    EXPECT_EQ(Shown(), "idle");
    // Tinting the renderer tints whichever frame shows; the animator never touches the colour.
    renderer->color = Color(1, 0, 0, 0.5f);
    Frame(0.1f);
    EXPECT_EQ(renderer->color, Color(1, 0, 0, 0.5f));
}

class ParticleTest : public EngineFixture {
protected:
    ParticleSystem* Make() {
        auto* ps = GameObject::Create("Fx")->AddComponent<ParticleSystem>();
        ps->Stop(true);
        ps->rateOverTime = 50;
        ps->startLifetime = 0.5f;
        ps->maxParticles = 100;
        return ps;
    }
};

TEST_F(ParticleTest, RateAndLifetimeSetTheLivingCount) {
    ParticleSystem* ps = Make();
    ps->Play();
    Frames(15, 0.02f);  // 0.3 s at 50 per second
    EXPECT_EQ(ps->particleCount(), 15);
    Frames(50, 0.02f);  // steady state: rate x lifetime
    EXPECT_NEAR(ps->particleCount(), 25, 1);
    ps->Stop();
    Frames(26, 0.02f);
    EXPECT_EQ(ps->particleCount(), 0) << "stopped emitters let their particles die out";
}

TEST_F(ParticleTest, CapBurstsPauseAndNonLoopingDuration) {
    ParticleSystem* ps = Make();
    ps->Emit(500);
    EXPECT_EQ(ps->particleCount(), 100) << "never beyond maxParticles";
    ps->Clear();

    ps->burstCount = 12;
    ps->rateOverTime = 0;
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 12);
    Time::SetTimeScale(0);
    Frames(100, 0.02f);
    EXPECT_EQ(ps->particleCount(), 12) << "particles age on scaled time";
    Time::SetTimeScale(1);

    ps->Stop(true);
    ps->burstCount = 0;
    ps->rateOverTime = 100;
    ps->looping = false;
    ps->duration = 0.1f;
    ps->startLifetime = 10;
    ps->Play();
    Frames(20, 0.02f);
    EXPECT_EQ(ps->particleCount(), 10) << "emits for its duration only";
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, EmissionFollowsTheObjectsFacingIncludingMirrors) {
    ParticleSystem* ps = Make();
    ps->spreadAngle = 0;
    ps->startSpeed = 10;
    ps->startLifetime = 5;
    ps->rateOverTime = 0;
    ps->transform()->SetPosition({1, 2, 0});
    ps->transform()->SetEulerAngles({0, 0, 90});
    ps->Emit(1);
    ps->transform()->SetEulerAngles({0, 180, 0});  // mirrored: forward is -x
    ps->Emit(1);
    Frame(0.1f);
    ASSERT_EQ(ps->particleCount(), 2);
    EXPECT_NEAR(ps->particlePosition(0).x, 1, 1e-4f);
    EXPECT_NEAR(ps->particlePosition(0).y, 3, 1e-4f) << "a quarter turn sends it up";
    EXPECT_NEAR(ps->particlePosition(1).x, 0, 1e-4f) << "the mirror sends it left";
    EXPECT_NEAR(ps->particlePosition(1).y, 2, 1e-4f);
}

TEST_F(ParticleTest, PooledEffectRestartsWhenReactivated) {
    ParticleSystem* ps = Make();
    ps->playOnAwake = true;
    ps->burstCount = 5;
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 5);
}

}  // namespace
