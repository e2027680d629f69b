// A crowd of moving trigger circles whose every callback (Awake, OnEnable, Start, FixedUpdate,
// Update, LateUpdate, OnDisable, OnDestroy, trigger Enter/Stay/Exit, tween completions and
// sequence callbacks, task continuations) now and then destroys (at once or at the end of the
// frame), deactivates, re-parents, copies, moves or adds components to a random object, for
// thousands of frames. Run under the sanitizers (the debug build), it shows that nothing reads
// freed memory; beside it a brute-force model of the same scene checks every trigger report.
//
// The model, per ordered pair of colliders (listener side, other side): a side is "in" from the
// Enter its listener heard to the Exit it heard. Rules checked:
//   - Enter only on a side that is out, Stay and Exit only on one that is in; at most one Stay
//     per side per step; Enter and Stay only inside a step, on colliders that were in the world
//     when the step began and have not left during it, heard by an active, enabled listener.
//   - At the end of each step, for every pair of colliders that were in the world when it began
//     and did not leave during it (disabled, deactivated, destroyed, even if back since), on
//     layers that test each other: both sides are in, each with this step's Stay, exactly when
//     their circles overlapped at the poses the step began with (all-pairs test). Any other
//     side is out: a collider that leaves has its Exits heard by both sides at once, and one
//     that joins (or comes back) during a step is not paired before the next one.
//   - Between steps no side is in whose colliders are gone or out of the world (a lost Exit).
//   - No callback, of any kind, reaches a component whose OnDestroy has run.
// Callbacks also throw now and then (the engine logs it and goes on); a step whose trigger
// reports a throw cut short, and the one after it, are held only to the rules of each report.
// A pair whose circles are within 1e-4 of touching is not judged at that step (float rounding
// of the world's own test).
//
// OSTRA_CHAOS_SEED sets the seed (printed on failure), OSTRA_CHAOS_FRAMES the length and
// OSTRA_CHAOS_OBJECTS the crowd, for longer runs on demand.

#include "support/EngineFixture.h"

#include "engine/async/Async.h"
#include "engine/core/Random.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/Tween.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

using namespace engine;

namespace {

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

class Actor;

enum Op {
    kDestroyLater,
    kDestroyNow,
    kToggleActive,
    kReparent,
    kCopy,
    kAddExtra,
    kRemoveExtra,
    kToggleCollider,
    kDestroyCollider,
    kTeleport,
    kTween,
    kSequence,
    kTask,
    kKillTweens,
    kToggleExtra,
    kOpCount
};
const char* const kOpNames[kOpCount] = {"Destroy",
                                        "DestroyImmediate",
                                        "SetActive",
                                        "SetParent",
                                        "Instantiate",
                                        "AddComponent",
                                        "remove component",
                                        "collider enabled",
                                        "destroy collider",
                                        "teleport",
                                        "tween",
                                        "sequence",
                                        "task",
                                        "kill tweens completing",
                                        "extra enabled"};

struct Side {
    int lastStay = -1;
};

// The brute-force model, the random source and the registry of objects the operations pick from.
struct Model {
    RandomSource rng;
    PhysicsWorld* world = nullptr;
    std::vector<Ref<GameObject>> objects;
    int objectTarget = 200;
    float half = 9;  // the crowd lives in [-half, half]^2
    int depth = 0;   // operations running inside operations
    int step = 0;
    bool inStep = false;
    std::vector<std::string> faults;
    long opCounts[kOpCount] = {};
    std::unordered_map<std::string, long> opsFrom;  // by the callback they ran from
    long enters = 0, stays = 0, exits = 0, callbacks = 0, throws = 0;
    bool threwInStep = false;
    // The step after one that a throw cut short first sends the Exits it still owed, and their
    // handlers may move or make colliders before its poses are read: it too is held only to
    // the rules of each report.
    bool afterThrow = false;

