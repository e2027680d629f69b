// Destruction, deactivation and failures from inside lifecycle callbacks: the caller of the
// callback goes on without reading freed memory (run under AddressSanitizer), every component
// hears OnDisable before OnDestroy and each once, and nothing is called after OnDestroy.

#include "support/EngineFixture.h"

#include "engine/async/Async.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;
using ostra_test::EngineFixture;

namespace {

std::vector<std::string> g_events;
std::vector<std::string> g_faults;

class Probe;
// What the next Probe made (by AddComponent or as part of a copy) does, and from which callback.
struct Arming {
    std::string label;
    std::string when;
    std::function<void(Probe&)> action;
};
Arming g_armNext;

// Records its callbacks as "label.Callback", runs `action` once from the one named `when`, and
// notes any callback out of order or after its OnDestroy.
class Probe : public Component {
    OSTRA_COMPONENT(Probe, Component)
public:
    std::string label = "p";
    std::string when;
    std::function<void(Probe&)> action;
    bool destroyed = false;
    bool enabledNow = false;
    std::function<void()> throwIn;  // for the callback named by `throwFrom`
    std::string throwFrom;

    Probe() {
        if (!g_armNext.label.empty()) label = g_armNext.label;
        when = std::move(g_armNext.when);
        action = std::move(g_armNext.action);
        g_armNext = {};
    }

    void Awake() override { Hear("Awake"); }
    void OnEnable() override {
        if (enabledNow) g_faults.push_back(label + ": OnEnable twice");
        enabledNow = true;
        Hear("OnEnable");
    }
    void Start() override { Hear("Start"); }
    void Update() override { Hear("Update"); }
    void LateUpdate() override { Hear("LateUpdate"); }
    void FixedUpdate() override { Hear("FixedUpdate"); }
    void OnDisable() override {
        if (!enabledNow) g_faults.push_back(label + ": OnDisable without OnEnable");
        enabledNow = false;
        Hear("OnDisable");
    }
    void OnDestroy() override {
        if (enabledNow) g_faults.push_back(label + ": OnDestroy before OnDisable");
        Hear("OnDestroy");
        destroyed = true;
    }

private:
    void Hear(const char* callback) {
        if (destroyed) g_faults.push_back(label + "." + callback + " after OnDestroy");
        g_events.push_back(label + "." + callback);
        if (when == callback && action) {
            auto act = std::move(action);  // once
            act(*this);
        }
        if (throwFrom == callback) throw std::runtime_error(label + " fails in " + callback);
    }
};

int Count(const std::string& e) {
    int n = 0;
    for (const auto& x : g_events) n += x == e;
    return n;
}

class Lifetime : public EngineFixture {
protected:
    void SetUp() override {
        g_events.clear();
        g_faults.clear();
        g_armNext = {};
    }
    void TearDown() override { EXPECT_EQ(g_faults, std::vector<std::string>{}); }

    static Probe* Label(GameObject* go) {
        g_armNext.label = go->name();
        return go->AddComponent<Probe>();
    }
};

}  // namespace

// A component that destroys its object, or itself, at once from its own Awake or OnEnable,
// however it woke: the call that woke it gives back null (no copy, no component) and reads
// nothing freed; the object's or component's references read null.
TEST_F(Lifetime, AwakeOrOnEnableDestroyingItsOwnObjectAtOnce) {
    for (const char* when : {"Awake", "OnEnable"})
        for (const char* via : {"AddComponent", "SetActive", "Instantiate"})
            for (bool wholeObject : {true, false}) {
                SCOPED_TRACE(std::string(when) + " via " + via +
                             (wholeObject ? ", the object" : ", the component"));
                g_events.clear();
                auto arm = [&] {
                    g_armNext = {"armed", when, [wholeObject](Probe& self) {
                                     if (wholeObject)
                                         DestroyImmediate(self.gameObject());
                                     else
                                         DestroyImmediate(&self);
                                 }};
                };
                GameObject* host = nullptr;
                Component* woken = nullptr;
                std::unique_ptr<GameObject> tmpl;
                if (std::string(via) == "AddComponent") {
                    host = GameObject::Create("host");
                    Label(host);
                    arm();
                    woken = host->AddComponent<Probe>();
                    EXPECT_EQ(woken, nullptr);
                } else if (std::string(via) == "SetActive") {
                    host = GameObject::Create("host");
                    host->SetActive(false);
                    Label(host);
                    arm();
                    ASSERT_NE(host->AddComponent<Probe>(), nullptr) << "an inactive object wakes nothing";
                    Ref<GameObject> ref(host);
                    host->SetActive(true);
                    if (!ref) host = nullptr;
                } else {
                    tmpl = GameObject::CreateDetached("tmpl");
                    Label(tmpl.get());
                    arm();
                    tmpl->AddComponent<Probe>();
                    arm();  // for the copy's Probe
                    host = Instantiate(tmpl.get());
                    if (wholeObject) {
                        EXPECT_EQ(host, nullptr);
                    }
                }
                EXPECT_EQ(Count("armed.OnDestroy"), 1);
                if (wholeObject) {
                    if (std::string(via) != "Instantiate") {
                        EXPECT_EQ(Count("host.OnDestroy"), 1);
                    }
                    EXPECT_TRUE(std::string(via) == "AddComponent" || host == nullptr);
                } else {
                    ASSERT_NE(host, nullptr);
                    EXPECT_EQ(host->GetComponents<Probe>().size(), 1u) << "the other Probe stays";
                }
                Frame();
                if (!wholeObject) DestroyImmediate(host);
                g_armNext = {};
            }
}

