/*
 * Drives tweens through frames of a fixed quarter second and compares object state, callback
 * counts and handle state with values worked out by hand. A test builds a tween through chained
 * setters, advances time with Step, then reads the target and asks the handle whether its tween is
 * still active. Game objects and time come from the engine fixture, so tweens move only when a
 * test runs a frame or ends them itself. The easing curves are the exception: they are evaluated
 * directly, with no frame at all.
 */
#include "support/EngineFixture.h"

#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <string>
#include <vector>

using namespace engine;
using ostra_test::EngineFixture;

namespace {

constexpr float kStep = 0.25f;  // exact in binary, so positions below are exact too

// Starts a tween from inside Update, as game code does.
class Starter : public Component {
    OSTRA_COMPONENT(Starter, Component)
public:
    Tween made;
    void Update() override {
        // The handle doubles as a "not yet made" flag, so the second frame advances the first
        // tween instead of starting another.
        if (!made) made = Tween::DOMove(transform(), {8, 0, 0}, 1)->SetEase(Ease::Linear);
    }
};

class Tweens : public EngineFixture {
protected:
    // Four steps make one second, so a linear one-second tween made between frames is n/4 done
    // after Step(n).
    void Step(int n = 1) { Frames(n, kStep); }
    Transform* MakeObject(const char* name = "t") { return GameObject::Create(name)->transform(); }
};

}  // namespace

TEST(Ease, EndpointsAndShapes) {
    struct Case {
        Ease ease;
        float half;
    };
    // Values at progress 0.5: InQuad gives 0.5 * 0.5 = 0.25 and OutQuad mirrors it as 1 - 0.25;
    // the cubics give 0.125 and 1 - 0.125. The InOut curves are symmetric, so they cross the
    // middle at exactly 0.5.
    const Case cases[] = {{Ease::Linear, 0.5f},    {Ease::InQuad, 0.25f},   {Ease::OutQuad, 0.75f},
                          {Ease::InOutQuad, 0.5f}, {Ease::InCubic, 0.125f}, {Ease::OutCubic, 0.875f},
                          {Ease::InOutCubic, 0.5f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(EaseValue(c.ease, 0), 0);
        EXPECT_FLOAT_EQ(EaseValue(c.ease, 1), 1);
        EXPECT_FLOAT_EQ(EaseValue(c.ease, 0.5f), c.half) << static_cast<int>(c.ease);
        EXPECT_FLOAT_EQ(EaseValue(c.ease, -3), 0) << "progress is clamped";
        EXPECT_FLOAT_EQ(EaseValue(c.ease, 7), 1);
    }
    // OutBack stays out of the table because it passes 1 on the way, so code using an eased value
    // must not assume it lies within 0 to 1.
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f) << "overshoots before settling";
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutBack, 1), 1);
}

TEST_F(Tweens, MoveReachesItsEndReadsItsStartAfterTheDelayAndCompletesOnce) {
    Transform* t = MakeObject();
    int completions = 0;
    Tween tw = Tween::DOMove(t, {4, 0, 0}, 1)->SetEase(Ease::Linear)->SetDelay(0.5f)->OnComplete([&] {
        ++completions;
    });
    Step(1);
    t->SetPosition({2, 0, 0});  // moved during the delay: the tween starts from here
    Step(1);
    // Two steps use up the 0.5 delay exactly, which leaves the move at progress 0.
    EXPECT_FLOAT_EQ(t->position().x, 2);
    Step(2);
    // Half a second into the move: 2 + (4 - 2) * 0.5 = 3. A start read at creation would give 0 +
    // 4 * 0.5 = 2 instead.
    EXPECT_FLOAT_EQ(t->position().x, 3) << "half way from where it was when it began";
    EXPECT_TRUE(tw.IsPlaying());
    Step(2);
    EXPECT_FLOAT_EQ(t->position().x, 4);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tw.IsActive()) << "auto-killed";
    Step(4);
    EXPECT_EQ(completions, 1);
    tw->SetEase(Ease::InQuad)->Kill(true);  // a dead handle does nothing
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(Tweens, ATweenMadeDuringAFrameTakesNoTimeFromIt) {
    auto* s = GameObject::Create("s")->AddComponent<Starter>();
    Frame(kStep);  // Update makes the tween; the Animation phase only begins it
    ASSERT_TRUE(s->made.IsActive());
    // If the creating frame counted, x would already be 8 * 0.25 = 2 here; that value is due one
    // frame later.
    EXPECT_FLOAT_EQ(s->transform()->position().x, 0);
    Frame(kStep);
    EXPECT_FLOAT_EQ(s->transform()->position().x, 2);
}