    std::unordered_map<uint64_t, Side> in;  // sides that are in, by (listener << 32 | other)
    std::unordered_map<int, Ref<CircleCollider2D>> colliders;  // by instance id
    struct Snap {
        int id;
        float x, y, r;
        int layer;
    };
    std::vector<Snap> snapshot;
    std::unordered_set<int> snapIds, leftThisStep;
    std::vector<Task<>> tasks;
    // OSTRA_CHAOS_WATCH="id,id": prints the operations and the reports about these colliders.
    std::unordered_set<int> watch;
    bool Watched(int id) const { return watch.count(id) != 0; }

    static uint64_t Key(int self, int other) {
        return (static_cast<uint64_t>(self) << 32) | static_cast<uint32_t>(other);
    }
    void Fault(std::string what) {
        if (faults.size() < 40)
            faults.push_back("step " + std::to_string(step) + (inStep ? " (in it)" : "") + ": " + what);
    }
    bool Chance(float p) { return rng.value() < p; }
    GameObject* PickObject() {
        for (int tries = 0; tries < 8 && !objects.empty(); ++tries) {
            const size_t i = static_cast<size_t>(rng.Range(0, static_cast<int>(objects.size())));
            if (GameObject* g = objects[i].Get()) return g;
            objects[i] = objects.back();
            objects.pop_back();
        }
        return nullptr;
    }
    size_t LiveObjects() {
        std::erase_if(objects, [](const Ref<GameObject>& r) { return !r; });
        return objects.size();
    }
    void Register(GameObject* root);
    GameObject* Spawn();
    void RunOp(Actor* from, const char* callback);
    void BeginStep();
    void EndStep();
    void CheckBetweenSteps();
};

Model* g_model = nullptr;

// Something an operation adds: it listens to everything too, checks that it is never called
// after OnDestroy, and may itself operate.
class Extra : public Component {
    OSTRA_COMPONENT(Extra, Component)
public:
    bool destroyed = false;
    void Update() override { Heard("Update"); }
    void OnDisable() override { Heard("OnDisable"); }
    void OnDestroy() override {
        Heard("OnDestroy");
        destroyed = true;
    }
    void OnTriggerEnter2D(Collider2D* o) override { Trigger("Enter", o, true); }
    void OnTriggerStay2D(Collider2D* o) override { Trigger("Stay", o, true); }
    void OnTriggerExit2D(Collider2D* o) override { Trigger("Exit", o, false); }

private:
    void Heard(const char* callback) {
        if (!g_model) return;  // the engine's own teardown
        if (destroyed) g_model->Fault(std::string("Extra.") + callback + " after OnDestroy");
    }
    void Trigger(const char* kind, Collider2D* other, bool mustBeActive) {
        if (!g_model) return;
        Heard(kind);
        if (mustBeActive ? !isActiveAndEnabled() : !enabled())
            g_model->Fault(std::string("Extra heard ") + kind + " while off");
        (void)other->gameObject()->name();  // a freed other shows up under the sanitizer
    }
};

// Every crowd object's listener: feeds the model and operates from each of its callbacks.
class Actor : public Component {
    OSTRA_COMPONENT(Actor, Component)
public:
    float vx = 0, vy = 0;
    bool destroyed = false;
    bool registered = false;
    int colliderId = 0;
    Ref<CircleCollider2D> collider;

    static void Reflect(FieldTable<Actor>& t) { t.Field("vx", &Actor::vx).Field("vy", &Actor::vy); }

