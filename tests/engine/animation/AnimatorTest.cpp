/*
 * Drives a small state machine, parsed from JSON text, through frames of a fixed length and checks
 * which state plays, how far it has got and what it writes to the object. The fixture builds one
 * controller and one object whose animator points at it; a test then sets parameters or calls
 * Play, steps frames and reads the state info back. Components added after the animator are found
 * when it is disabled and enabled again, so tests that add a renderer do that first. The last test
 * runs without the fixture, loading controllers from a temporary assets folder and feeding the
 * parser broken ones.
 */
#include "support/EngineFixture.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Time.h"
#include "engine/render/Atlas.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/Resources.h"
#include "engine/ui/CanvasGroup.h"

#include <memory>
#include <string>

using namespace engine;
using ostra_test::EngineFixture;
using ostra_test::ScopedAssetsRoot;
using ostra_test::TempDir;

namespace {

// Seconds per frame. A quarter is exact in a float, and one step moves Idle (length 1) by 0.25 of
// its length and Walk (length 0.5) by 0.5.
constexpr float kStep = 0.25f;

// The order of the states matters: tests look up Walk as state 1 and the clips of Open and Close
// as 2 and 3.
const char* kHero = R"({
    "parameters": {"move": false},
    "defaultState": "Idle",
    "states": [
        {"name": "Idle", "loop": true, "length": 1},
        {"name": "Walk", "loop": true, "length": 0.5},
        {"name": "Open", "length": 1, "scale": [[0, 0], [0.5, 2], [1, 1]], "alpha": [[0, 0], [1, 1]]},
        {"name": "Close", "clip": "CloseClip", "length": 0.5}
    ],
    "transitions": [
        {"from": "Idle", "to": "Walk", "when": {"move": true}},
        {"from": "Walk", "to": "Idle", "when": {"move": false}},
        {"from": "Open", "to": "Idle", "exitTime": 1}
    ]
})";

class Animators : public EngineFixture {
protected:
    // The animator gets a bare pointer, so the fixture keeps the controller itself for as long as
    // the test runs.
    void SetUp() override {
        controller = AnimatorController::Parse(kHero, "hero.controller.json");
        ASSERT_TRUE(controller);
        go = GameObject::Create("hero");
        animator = go->AddComponent<Animator>();
        animator->runtimeAnimatorController = controller.get();
    }
    void Step(int n = 1) { Frames(n, kStep); }
    AnimatorStateInfo Info() const { return animator->GetCurrentAnimatorStateInfo(0); }

    std::unique_ptr<AnimatorController> controller;
    GameObject* go = nullptr;
    Animator* animator = nullptr;
};

}  // namespace

TEST_F(Animators, BoolParameterDrivesTransitions) {
    EXPECT_TRUE(Info().IsName("Idle"));
    Step(2);
    EXPECT_TRUE(Info().IsName("Idle"));
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.5f);
    animator->SetBool("move", true);
    EXPECT_TRUE(animator->GetBool("move"));
    EXPECT_TRUE(Info().IsName("Idle")) << "transitions are taken when the animator steps";
    // The step that takes the transition adds none of its time to Walk, which therefore stands at
    // 0 and reaches 3 * 0.25 / 0.5 = 1.5 three steps later.
    Step();
    EXPECT_TRUE(Info().IsName("Walk"));
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0) << "a new state starts at its beginning";
    Step(3);
    EXPECT_TRUE(Info().IsName("Walk"));
    EXPECT_FLOAT_EQ(Info().normalizedTime, 1.5f) << "a looping state counts its passes";
    animator->SetBool("move", false);
    Step();
    EXPECT_TRUE(Info().IsName("Idle"));

    LogCapture log;
    animator->SetBool("jump", true);
    animator->SetBool("jump", false);
    EXPECT_EQ(log.Count(LogLevel::Warning, "jump"), 1) << "an unknown parameter is reported once";
    EXPECT_FALSE(animator->GetBool("jump"));
}

