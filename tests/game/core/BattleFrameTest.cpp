// The battle frame: the managers' per-frame work in one fixed order of steps, whatever order
// the engine updates components in.

#include "BattleWorld.h"

#include "game/core/BattleFrame.h"
#include "game/core/BattleUpdater.h"

#include "engine/core/Time.h"

using namespace ostra;
using battle_test::BattleWorld;
using ostra_test::EngineFixture;

namespace {

// Points at the log of the running Frames test and is null otherwise, so a probe used under
// another fixture, as in TheMonsterStepSeesThisFramesClockAndWave, writes nothing.
std::vector<std::string>* gSteps = nullptr;

// Joins its step while enabled and writes its name when called; may act on another probe.
class StepProbe : public engine::Component, public BattleUpdater {
    OSTRA_COMPONENT(StepProbe, engine::Component)
public:
    // OnEnable reads this, so it has to be set while the object is still inactive.
    BattleStep step = BattleStep::LevelClock;
    std::function<void()> onUpdate;
    void OnEnable() override { JoinBattleStep(step); }
    void OnDisable() override { LeaveBattleStep(); }
    void BattleUpdate() override {
        // Written before onUpdate runs, so a probe that destroys itself there still appears in
        // that frame's log.
        if (gSteps) gSteps->push_back(name());
        if (onUpdate) onUpdate();
    }
};

class Frames : public EngineFixture {
protected:
    void SetUp() override {
        gSteps = &steps;
        engine::GameObject::Create("Session")->AddComponent<GameManager>();
    }
    void TearDown() override { gSteps = nullptr; }
    // Builds the object inactive, because adding the component to an active one would join it
    // under the default LevelClock before step is set. Activating it afterwards calls OnEnable,
    // which joins the right step.
    StepProbe* Probe(const std::string& name, BattleStep step) {
        auto go = engine::GameObject::Create(name);
        go->SetActive(false);
        auto* p = go->AddComponent<StepProbe>();
        p->step = step;
        go->SetActive(true);
        return p;
    }
    std::vector<std::string> RunOne() {
        steps.clear();
        Frame();
        return steps;
    }
    std::vector<std::string> steps;
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(Frames, StepsRunInTheirOrderWhateverOrderTheyJoined) {
    Probe("drops", BattleStep::Drops);
    Probe("projectiles", BattleStep::Projectiles);
    Probe("hero", BattleStep::HeroUpkeep);
    Probe("monsters", BattleStep::Monsters);
    Probe("clock", BattleStep::LevelClock);
    Probe("clock 2", BattleStep::LevelClock);
    Frame();  // their first frame starts them
    const Names expected = {"clock", "clock 2", "monsters", "hero", "projectiles", "drops"};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(RunOne(), expected);
}

// Each case starts with a, b and c joined in that order to one step, applies a change between
// frames and reads two frames, because some changes show their effect only in the second.
TEST_F(Frames, MembershipFollowsTheComponentsLife) {
    struct Case {
        const char* name;
        std::function<void(StepProbe& a, StepProbe& b, StepProbe& c)> change;
        Names next;   // the frame after the change
        Names later;  // the frame after that
    };
    using engine::GameObject;
    const Case cases[] = {
        {"nothing", [](StepProbe&, StepProbe&, StepProbe&) {}, {"a", "b", "c"}, {"a", "b", "c"}},
        {"disabled",
         [](StepProbe&, StepProbe& b, StepProbe&) { b.SetEnabled(false); },
         {"a", "c"},
         {"a", "c"}},
        {"re-enabled goes to the end of its step",
         [](StepProbe&, StepProbe& b, StepProbe&) {
             // Leaving gives up b's place and joining adds it at the end: a, b, c becomes a, c, b.
             b.SetEnabled(false);
             b.SetEnabled(true);
         },
         {"a", "c", "b"},
         {"a", "c", "b"}},
        {"deactivated",
         [](StepProbe& a, StepProbe&, StepProbe&) { a.gameObject()->SetActive(false); },
         {"b", "c"},
         {"b", "c"}},
        {"destroyed (at the end of the next frame)",
         [](StepProbe&, StepProbe&, StepProbe& c) { engine::Destroy(c.gameObject()); },
         {"a", "b", "c"},
         {"a", "b"}},
        {"one disables a later one during the frame",
         [](StepProbe& a, StepProbe& b, StepProbe&) { a.onUpdate = [&b] { b.SetEnabled(false); }; },
         {"a", "c"},
         {"a", "c"}},
        {"one destroys a later one at once during the frame",
         [](StepProbe& a, StepProbe&, StepProbe& c) {
             // a runs again in the second frame, when c is already gone; the Ref lets it see that
             // and skip the call.
             engine::Ref<GameObject> victim = c.gameObject();
             a.onUpdate = [victim] {
                 if (victim) engine::DestroyImmediate(victim.Get());
             };
         },
         {"a", "b"},
         {"a", "b"}},
        {"one destroys itself at once",
         [](StepProbe&, StepProbe& b, StepProbe&) {
             // b has logged itself by now, and c must still get its turn in the same frame
             // although the member before it has vanished.
             b.onUpdate = [&b] { engine::DestroyImmediate(b.gameObject()); };
         },
         {"a", "b", "c"},
         {"a", "c"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        StepProbe* a = Probe("a", BattleStep::Monsters);
        StepProbe* b = Probe("b", BattleStep::Monsters);
        StepProbe* c = Probe("c", BattleStep::Monsters);
        Frame();
        k.change(*a, *b, *c);
        EXPECT_EQ(RunOne(), k.next);
        EXPECT_EQ(RunOne(), k.later);
        for (const char* name : {"a", "b", "c"})
            while (GameObject* g = GameObject::Find(name)) engine::DestroyImmediate(g);
        // The deactivated a is not met by Find, so it is looked up among all objects of the scene.
        // It is destroyed after the loop, so the list is not changed while it is walked.
        GameObject* hidden = nullptr;
        for (GameObject* g : engine::SceneManager::GetActiveScene().AllObjects())
            if (g->name() == "a") hidden = g;
        if (hidden) engine::DestroyImmediate(hidden);
        // A member left behind would also run in the next case.
        EXPECT_EQ(BattleFrame::Current().MemberCount(BattleStep::Monsters), 0u);
    }
}

TEST_F(Frames, AMemberThatJoinsDuringAFrameStartsOnTheNext) {
    StepProbe* a = Probe("a", BattleStep::LevelClock);
    Frame();
    // Drops comes after LevelClock, so late could still run in this frame if joining took effect
    // at once; the expected log shows that it waits. Clearing onUpdate keeps a from making a
    // second late.
    a->onUpdate = [this, a] {
        Probe("late", BattleStep::Drops);
        a->onUpdate = nullptr;
    };
    EXPECT_EQ(RunOne(), (Names{"a"}));
    EXPECT_EQ(RunOne(), (Names{"a", "late"}));
}

// Two GameManagers would log a twice if each of them ran the steps.
TEST_F(Frames, TheFrameRunsOnceEvenWithASecondSession) {
    engine::GameObject::Create("Session 2")->AddComponent<GameManager>();
    Probe("a", BattleStep::Projectiles);
    Frame();
    EXPECT_EQ(RunOne(), (Names{"a"}));
}

// In the game scene the clock is the first step: a monster step of the same frame, updated by
// the engine before the scene's managers, sees this frame's time and this frame's new wave.
TEST_F(BattleWorld, TheMonsterStepSeesThisFramesClockAndWave) {
    EXPECT_EQ(BattleFrame::Current().MemberCount(BattleStep::LevelClock), 1u);
    struct Seen {
        float time;
        int wave, waveOwed;
    };
    std::vector<Seen> seen;
    auto go = engine::GameObject::Create("Spawner");
    go->SetActive(false);
    auto* probe = go->AddComponent<StepProbe>();
    probe->step = BattleStep::Monsters;
    probe->onUpdate = [&] {
        seen.push_back({level->LevelRunTime, level->CurWaveNum, level->MonsterCreateInfo().createNum});
        level->CurWaveCreateNum += 1;
    };
    go->SetActive(true);
    game->EnterEndlessGame();
    Frame(0.25f);  // the probe starts
    // With the frame before it, the loop brings the clock to 61 * 0.25 = 15.25 s. The amount owed
    // is 5 * (1 + 5) = 30 in wave 1 and 35 in wave 2.
    for (int i = 0; i < 60; ++i) {
        Frame(0.25f);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().time, level->LevelRunTime);
        EXPECT_EQ(seen.back().wave, level->CurWaveNum);
        EXPECT_EQ(seen.back().waveOwed, 5 * (level->CurWaveNum + 5));
    }
    // The wave turned at 10 s; the count the probe kept is the new wave's from its first frame.
    EXPECT_EQ(level->CurWaveNum, 2);
    // If the wave turned after the monster step, the 10 s frame would count for wave 1 and 21
    // would remain.
    EXPECT_EQ(level->CurWaveCreateNum, 22);  // the frames at 10 s, 10.25 s, ... 15.25 s
}

TEST_F(BattleWorld, ASeededEndlessBattleReplaysExactly) {
    auto run = [&] {
        engine::Random::InitState(9);
        game->EnterEndlessGame();
        std::vector<int> kinds;
        monsters->bosses.clear();
        // Starts at 0 so that wave 1 counts as a change and its monster is recorded too.
        int wave = 0;
        for (int i = 0; i < 400; ++i) {
            Frame(0.25f);
            if (level->CurWaveNum != wave) {
                wave = level->CurWaveNum;
                kinds.push_back(level->MonsterCreateInfo().monsterId);
            }
        }
        game->FinishGame();
        kinds.insert(kinds.end(), monsters->bosses.begin(), monsters->bosses.end());
        return kinds;
    };
    const std::vector<int> first = run();
    EXPECT_EQ(first.size(), 11u + 5u);  // 100 s: wave 11 begins at the last frame; bosses of waves 2..10
    EXPECT_EQ(run(), first);
}