    void Awake() override {
        if (!g_model) return;
        Lifecycle("Awake");
        if (auto* c = gameObject()->GetComponent<CircleCollider2D>()) {
            collider = c;
            colliderId = c->GetInstanceID();
            g_model->colliders[colliderId] = c;
        }
        if (!registered) {
            registered = true;
            g_model->objects.emplace_back(gameObject());
        }
        Maybe("Awake", 0.05f);
    }
    void OnEnable() override {
        Lifecycle("OnEnable");
        Maybe("OnEnable", 0.05f);
    }
    void Start() override {
        Lifecycle("Start");
        Maybe("Start", 0.05f);
    }
    void FixedUpdate() override {
        if (!g_model) return;
        Lifecycle("FixedUpdate");
        Transform* t = transform();
        Vector3 p = t->localPosition();
        p.x += vx * 0.02f;
        p.y += vy * 0.02f;
        const float h = g_model->half;
        if (std::fabs(p.x) > h) vx = -vx;
        if (std::fabs(p.y) > h) vy = -vy;
        t->SetLocalPosition(p);
        Maybe("FixedUpdate", 0.004f);
    }
    void Update() override {
        Lifecycle("Update");
        Maybe("Update", 0.01f);
    }
    void LateUpdate() override {
        Lifecycle("LateUpdate");
        Maybe("LateUpdate", 0.01f);
    }
    void OnDisable() override {
        Lifecycle("OnDisable");
        Maybe("OnDisable", 0.05f);
    }
    void OnDestroy() override {
        Lifecycle("OnDestroy");
        destroyed = true;  // first: what follows may throw
        Maybe("OnDestroy", 0.05f);
    }
    void OnTriggerEnter2D(Collider2D* other) override {
        Report('E', other);
        Maybe("OnTriggerEnter2D", 0.03f);
    }
    void OnTriggerStay2D(Collider2D* other) override {
        Report('S', other);
        Maybe("OnTriggerStay2D", 0.002f);
    }
    void OnTriggerExit2D(Collider2D* other) override {
        Report('X', other);
        Maybe("OnTriggerExit2D", 0.03f);
    }