// Without a time, Play leaves a state that is already playing where it is; with one, it jumps
// there. Open is entered at 0.5, where its scale curve has the key 2, and two steps of 0.25 bring
// it to 1, its exit time.
TEST_F(Animators, PlayWithNormalizedTimeAndExitTime) {
    animator->Play("Open", 0, 0.5f);
    EXPECT_TRUE(Info().IsName("Open")) << "Play answers the new state at once";
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2) << "and writes its pose";
    Step();
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.75f);
    Step();
    EXPECT_TRUE(Info().IsName("Idle")) << "left at its exit time";

    animator->SetBool("move", true);  // keeps Walk from going back to Idle
    animator->Play("Walk");
    // One step of 0.25 over Walk's length of 0.5 gives the 0.5 that the repeated Play must keep.
    Step();
    animator->Play("Walk");  // already playing: goes on
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.5f);
    animator->Play("Walk", 0, 0);  // with a time: from there, even when playing
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0);

    LogCapture log;
    animator->Play("Nope");
    // An unknown state name leaves the current state playing.
    EXPECT_TRUE(Info().IsName("Walk"));
    EXPECT_EQ(log.Count(LogLevel::Warning, "Nope"), 1);
}

TEST_F(Animators, StateLengthClipsAndSpeed) {
    animator->Play("Close", 0, 0);
    EXPECT_FLOAT_EQ(Info().length, 0.5f);
    // One clip per state, in the order of the states; Close's clip takes the name given under
    // "clip".
    ASSERT_EQ(controller->animationClips.size(), 4u);
    EXPECT_EQ(controller->animationClips[3].name, "CloseClip");
    EXPECT_FLOAT_EQ(controller->animationClips[3].length, 0.5f);
    EXPECT_FLOAT_EQ(controller->animationClips[2].length, 1);

    animator->Play("Idle", 0, 0);
    animator->speed = 2;
    // 0.25 seconds at speed 2 over a length of 1 gives 0.5, the value that the two kinds of
    // standstill below must hold.
    Step();
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.5f);
    animator->speed = 0;
    Step(4);
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.5f) << "speed 0 freezes";
    animator->speed = 1;
    Time::SetTimeScale(0);
    Step();
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.5f) << "scaled time stands still";
    animator->unscaledTime = true;
    Step();
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.75f);

    // Time scale and clock go back to normal as well, so that nothing but the disabled animator
    // can hold the time still.
    animator->SetEnabled(false);
    animator->unscaledTime = false;
    Time::SetTimeScale(1);
    Step(2);
    EXPECT_FLOAT_EQ(Info().normalizedTime, 0.75f) << "a disabled animator does not advance";
}

TEST_F(Animators, CurvesWriteScaleAndAlpha) {
    auto* group = go->AddComponent<CanvasGroup>();
    auto* sprite = go->AddComponent<SpriteRenderer>();
    animator->SetEnabled(false);  // pick up the components added after it
    animator->SetEnabled(true);
    animator->Play("Open", 0, 0);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    // At 0.25 the scale lies halfway between the keys 0 and 2, so 1, and alpha a quarter of the
    // way from 0 to 1. The one alpha curve reaches both the canvas group and the sprite's colour.
    Step();
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1);
    EXPECT_FLOAT_EQ(go->transform()->localScale().y, 1);
    EXPECT_FLOAT_EQ(go->transform()->localScale().z, 1) << "z is left alone";
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    EXPECT_FLOAT_EQ(sprite->color.a, 0.25f);
    // Three more steps reach time 1, where Open leaves for Idle. Idle has no curves, so the last
    // pose written stays.
    Step(3);
    EXPECT_TRUE(Info().IsName("Idle"));
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1) << "it ends on its last key";
    EXPECT_FLOAT_EQ(group->alpha, 1);
}