TEST_F(Tweens, SequenceRunsIntervalsCallbacksAndJoinsInOrder) {
    Transform* a = MakeObject("a");
    Transform* b = MakeObject("b");
    std::vector<std::string> log;
    auto mark = [&](std::string what) {
        // The label is captured by value because the parameter is gone by the time the callback
        // runs; the log outlives the sequence's steps and is taken by reference.
        return [&log, what] { log.push_back(what + "@" + std::to_string(Time::time())); };
    };
    Tween seq =
        Tween::Sequence()
            ->AppendInterval(0.5f)
            ->AppendCallback(mark("interval over"))
            ->Append(Tween::DOMove(a, {1, 0, 0}, 0.5f)->SetEase(Ease::Linear)->OnComplete(mark("a done")))
            ->Join(Tween::DOMove(b, {0, 1, 0}, 1)->SetEase(Ease::Linear))
            ->AppendCallback(mark("end"))
            ->OnComplete(mark("sequence done"));
    // The interval ends at 0.5, then both moves start: a ends at 1.0 and b at 1.5. The longer of
    // the joined pair sets the length, and the callback appended after them waits for it.
    EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
    Step(4);
    EXPECT_EQ(log, (std::vector<std::string>{"interval over@0.500000", "a done@1.000000"}));
    EXPECT_FLOAT_EQ(b->position().y, 0.5f) << "the joined tween started with the one it joined";
    Step(2);
    EXPECT_EQ(log.back(), "sequence done@1.500000");
    // Both fall on the same frame, so only their order in the log shows that the sequence's own
    // completion comes after its last callback.
    EXPECT_EQ(log[log.size() - 2], "end@1.500000");
    EXPECT_FLOAT_EQ(a->position().x, 1);
    EXPECT_FLOAT_EQ(b->position().y, 1);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(Tweens, KillWithCompletionFinishesKillWithoutDoesNot) {
    Transform* t = MakeObject();
    int done = 0, hidden = 0;
    Tween plain = Tween::DOMove(t, {4, 0, 0}, 1)->OnComplete([&] { ++done; });
    Step();
    plain.Kill(false);
    EXPECT_EQ(done, 0);
    // No ease is set here, so the check asks only that the move stopped short, not where.
    EXPECT_LT(t->position().x, 4);
    EXPECT_FALSE(plain.IsActive());

    Tween seq = Tween::Sequence()
                    ->Append(Tween::DOMove(t, {4, 0, 0}, 1))
                    ->AppendCallback([&] { ++hidden; })
                    ->OnComplete([&] { ++done; });
    // With auto-kill off, the inactive handle checked below has to come from Kill and not from the
    // sequence reaching its end.
    seq->SetAutoKill(false);
    Step();
    seq.Kill(true);
    EXPECT_FLOAT_EQ(t->position().x, 4) << "jumped to its end";
    EXPECT_EQ(hidden, 1) << "the callback left in the sequence ran";
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(seq.IsActive());

    // Completing a finished, kept tween again runs nothing twice.
    Tween kept = Tween::DOMove(t, {0, 0, 0}, 0.25f)->SetAutoKill(false)->OnComplete([&] { ++done; });
    Step(2);
    EXPECT_TRUE(kept.IsComplete());
    kept.Kill(true);
    // One completion came from the sequence and one from this tween's normal finish; the kill adds
    // none.
    EXPECT_EQ(done, 2);
}

TEST_F(Tweens, UnscaledTweenRunsAtTimeScaleZeroAndScaledOneStandsStill) {
    Transform* scaled = MakeObject("scaled");
    Transform* real = MakeObject("real");
    Tween::DOMove(scaled, {1, 0, 0}, 1)->SetEase(Ease::Linear);
    Tween::DOMove(real, {1, 0, 0}, 1)->SetEase(Ease::Linear)->SetUpdate(true);
    Time::SetTimeScale(0);
    Step(2);
    EXPECT_FLOAT_EQ(scaled->position().x, 0);
    // Two unscaled steps of 0.25 give half of the one-second move, although scaled time stood
    // still.
    EXPECT_FLOAT_EQ(real->position().x, 0.5f);
}

TEST_F(Tweens, DestroyedTargetsEndTheirTweensQuietly) {
    Transform* t = MakeObject("victim");
    Transform* other = MakeObject("other");
    int calls = 0;
    Tween single = Tween::DOScale(t, 3, 1)->OnComplete([&] { ++calls; });
    // When t dies, 0.25 into the sequence, the first move is still running on the other object.
    // The tween that targets t has not begun, yet it ends the whole sequence.
    Tween seq = Tween::Sequence()
                    ->Append(Tween::DOMove(other, {1, 0, 0}, 0.5f))
                    ->Append(Tween::DOLocalMove(t, {1, 1, 0}, 0.5f))
                    ->AppendCallback([&] { ++calls; });
    // A getter and setter name no object, so the link is what ties this tween to the victim's
    // life.
    Tween linked = Tween::To([] { return 0.0f; }, [&](float) { ++calls; }, 1, 1)->SetLink(t->gameObject());
    Step();
    // The linked setter has already run during the step above, so the count restarts just before
    // the target is destroyed.
    calls = 0;
    DestroyImmediate(t->gameObject());
    // Two seconds outlast each of these tweens, so a survivor would have had time to finish and be
    // counted.
    Step(8);
    EXPECT_EQ(calls, 0) << "no completion, callback or setter after the target died";
    EXPECT_FALSE(single.IsActive());
    EXPECT_FALSE(seq.IsActive()) << "a sequence goes with any of its tweens' targets";
    EXPECT_FALSE(linked.IsActive());
    EXPECT_EQ(Tween::ActiveCount(), 0);
    EXPECT_FALSE(Tween::DOMove(nullptr, {}, 1).IsActive());
}

TEST_F(Tweens, KillByIdAndTargetAndStaleHandlesAfterSlotReuse) {
    Transform* t = MakeObject();
    Transform* u = MakeObject("u");
    Tween a = Tween::DOMove(t, {1, 0, 0}, 1)->SetId("RoleHurt");
    Tween b = Tween::DOScale(t, 2, 1);
    Tween::DOMove(u, {1, 0, 0}, 1)->SetId("RoleHurt");
    Tween d = Tween::DOScale(u, 2, 1);
    EXPECT_EQ(Tween::Kill("RoleHurt", true), 2);
    // No frame has run: the kill itself wrote the end position.
    EXPECT_FLOAT_EQ(u->position().x, 1);
    // Only the scale is left on t, since its move went with the id.
    EXPECT_EQ(Tween::KillTarget(t), 1);
    EXPECT_FALSE(b.IsActive());
    EXPECT_TRUE(d.IsActive());

    Tween fresh = Tween::DOMove(t, {5, 0, 0}, 1);  // may reuse a freed slot
    a.Kill(true);                                  // stale: must not reach the new tween
    EXPECT_TRUE(fresh.IsActive());
    // The two left are d and fresh.
    EXPECT_EQ(Tween::KillAll(), 2);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(Tweens, LoopsRestartOrYoyoAndSequencesRepeatTheirCallbacks) {
    float value = 0;
    Tween::To([&] { return value; }, [&](float v) { value = v; }, 1, 1)
        ->SetEase(Ease::Linear)
        ->SetLoops(2, LoopType::Yoyo);
    Step(5);
    // 1.25 seconds in: the first loop reached 1, and a quarter of the way back leaves 0.75.
    EXPECT_FLOAT_EQ(value, 0.75f) << "on its way back";
    Step(3);
    EXPECT_FLOAT_EQ(value, 0);

    int ticks = 0;
    Tween endless = Tween::Sequence()->AppendInterval(0.5f)->AppendCallback([&] { ++ticks; })->SetLoops(-1);
    Step(8);
    // Two seconds hold four passes of 0.5, each ending in the callback.
    EXPECT_EQ(ticks, 4);
    EXPECT_TRUE(endless.IsActive());
    // Endless loops have no last pass to wait for, yet completing still ends the sequence.
    endless.Complete();
    EXPECT_FALSE(endless.IsActive());
}

TEST_F(Tweens, CallbacksMayKillAndMakeTweensWhileTheyRun) {
    Transform* t = MakeObject();
    Tween self;
    int made = 0;
    // The callback captures the handle by reference and runs in the first Step, after the
    // assignment, so it sees this sequence and not the empty handle.
    self = Tween::Sequence()
               ->AppendCallback([&] {
                   self.Kill();
                   Tween::DOMove(t, {1, 0, 0}, 0.25f)->OnComplete([&] { ++made; });
               })
               ->AppendInterval(1);
    Step();
    EXPECT_FALSE(self.IsActive());
    Step();
    EXPECT_EQ(made, 1);
}

TEST_F(Tweens, PresentationShortcutsTweenColourAlphaAndFill) {
    auto* go = GameObject::Create("ui");
    auto* sprite = go->AddComponent<SpriteRenderer>();
    auto* group = go->AddComponent<CanvasGroup>();
    auto* image = GameObject::Create("img")->AddComponent<Image>();
    sprite->color = {1, 1, 1, 1};
    Tween::DOFade(sprite, 0, 1)->SetEase(Ease::Linear);
    Tween::DOFade(group, 0, 1)->SetEase(Ease::Linear);
    Tween::DOFillAmount(image, 0.5f, 1)->SetEase(Ease::Linear);
    Tween::DOColor(image, Color{0, 0, 0, 0}, 1)->SetEase(Ease::Linear);
    Step(2);
    // Alpha is carried over from the fade, so the flash changes colour channels only.
    sprite->color = {1, 0, 0, sprite->color.a};  // a hit flash during the fade
    Step();
    EXPECT_EQ(sprite->color, (Color{1, 0, 0, 0.25f})) << "the fade writes alpha only";
    EXPECT_FLOAT_EQ(group->alpha, 0.25f);
    // After three steps, 1 + (0.5 - 1) * 0.75 = 0.625.
    EXPECT_FLOAT_EQ(image->fillAmount, 0.625f);
    EXPECT_EQ(image->color, (Color{0.25f, 0.25f, 0.25f, 0.25f}));
}

TEST_F(Tweens, CompletingFromItsOwnCallbackRunsTheEndOnce) {
    Transform* t = MakeObject();
    int updates = 0, completions = 0;
    Tween tw;
    tw = Tween::DOMove(t, {2, 0, 0}, 1)
             ->OnUpdate([&] {
                 ++updates;
                 // The jump to the end calls OnUpdate again, so this kill is re-entered from
                 // within itself. The nested call must neither jump nor complete a second time, or
                 // the counts below would grow.
                 tw.Kill(true);
             })
             ->OnComplete([&] { ++completions; });
    Step();
    EXPECT_FLOAT_EQ(t->position().x, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(updates, 2) << "the step, then the jump to the end";
    EXPECT_FALSE(tw.IsActive());
}