    // From a tween completion, a sequence callback or a task continuation bound to this actor:
    // the engine must never make one once it is destroyed.
    void Later(const char* what) {
        if (!g_model) return;
        if (destroyed) g_model->Fault(std::string(what) + " reached a destroyed actor");
        Maybe(what, 0.3f);
    }

protected:
    // Before a collider of this object leaves (its object goes inactive, it is disabled) or
    // just after (it was destroyed): the step is not to pair it any more.
    void OnObjectChanged() override {
        if (!g_model || !g_model->inStep || colliderId == 0) return;
        // (One that is out and about to join is not paired before the next step either, unless
        // it joins before the step's poses are read; see afterThrow.)
        CircleCollider2D* c = collider.Get();
        if (!c || (c->inWorld() && (!c->enabled() || !gameObject()->activeInHierarchy())))
            g_model->leftThisStep.insert(colliderId);
    }

private:
    void Lifecycle(const char* callback) {
        if (!g_model) return;
        ++g_model->callbacks;
        if (destroyed)
            g_model->Fault(std::string("Actor.") + callback + " after OnDestroy on " + gameObject()->name());
    }
    void Maybe(const char* callback, float p) {
        if (!g_model) return;
        if (g_model->Chance(p)) g_model->RunOp(this, callback);
        // Now and then the callback fails after its work. Not from Exit: a departure's Exits
        // come from inside whatever took the collider out, and a throw there would end them.
        const std::string_view name = callback;
        if (g_model->depth == 0 && name != "OnTriggerExit2D" && g_model->Chance(p * 0.05f)) {
            ++g_model->throws;
            // The trigger step ends its reports there (the rest come at the next step).
            if (g_model->inStep && name.starts_with("OnTrigger")) g_model->threwInStep = true;
            throw std::runtime_error(std::string("chaos in ") + callback);
        }
    }
    void Report(char kind, Collider2D* other) {
        if (!g_model) return;
        Model& m = *g_model;
        ++m.callbacks;
        if (destroyed) m.Fault("a trigger report reached a destroyed actor");
        auto* otherActor = other->gameObject()->GetComponent<Actor>();
        if (!otherActor || otherActor->destroyed) m.Fault("a trigger report names a destroyed other");
        CircleCollider2D* mine = collider.Get();
        if (!mine) {
            m.Fault("a report reached an actor without its collider");
            return;
        }
        const int self = colliderId;
        const int oid = other->GetInstanceID();
        auto what = [&] {
            return std::string(1, kind) + " " + std::to_string(self) + "<-" + std::to_string(oid);
        };
        const uint64_t key = Model::Key(self, oid);
        if (m.Watched(self) || m.Watched(oid))
            std::printf("step %d%s: %s\n", m.step, m.inStep ? " (in)" : "", what().c_str());
        auto it = m.in.find(key);
        if (kind == 'X') {
            ++m.exits;
            if (!enabled()) m.Fault(what() + ": Exit heard by a disabled listener");
            if (it == m.in.end())
                m.Fault(what() + ": Exit on a side that is out (doubled, or without Enter)");
            else
                m.in.erase(it);
            return;
        }
        if (!isActiveAndEnabled() || !mine->inWorld()) m.Fault(what() + ": heard by an inactive listener");
        if (!m.inStep) m.Fault(what() + ": Enter or Stay outside a step");
        if (!m.afterThrow && (!m.snapIds.count(self) || !m.snapIds.count(oid)))
            m.Fault(what() + ": a collider that was not in the world when the step began is paired");
        if (m.leftThisStep.count(self) || m.leftThisStep.count(oid))
            m.Fault(what() + ": a collider that left during the step is paired");
        if (kind == 'E') {
            ++m.enters;
            if (it != m.in.end())
                m.Fault(what() + ": Enter on a side that is in (doubled)");
            else
                m.in.emplace(key, Side{});
            return;
        }
        ++m.stays;
        if (it == m.in.end()) {
            m.Fault(what() + ": Stay on a side that is out (Enter lost)");
            return;
        }
        if (it->second.lastStay == m.step) m.Fault(what() + ": two Stays in one step");
        it->second.lastStay = m.step;
    }
};

Task<> LaterTask(Actor* a, float delay) {
    co_await Async::BindTo(a);
    co_await Async::Delay(delay);
    a->Later("a task continuation");
}

void Model::Register(GameObject* root) {
    for (Actor* a : root->GetComponentsInChildren<Actor>(true)) {
        if (a->registered) continue;
        a->registered = true;
        objects.emplace_back(a->gameObject());
    }
}

GameObject* Model::Spawn() {
    GameObject* go = GameObject::Create("crowd");
    const float roll = rng.value();
    go->SetLayer(roll < 0.1f ? 8 : roll < 0.55f ? 9 : 10);
    go->transform()->SetPosition({rng.Range(-half, half), rng.Range(-half, half), 0});
    go->AddComponent<CircleCollider2D>()->radius = rng.Range(0.2f, 0.8f);
    // Made with its velocity set before Awake can operate on it.
    go->SetActive(false);
    auto* a = go->AddComponent<Actor>();
    const float speed = rng.Range(0.5f, 3.0f), angle = rng.Range(0.0f, 6.2831853f);
    a->vx = speed * std::cos(angle);
    a->vy = speed * std::sin(angle);
    a->registered = true;
    objects.emplace_back(go);
    if (rng.value() < 0.95f) go->SetActive(true);
    return go;
}

void Model::RunOp(Actor* from, const char* callback) {
    if (depth >= 3) return;  // keeps the cascades of operations finite
    ++depth;
    const int op = rng.Range(0, kOpCount);
    GameObject* target = Chance(0.15f) ? from->gameObject() : PickObject();
    if (target) {
        ++opCounts[op];
        ++opsFrom[callback];
        if (!watch.empty()) {
            auto* fc = from->gameObject()->GetComponent<CircleCollider2D>();
            auto* tc = target->GetComponent<CircleCollider2D>();
            std::printf("step %d%s depth %d: %s of %d: %s on %d\n", step, inStep ? " (in)" : "", depth,
                        callback, fc ? fc->GetInstanceID() : 0, kOpNames[op], tc ? tc->GetInstanceID() : 0);
        }
        switch (op) {
            case kDestroyLater: Destroy(target); break;
            case kDestroyNow: DestroyImmediate(target); break;
            case kToggleActive: target->SetActive(!target->activeSelf()); break;
            case kReparent: {
                GameObject* parent = Chance(0.3f) ? nullptr : PickObject();
                int levels = 0;
                for (Transform* t = parent ? parent->transform() : nullptr; t; t = t->parent()) ++levels;
                if (parent &&
                    (parent == target || parent->transform()->IsChildOf(target->transform()) || levels > 3))
                    parent = nullptr;
                target->transform()->SetParent(parent ? parent->transform() : nullptr, Chance(0.5f));
                break;
            }
            case kCopy:
                if (objects.size() < static_cast<size_t>(objectTarget) * 3 / 2) {
                    Transform* parent = Chance(0.3f) && target->transform()->parent()
                                            ? target->transform()->parent()
                                            : nullptr;
                    if (GameObject* copy = Instantiate(target, parent)) Register(copy);
                }
                break;
            case kAddExtra: target->AddComponent<Extra>(); break;
            case kRemoveExtra:
            case kToggleExtra:
                if (auto* e = target->GetComponent<Extra>()) {
                    if (op == kToggleExtra)
                        e->SetEnabled(!e->enabled());
                    else if (Chance(0.5f))
                        DestroyImmediate(e);
                    else
                        Destroy(e);
                }
                break;
            case kToggleCollider:
                if (auto* c = target->GetComponent<CircleCollider2D>()) c->SetEnabled(!c->enabled());
                break;
            case kDestroyCollider:
                if (Chance(0.2f))
                    if (auto* c = target->GetComponent<CircleCollider2D>())
                        Chance(0.5f) ? DestroyImmediate(c) : Destroy(c);
                break;
            case kTeleport:
                target->transform()->SetPosition({rng.Range(-half, half), rng.Range(-half, half), 0});
                break;
            case kTween:
                if (auto* a = target->GetComponent<Actor>()) {
                    Tween::DOMove(target->transform(), {rng.Range(-half, half), rng.Range(-half, half), 0},
                                  rng.Range(0.0f, 0.3f))
                        ->SetDelay(Chance(0.5f) ? rng.Range(0.0f, 0.2f) : 0.0f)
                        ->OnComplete([a] { a->Later("a tween completion"); });
                }
                break;
            case kSequence:
                if (auto* a = target->GetComponent<Actor>()) {
                    Tween::Sequence()
                        ->AppendInterval(rng.Range(0.0f, 0.2f))
                        ->AppendCallback([a] { a->Later("a sequence callback"); })
                        ->SetLink(a)
                        ->OnComplete([a] { a->Later("a sequence completion"); });
                }
                break;
            case kTask:
                if (auto* a = target->GetComponent<Actor>()) {
                    if (tasks.size() > 256)
                        std::erase_if(tasks, [](const Task<>& t) { return t.IsCompleted(); });
                    tasks.push_back(LaterTask(a, rng.Range(0.0f, 0.2f)));
                }
                break;
            case kKillTweens: Tween::KillTarget(target->transform(), true); break;
            default: break;
        }
    }
    --depth;
}

void Model::BeginStep() {
    ++step;
    inStep = true;
    leftThisStep.clear();
    afterThrow = threwInStep;
    threwInStep = false;
    snapshot.clear();
    snapIds.clear();
    for (const Ref<GameObject>& ref : objects) {
        GameObject* g = ref.Get();
        if (!g) continue;
        auto* c = g->GetComponent<CircleCollider2D>();
        if (!c || !c->inWorld()) continue;
        const Vector3 p = g->transform()->position();
        const Vector3 s = g->transform()->lossyScale();
        const float r = c->radius * std::max(std::fabs(s.x), std::fabs(s.y));
        snapshot.push_back({c->GetInstanceID(), p.x, p.y, r, g->layer()});
        snapIds.insert(c->GetInstanceID());
        colliders[c->GetInstanceID()] = c;
    }
    if (static_cast<int>(snapshot.size()) != world->colliderCount())
        Fault("the world holds " + std::to_string(world->colliderCount()) + " colliders, the crowd " +
              std::to_string(snapshot.size()) + " in it");
}

void Model::EndStep() {
    if (threwInStep || afterThrow) {
        // The reports stopped at the throw; only the rules of each report held for this step.
        inStep = false;
        return;
    }
    // Every pair that should be in: both sides heard this step's Stay.
    std::unordered_set<uint64_t> judged;
    bool ignores[32][32];
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b) ignores[a][b] = world->GetIgnoreLayerCollision(a, b);
    std::vector<char> left(snapshot.size());
    for (size_t i = 0; i < snapshot.size(); ++i) left[i] = leftThisStep.count(snapshot[i].id) != 0;
    for (size_t i = 0; i < snapshot.size(); ++i) {
        const Snap& a = snapshot[i];
        if (left[i]) continue;
        for (size_t j = i + 1; j < snapshot.size(); ++j) {
            const Snap& b = snapshot[j];
            if (left[j] || ignores[a.layer][b.layer]) continue;
            const float dx = a.x - b.x, dy = a.y - b.y;
            const float reach = a.r + b.r + 1e-3f;
            if (dx * dx + dy * dy > reach * reach) continue;  // clearly apart
            const float gap = std::sqrt(dx * dx + dy * dy) - (a.r + b.r);
            if (std::fabs(gap) < 1e-4f) {
                judged.insert(Key(a.id, b.id));
                judged.insert(Key(b.id, a.id));
                continue;
            }
            if (gap >= 0) continue;
            for (auto [s, o] : {std::pair{a.id, b.id}, std::pair{b.id, a.id}}) {
                judged.insert(Key(s, o));
                auto it = in.find(Key(s, o));
                if (it == in.end())
                    Fault("side " + std::to_string(s) + "<-" + std::to_string(o) + " overlaps but is out");
                else if (it->second.lastStay != step)
                    Fault("side " + std::to_string(s) + "<-" + std::to_string(o) + " got no Stay this step");
            }
        }
    }
    // Every side that is in must be one of those.
    for (const auto& [key, side] : in) {
        if (judged.count(key)) continue;
        Fault("side " + std::to_string(key >> 32) + "<-" + std::to_string(static_cast<uint32_t>(key)) +
              " is in without overlapping (or its collider joined or left during the step)");
    }
    inStep = false;
}