TEST_F(Animators, SpriteFramesFromAnAtlasFollowFps) {
    Atlas* atlas = Resources::Load<Atlas>("Textures/Heroes");
    ASSERT_TRUE(atlas);
    ASSERT_GE(atlas->sprites().size(), 2u);
    // The names are read from the atlas, so the test does not depend on which sprites it holds,
    // just on there being two.
    const std::string a = atlas->sprites()[0]->name();
    const std::string b = atlas->sprites()[1]->name();
    auto c = AnimatorController::Parse(R"({"states": [
        {"name": "Run", "loop": true, "fps": 4, "atlas": "Textures/Heroes", "frames": [")" +
                                           a + R"(", ")" + b + R"("]},
        {"name": "Pose", "frames": ["Textures/Heroes/)" +
                                           b + R"("]}]})",
                                       "run.controller.json");
    ASSERT_TRUE(c);
    // Two frames at 4 per second last 0.5 seconds, so one step moves on by exactly one frame and
    // the second step wraps round to the first.
    EXPECT_FLOAT_EQ(c->animationClips[0].length, 0.5f) << "frames / fps";
    auto* sprite = go->AddComponent<SpriteRenderer>();
    animator->runtimeAnimatorController = c.get();
    // The renderer was added after the animator, which has to be enabled anew to find it. No
    // default state is named, and Run, the first, starts playing.
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    Step();
    EXPECT_EQ(sprite->sprite, atlas->sprites()[1]);
    Step();
    EXPECT_EQ(sprite->sprite, atlas->sprites()[0]) << "looped";
    animator->Play("Pose");
    EXPECT_EQ(sprite->sprite, atlas->sprites()[1]) << "a frame named by its resource path";
}

TEST(AnimatorControllerFiles, LoadsThroughResourcesAndRejectsBadFilesWithOneError) {
    TempDir dir;
    dir.Write("Anim/Hero.controller.json", kHero);
    dir.Write("Anim/Broken.controller.json",
              R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})");
    // There is no fixture here, so the test brings up an engine of its own before it loads
    // anything.
    Engine eng;
    ScopedAssetsRoot root(dir.path());
    auto* hero = Resources::Load<AnimatorController>("Anim/Hero");
    // The resource path leaves out the ".controller.json" ending, and the name is its last part.
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->name(), "Hero");
    EXPECT_EQ(hero->FindState("Walk"), 1);
    auto tmpl = Prefab::ParseTemplate(R"({"name": "Hero", "components": [
        {"type": "Animator", "runtimeAnimatorController": "Anim/Hero", "speed": 0.5,
        "unscaledTime": true}]})",
                                      "Hero.prefab.json");
    ASSERT_TRUE(tmpl);
    auto* animator = Instantiate(tmpl.get())->GetComponent<Animator>();
    EXPECT_EQ(animator->runtimeAnimatorController, hero) << "a prefab names its controller by path";
    EXPECT_FLOAT_EQ(animator->speed, 0.5f);
    EXPECT_TRUE(animator->unscaledTime);

    LogCapture log;
    // The broken file has a transition to a state B that it does not define, and the load answers
    // null.
    EXPECT_FALSE(Resources::Load<AnimatorController>("Anim/Broken"));
    EXPECT_EQ(log.Count(LogLevel::Error, "Broken.controller.json"), 1);

    // Among the faults are a repeated state name, a frame rate of 0, curve keys that go back in
    // time, a default state or parameter that is not defined, and a parameter that is not a bool.
    const char* bad[] = {
        "not json",
        R"({"states": []})",
        R"({"states": [{"name": "A"}, {"name": "A"}]})",
        R"({"states": [{"name": "A", "fps": 0, "frames": ["x"]}]})",
        R"({"states": [{"name": "A", "scale": [[1, 1], [0, 2]]}]})",
        R"({"states": [{"name": "A"}], "defaultState": "B"})",
        R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A",
        "when": {"unknown": true}}]})",
        R"({"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A"}]})",
        R"({"parameters": {"p": 1}, "states": [{"name": "A"}]})",
    };
    for (const char* text : bad) {
        // Cleared for every text, so that the count below belongs to that text alone.
        log.Clear();
        EXPECT_FALSE(AnimatorController::Parse(text, "bad.controller.json")) << text;
        EXPECT_EQ(log.Count(LogLevel::Error, "bad.controller.json"), 1) << text;
    }
}