// A component that destroys, at once, its own object, its parent or the root from one of its
// callbacks, while that callback was called for some operation on the tree. Every component
// that woke hears OnDestroy exactly once if its object went, after its OnDisable; nothing is
// heard after OnDestroy; what the operation and the callback did not reach is untouched.
TEST_F(Lifetime, DescendantDestroyingItselfOrAnAncestorFromItsCallbacks) {
    struct Case {
        const char* callback;   // of the child's Probe
        const char* operation;  // what calls it
    };
    const Case cases[] = {
        {"Awake", "activate root"},
        {"OnEnable", "activate root"},
        {"OnEnable", "enable component"},
        {"OnDisable", "deactivate root"},
        {"OnDisable", "deactivate child"},
        {"OnDisable", "disable component"},
        {"OnDisable", "destroy root now"},
        {"OnDisable", "destroy parent at frame end"},
        {"OnDisable", "destroy component now"},
        {"OnDestroy", "destroy child now"},
        {"OnDestroy", "destroy root now"},
        {"OnDestroy", "destroy parent at frame end"},
        {"OnDestroy", "destroy component now"},
    };
    for (const Case& k : cases)
        for (const char* target : {"child", "parent", "root"}) {
            const std::string op = k.operation;
            SCOPED_TRACE(std::string(k.callback) + " of the child destroys the " + target + "; " + op);
            g_events.clear();
            GameObject* root = GameObject::Create("root");
            if (op == "activate root") root->SetActive(false);
            GameObject* parent = GameObject::Create("parent", root->transform());
            GameObject* child = GameObject::Create("child", parent->transform());
            GameObject* sibling = GameObject::Create("sibling", parent->transform());
            GameObject* other = GameObject::Create("other");  // untouched by everything
            for (GameObject* g : {root, parent, sibling, other}) Label(g);
            // Two components on the child, so that the pass over its components goes on after
            // the one that destroyed.
            GameObject* victim = std::string(target) == "child"    ? child
                                 : std::string(target) == "parent" ? parent
                                                                   : root;
            const bool toggles = op == "enable component" || op == "disable component";
            g_armNext = {"child", toggles ? "" : k.callback, [victim](Probe&) { DestroyImmediate(victim); }};
            Probe* armed = child->AddComponent<Probe>();
            g_armNext.label = "child2";
            child->AddComponent<Probe>();
            if (toggles) {
                // Awake has run; re-arm for the enable or disable that follows.
                if (op == "enable component") armed->SetEnabled(false);
                armed->when = k.callback;
                armed->action = [victim](Probe&) { DestroyImmediate(victim); };
            }
            Frame();

            const Ref<GameObject> refs[] = {root, parent, child, sibling, other};
            const char* labels[] = {"root", "parent", "child", "sibling", "other"};
            if (op == "activate root")
                root->SetActive(true);
            else if (op == "enable component")
                armed->SetEnabled(true);
            else if (op == "deactivate root")
                root->SetActive(false);
            else if (op == "deactivate child")
                child->SetActive(false);
            else if (op == "disable component")
                armed->SetEnabled(false);
            else if (op == "destroy root now")
                DestroyImmediate(root);
            else if (op == "destroy parent at frame end")
                Destroy(parent);
            else if (op == "destroy child now")
                DestroyImmediate(child);
            else if (op == "destroy component now")
                DestroyImmediate(armed);
            Frame();
            Frame();

            EXPECT_FALSE(refs[std::string(target) == "child" ? 2 : std::string(target) == "parent" ? 1 : 0]);
            EXPECT_TRUE(refs[4]);
            for (int i = 0; i < 5; ++i) {
                const std::string l = labels[i];
                const int awoke = Count(l + ".Awake");
                EXPECT_LE(awoke, 1) << l;
                EXPECT_EQ(Count(l + ".OnDestroy"), refs[i] ? 0 : awoke) << l;
            }
            EXPECT_LE(Count("child.OnDestroy"), 1);
            EXPECT_LE(Count("child2.OnDestroy"), Count("child2.Awake"));
            for (const Ref<GameObject>& r : {refs[0], refs[4]})
                if (r) DestroyImmediate(r.Get());
        }
}