void Model::CheckBetweenSteps() {
    for (auto it = in.begin(); it != in.end();) {
        const int s = static_cast<int>(it->first >> 32),
                  o = static_cast<int>(static_cast<uint32_t>(it->first));
        auto cs = colliders.find(s), co = colliders.find(o);
        CircleCollider2D* a = cs == colliders.end() ? nullptr : cs->second.Get();
        CircleCollider2D* b = co == colliders.end() ? nullptr : co->second.Get();
        if (!a || !b || !a->inWorld() || !b->inWorld()) {
            Fault("side " + std::to_string(s) + "<-" + std::to_string(o) +
                  " is in after a collider left (Exit lost)");
            it = in.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(colliders, [](const auto& kv) { return !kv.second; });
}

class CallbackChaos : public ostra_test::EngineFixture {
protected:
    void Run(int defaultObjects, int defaultFrames);
};

void CallbackChaos::Run(int defaultObjects, int defaultFrames) {
    const int seed = EnvInt("OSTRA_CHAOS_SEED", 20261224);
    const int frames = EnvInt("OSTRA_CHAOS_FRAMES", defaultFrames);
    const int objects = EnvInt("OSTRA_CHAOS_OBJECTS", defaultObjects);
    const std::string again = "OSTRA_CHAOS_SEED=" + std::to_string(seed) +
                              " OSTRA_CHAOS_FRAMES=" + std::to_string(frames) +
                              " OSTRA_CHAOS_OBJECTS=" + std::to_string(objects);
    SCOPED_TRACE("reproduce with " + again);
    Model model;
    g_model = &model;
    model.rng.InitState(static_cast<uint64_t>(seed));
    model.objectTarget = objects;
    if (const char* w = std::getenv("OSTRA_CHAOS_WATCH"))
        for (const char* p = w; *p;) {
            model.watch.insert(std::atoi(p));
            while (*p && *p != ',') ++p;
            if (*p) ++p;
        }
    // About two neighbours per circle.
    model.half = std::sqrt(static_cast<float>(model.objectTarget) * 1.6f) / 2;
    model.world = &engine.Service<PhysicsWorld>();
    engine.AddHook(
        FramePhase::FixedStep, [&] { model.BeginStep(); }, -1);
    engine.AddHook(
        FramePhase::FixedStep, [&] { model.EndStep(); }, 1);

    for (int f = 0; f < frames && model.faults.empty(); ++f) {
        if (model.LiveObjects() < static_cast<size_t>(model.objectTarget) * 4 / 5) {
            while (model.objects.size() < static_cast<size_t>(model.objectTarget)) model.Spawn();
        }
        Frame(0.02f);
        model.CheckBetweenSteps();
        if (f % 100 == 0) {
            // Some of the crowd is inactive for good otherwise; wake it now and then.
            for (int i = 0; i < 10; ++i)
                if (GameObject* g = model.PickObject()) g->SetActive(true);
        }
    }
    std::string summary = "steps " + std::to_string(model.step) + ", callbacks " +
                          std::to_string(model.callbacks) + ", Enter " + std::to_string(model.enters) +
                          ", Stay " + std::to_string(model.stays) + ", Exit " + std::to_string(model.exits) +
                          ", throws " + std::to_string(model.throws) + "; operations:";
    for (int i = 0; i < kOpCount; ++i)
        summary += std::string(" ") + kOpNames[i] + " " + std::to_string(model.opCounts[i]);
    std::string faults;
    for (const std::string& s : model.faults) faults += "\n  " + s;
    EXPECT_TRUE(model.faults.empty()) << again << faults << "\n" << summary;
    // The run must have exercised what it claims to.
    EXPECT_GT(model.enters, 1000) << summary;
    EXPECT_GT(model.exits, 1000) << summary;
    EXPECT_GT(model.throws, 0) << summary;
    for (int i = 0; i < kOpCount; ++i) EXPECT_GT(model.opCounts[i], 10) << kOpNames[i] << "; " << summary;
    for (const char* from :
         {"Awake", "OnEnable", "Start", "FixedUpdate", "Update", "LateUpdate", "OnDisable", "OnDestroy",
          "OnTriggerEnter2D", "OnTriggerStay2D", "OnTriggerExit2D", "a tween completion",
          "a sequence callback", "a sequence completion", "a task continuation"})
        EXPECT_GT(model.opsFrom[from], 0) << "no operation ran from " << from;
    std::printf("%s\n", summary.c_str());
    for (const Ref<GameObject>& r : model.objects)
        if (GameObject* g = r.Get(); g && !g->transform()->parent()) DestroyImmediate(g);
    model.tasks.clear();
    g_model = nullptr;
}

}  // namespace

// Small enough for the step to run on one thread; long, for the rare orders of events.
TEST_F(CallbackChaos, ManyFramesOfASmallCrowd) { Run(200, 1500); }

// Big enough for the step's pose sync, pair finding and comparison to be shared among the
// worker threads.
TEST_F(CallbackChaos, ACrowdBigEnoughToShareTheStep) { Run(1200, 120); }
