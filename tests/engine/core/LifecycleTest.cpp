/*
 * Checks when the engine calls each component method, by having components write their calls into
 * one shared list and comparing it with the expected order. A test builds objects, runs frames
 * with Frame, Frames or RunFor, and reads the list between them, clearing it to look at one
 * stretch alone. Other small components act during Update, adding a component or destroying
 * objects, to test changes made while the engine is iterating. Weak references show which objects
 * outlive a frame, since raw pointers to destroyed ones must not be used.
 */
#include "support/EngineFixture.h"

#include "engine/core/Time.h"

#include <string>
#include <vector>

using namespace engine;
using ostra_test::EngineFixture;

namespace {
// Calls from every Recorder in the order they happened. It outlives each test, so the fixture
// empties it in SetUp.
std::vector<std::string> g_events;

// The label is read when a call is logged, not when the component is made. On an active object
// Awake and OnEnable run inside AddComponent, so a label set on the returned pointer shows only
// from Start on.
class Recorder : public Component {
    OSTRA_COMPONENT(Recorder, Component)
public:
    std::string label = "r";
    void Awake() override { g_events.push_back(label + ".Awake"); }
    void OnEnable() override { g_events.push_back(label + ".OnEnable"); }
    void Start() override { g_events.push_back(label + ".Start"); }
    void Update() override { g_events.push_back(label + ".Update"); }
    void LateUpdate() override { g_events.push_back(label + ".LateUpdate"); }
    void FixedUpdate() override { g_events.push_back(label + ".FixedUpdate"); }
    void OnDisable() override { g_events.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(label + ".OnDestroy"); }
};

// Adds a Recorder to its own object during its first Update.
class Spawner : public Component {
    OSTRA_COMPONENT(Spawner, Component)
public:
    bool spawned = false;
    void Update() override {
        // Without the flag a new Recorder would be added every frame, and the second frame's list
        // would not match.
        if (spawned) return;
        spawned = true;
        auto* r = gameObject()->AddComponent<Recorder>();
        r->label = "late";
    }
};

// Destroys every object in `victims` during its Update, itself included.
class Killer : public Component {
    OSTRA_COMPONENT(Killer, Component)
public:
    std::vector<GameObject*> victims;
    int updates = 0;
    void Update() override {
        ++updates;
        for (GameObject* v : victims) Destroy(v);
        // The pointers dangle once the frame ends, so a second Update must not see them again.
        victims.clear();
    }
};

class Pauser : public Component {
    OSTRA_COMPONENT(Pauser, Component)
public:
    int pauses = 0;
    // Counts pauses only; a resume arrives with false and adds nothing.
    void OnApplicationPause(bool p) override { pauses += p ? 1 : 0; }
};

int Count(const std::string& e) {
    int n = 0;
    for (const auto& x : g_events) n += x == e;
    return n;
}

class Lifecycle : public EngineFixture {
protected:
    void SetUp() override { g_events.clear(); }
};
}  // namespace

TEST_F(Lifecycle, OrderWithinTheFirstFrames) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_events.clear();
    Frame(0.02f);  // exactly one fixed step; Start is not yet run when it comes
    // Fixed steps come before the start phase within a frame, and a component that has not started
    // gets none. The next frame has the step first, ahead of Update.
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));
    g_events.clear();
    Frame(0.02f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));
    g_events.clear();
    Destroy(go);
    EXPECT_TRUE(g_events.empty()) << "destruction waits for the end of the frame";
    Frame();
    EXPECT_EQ(g_events.back(), "r.OnDestroy");
    EXPECT_EQ(Count("r.OnDisable"), 1);
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Spawner>();
    // The Recorder arrives in the middle of the update phase, so this frame gives it no Start,
    // Update or LateUpdate.
    Frame();
    // Awake and OnEnable run inside AddComponent, before the spawner renames it.
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_events.clear();
    Frame();
    EXPECT_EQ(g_events, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectsNeitherAwakeNorStartAndDestroyWithoutAwakeIsSilent) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    Frames(3);
    EXPECT_TRUE(g_events.empty());
    EXPECT_FALSE(r->awakeCalled());

    go->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    go->SetActive(false);
    // The object is off again before any start phase came, so Start stays pending and is not lost.
    Frame();
    EXPECT_EQ(Count("r.Start"), 0) << "Start must wait until the object is active at the start phase";
    go->SetActive(true);
    Frame();
    Frame();
    EXPECT_EQ(Count("r.Awake"), 1);
    EXPECT_EQ(Count("r.Start"), 1);
    // One OnEnable for each of the two activations, while Awake and Start run once in the
    // component's life.
    EXPECT_EQ(Count("r.OnEnable"), 2);

    g_events.clear();
    GameObject* never = GameObject::Create("never");
    never->SetActive(false);
    // On an inactive object AddComponent calls nothing, so here the label is in place before any
    // event could be logged.
    never->AddComponent<Recorder>()->label = "n";
    Destroy(never);
    Frame();
    EXPECT_EQ(Count("n.OnDestroy"), 0) << "OnDestroy only follows an Awake";
}

TEST_F(Lifecycle, DisabledComponentStartsWhenEnabled) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    r->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(Count("r.Start"), 0);
    EXPECT_EQ(Count("r.Update"), 0);
    r->SetEnabled(true);
    // The pending Start and the first Update both come in the first frame after enabling.
    Frame();
    EXPECT_EQ(Count("r.Start"), 1);
    EXPECT_EQ(Count("r.Update"), 1);
    EXPECT_EQ(Count("r.OnDisable"), 1);
}