// From OnDisable, a child destroys at once the object of the pass that is disabling it and
// that object's sibling: the pass over the children goes on over what is left, and every
// remaining child is disabled (none skipped by the shift of the list).
TEST_F(Lifetime, ChildrenLoopOfADeactivationGoesOnWhenAChildDestroysItselfOrASibling) {
    GameObject* root = GameObject::Create("root");
    std::vector<GameObject*> kids;
    for (int i = 0; i < 4; ++i)
        kids.push_back(GameObject::Create("k" + std::to_string(i), root->transform()));
    for (GameObject* k : kids) Label(k);
    Probe* first = kids[0]->GetComponent<Probe>();
    GameObject* self = kids[0];
    GameObject* next = kids[1];
    first->when = "OnDisable";
    first->action = [self, next](Probe&) {
        DestroyImmediate(next);
        DestroyImmediate(self);
    };
    root->SetActive(false);
    for (int i = 2; i < 4; ++i) {
        EXPECT_EQ(Count("k" + std::to_string(i) + ".OnDisable"), 1) << i;
        EXPECT_FALSE(kids[static_cast<size_t>(i)]->GetComponent<Probe>()->isActiveAndEnabled());
    }
    EXPECT_EQ(root->transform()->childCount(), 2);
    root->SetActive(true);
    EXPECT_EQ(Count("k2.OnEnable"), 2);
    DestroyImmediate(root);
}

// Callbacks that throw: the failure is logged once, naming the callback, the rest of that pass
// and of the frame runs, and the next frame runs normally.
TEST_F(Lifetime, ACallbackThatThrowsIsLoggedAndTheFrameGoesOn) {
    const char* kinds[] = {"Awake",
                           "OnEnable",
                           "Start",
                           "FixedUpdate",
                           "Update",
                           "LateUpdate",
                           "OnDisable",
                           "OnDestroy",
                           "tween completion",
                           "sequence callback",
                           "task continuation",
                           "frame hook"};
    for (const char* kind : kinds) {
        const std::string k = kind;
        SCOPED_TRACE(k);
        g_events.clear();
        LogCapture log;
        GameObject* bad = GameObject::Create("bad");
        GameObject* good = GameObject::Create("good");
        Ref<GameObject> badRef(bad);
        int tweenDone = 0;
        int hookRuns = 0;
        int hook = 0;
        Task<> task;
        bool isComponentCallback = k.find(' ') == std::string::npos;
        if (isComponentCallback) {
            bad->SetActive(false);
            g_armNext.label = "bad";
            Probe* p = bad->AddComponent<Probe>();
            p->throwFrom = k;
            g_armNext.label = "bad2";
            bad->AddComponent<Probe>();  // after the failing one: its pass must reach it
            bad->SetActive(true);
        } else if (k == "tween completion") {
            Tween::To([] { return 0.0f; }, [](float) {}, 1, 0.01f)->OnComplete([] {
                throw std::runtime_error("completion");
            });
            Tween::To([] { return 0.0f; }, [](float) {}, 1, 0.01f)->OnComplete([&] { ++tweenDone; });
        } else if (k == "sequence callback") {
            Tween::Sequence()
                ->AppendInterval(0.01f)
                ->AppendCallback([] { throw std::runtime_error("callback"); })
                ->OnComplete([&] { ++tweenDone; });
        } else if (k == "task continuation") {
            task = [](int* done) -> Task<> {
                co_await Async::Delay(0.01f);
                ++*done;
                throw std::runtime_error("continuation");
            }(&tweenDone);
        } else if (k == "frame hook") {
            hook = engine.AddHook(FramePhase::Animation, [&] {
                ++hookRuns;
                throw std::runtime_error("hook");
            });
        }
        Label(good);
        Frame(0.02f);
        Frame(0.02f);
        if (k == "OnDisable") bad->SetActive(false);
        if (k == "OnDestroy") DestroyImmediate(bad);
        EXPECT_FALSE(engine.inFrame());
        Frame(0.02f);
        EXPECT_EQ(Count("good.Update"), 3) << "every frame ran its Update pass";
        EXPECT_EQ(Count("good.LateUpdate"), 3);
        if (isComponentCallback) {
            EXPECT_GE(Count("bad." + k), 1);
            EXPECT_EQ(log.Count(LogLevel::Error, "Probe." + k + " on"), Count("bad." + k))
                << "each failure logged once, naming the callback";
            const char* after =
                k == "OnDestroy" ? "bad2.OnDestroy" : (k == "OnDisable" ? "bad2.OnDisable" : nullptr);
            if (after) {
                EXPECT_EQ(Count(after), 1) << "the object's other components are still reached";
            }
            if (k == "Update") {
                EXPECT_EQ(Count("bad2.Update"), 3);
            }
            if (k == "OnDestroy") {
                EXPECT_FALSE(badRef);
            }
        } else if (k == "tween completion" || k == "sequence callback") {
            EXPECT_EQ(tweenDone, 1);
            EXPECT_EQ(log.Count(LogLevel::Error), 1);
        } else if (k == "task continuation") {
            EXPECT_EQ(tweenDone, 1);
            EXPECT_TRUE(task.IsFaulted());
        } else {
            EXPECT_EQ(hookRuns, 3);
            EXPECT_EQ(log.Count(LogLevel::Error), 3);
            engine.RemoveHook(hook);
        }
        for (GameObject* g : {badRef.Get(), good})
            if (g) DestroyImmediate(g);
    }
}