TEST_F(Lifecycle, ActivationCascadesToChildren) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", parent->transform());
    GameObject* grandchild = GameObject::Create("g", child->transform());
    child->AddComponent<Recorder>()->label = "c";
    grandchild->AddComponent<Recorder>()->label = "g";
    // Drops the Awake and OnEnable entries, which were logged under "r" before the labels were
    // set.
    g_events.clear();

    parent->SetActive(false);
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_FALSE(grandchild->activeInHierarchy());
    // The notice goes down the tree, parent before child. Both objects keep their own active flag;
    // only the state in the hierarchy changes.
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.OnDisable", "g.OnDisable"}));

    grandchild->SetActive(false);
    g_events.clear();
    parent->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.OnEnable"})) << "an inactive child stays out";
    EXPECT_FALSE(grandchild->activeInHierarchy());

    // Re-parenting under an inactive object deactivates too.
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    g_events.clear();
    // The child's own flag is still true, so the inactive new parent alone turns it off.
    child->transform()->SetParent(off->transform());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(Lifecycle, DestroyDuringIterationTakesChildrenAndSparesTheRest) {
    GameObject* killerObj = GameObject::Create("killer");
    auto* killer = killerObj->AddComponent<Killer>();
    std::vector<GameObject*> objs;
    std::vector<Ref<GameObject>> refs;
    for (int i = 0; i < 6; ++i) {
        GameObject* g = GameObject::Create("o" + std::to_string(i));
        g->AddComponent<Recorder>()->label = "o" + std::to_string(i);
        objs.push_back(g);
        refs.emplace_back(g);
    }
    GameObject* child = GameObject::Create("child", objs[1]->transform());
    child->AddComponent<Recorder>()->label = "child";
    Ref<GameObject> childRef(child);
    // Lets every Recorder start first, so that the frame under test holds plain updates.
    Frame();
    // One victim with a child, one without, and the killer itself, whose Update is still running
    // when it is marked.
    killer->victims = {objs[1], objs[4], killerObj};
    g_events.clear();
    Frame();
    // Everything still updated this frame; destruction came at its end.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Count("o" + std::to_string(i) + ".Update"), 1) << i;
    EXPECT_EQ(Count("o1.OnDestroy"), 1);
    // The child was never in the list of victims; it goes because its parent does.
    EXPECT_EQ(Count("child.OnDestroy"), 1);
    EXPECT_EQ(Count("o4.OnDestroy"), 1);
    // objs[1] and objs[4] now dangle, so only the weak references may be asked.
    EXPECT_FALSE(refs[1]);
    EXPECT_FALSE(refs[4]);
    EXPECT_FALSE(childRef);
    for (int i : {0, 2, 3, 5}) EXPECT_TRUE(refs[i]) << i;
    g_events.clear();
    Frame();
    EXPECT_EQ(Count("o0.Update") + Count("o2.Update") + Count("o3.Update") + Count("o5.Update"), 4);
    EXPECT_EQ(Count("o1.Update") + Count("o4.Update"), 0);
}

TEST_F(Lifecycle, WeakRefsReadNullAfterDestructionAndNeverAliasReusedSlots) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Ref<GameObject> gref(go);
    Ref<Recorder> cref(r);
    // A reference to a derived type converts to one to its base and must turn null along with it.
    Ref<Component> baseRef = cref;
    EXPECT_EQ(gref.Get(), go);
    EXPECT_EQ(baseRef.Get(), r);
    // Read now, because `go` cannot be used after the frame that destroys it.
    int id = go->GetInstanceID();
    Destroy(go);
    EXPECT_TRUE(gref) << "still alive until the end of the frame";
    Frame();
    EXPECT_FALSE(gref);
    EXPECT_FALSE(cref);
    EXPECT_FALSE(baseRef);
    // A new object may take the freed slot; the old reference must not see it.
    GameObject* next = GameObject::Create("b");
    EXPECT_FALSE(gref);
    // Ids keep growing and are not handed out again with a freed slot.
    EXPECT_GT(next->GetInstanceID(), id);
    // Destroying just a component leaves the object.
    auto* r2 = next->AddComponent<Recorder>();
    Ref<Recorder> r2ref(r2);
    Destroy(r2);
    Frame();
    EXPECT_FALSE(r2ref);
    EXPECT_EQ(next->GetComponent<Recorder>(), nullptr);
}

TEST_F(Lifecycle, TimeScaleZeroRunsNoFixedStepButUpdatesGoOn) {
    GameObject::Create("a")->AddComponent<Recorder>();
    // The Recorder must have started before time stops; otherwise the missing fixed steps would
    // prove nothing.
    Frame();
    g_events.clear();
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_EQ(Count("r.FixedUpdate"), 0);
    EXPECT_EQ(Count("r.Update"), 30);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), kFrame);
    Time::SetTimeScale(1);
    g_events.clear();
    engine.RunFor(1.2f, kFrame);
    // A fixed step is 0.02 s, so 1.2 s at normal speed holds 60 of them, and none are owed for the
    // time spent at scale zero.
    EXPECT_EQ(Count("r.FixedUpdate"), 60);
}

TEST_F(Lifecycle, ApplicationNoticesReachActiveComponents) {
    auto* a = GameObject::Create("a")->AddComponent<Pauser>();
    GameObject* off = GameObject::Create("b");
    auto* b = off->AddComponent<Pauser>();
    off->SetActive(false);
    // No frame has run yet, so the notice reaches an active component even before its Start. The
    // second object was switched off after its component was added and hears nothing.
    engine.SendApplicationPause(true);
    EXPECT_EQ(a->pauses, 1);
    EXPECT_EQ(b->pauses, 0);
}
