#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PairTable.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {
namespace {

// Box2D degenerates on shapes of no extent; a collider sized or scaled to zero keeps this much.
constexpr float kMinExtent = 1e-4f;
constexpr uint32_t kNoSlot = UINT32_MAX;

struct Pose {
    b2Vec2 position;
    float angle = 0;
    Vector2 scale{1, 1};  // absolute world scale
};

// The body sits at the shape's centre, so an offset change is only a move. The angle follows
// the object's world x axis; a mirrored object turns its box by a half turn, which a box does
// not notice.
Pose ComputePose(const Collider2D& c) {
    const Transform* t = c.transform();
    Vector3 centre = t->TransformPoint(Vector3(c.offset.x, c.offset.y, 0));
    Vector3 right = t->right();
    Vector3 s = t->lossyScale();
    Pose p;
    p.position.Set(centre.x, centre.y);
    p.angle = (right.x == 0 && right.y == 0) ? 0.0f : std::atan2(right.y, right.x);
    p.scale = {std::fabs(s.x), std::fabs(s.y)};
    return p;
}

// Writes the collider's scaled shape into a Box2D shape of the same kind. Box2D allows a
// fixture's shape to change in place as long as the vertex count stays, which keeps the
// fixture's contacts: a collider that grows while touching goes on touching.
// Box2D pads polygons with a skin of b2_polygonRadius; the box is made that much smaller so
// that its tested outline is the collider's own (corners rounded by the skin).
void ApplyShape(b2Shape& shape, const ColliderShape& s, Vector2 scale) {
    if (s.kind == ColliderShape::Kind::Box) {
        float hx = std::max(std::fabs(s.size.x) * scale.x * 0.5f - b2_polygonRadius, kMinExtent);
        float hy = std::max(std::fabs(s.size.y) * scale.y * 0.5f - b2_polygonRadius, kMinExtent);
        static_cast<b2PolygonShape&>(shape).SetAsBox(hx, hy);
    } else {
        auto& circle = static_cast<b2CircleShape&>(shape);
        circle.m_p.SetZero();
        circle.m_radius = std::max(std::fabs(s.radius) * std::max(scale.x, scale.y), kMinExtent);
    }
}

}  // namespace

struct PhysicsWorld::Impl final : public b2ContactListener, public b2ContactFilter {
    // One body record per collider in the world; freed records are reused.
    struct Slot {
        Collider2D* collider = nullptr;
        b2Body* body = nullptr;
        b2Fixture* fixture = nullptr;
        uint32_t serial = 0;  // the collider's serial while it is here, 0 when free
        uint32_t activeIndex = 0;
        uint32_t nextFree = kNoSlot;
        uint64_t poseVersion = 0;
        Vector2 offset{};
        Vector2 scale{1, 1};
        ColliderShape shape{};
        int layer = 0;
    };
    // A touching pair, by slot, with the serials that tell a later collider in the same slot
    // apart. `announced` is set once Enter has gone out; only announced pairs get Exit.
    struct Pair {
        uint32_t a, b;
        uint32_t serialA, serialB;
        uint32_t announced;
    };
    struct Event {
        uint32_t a, b;
        bool begin;
    };
    // Exit reports hold weak references: by the time they are sent, callbacks may have
    // destroyed either side, and a dead collider must not be handed to anyone.
    struct ExitReport {
        Ref<Collider2D> a, b;
    };
    enum class Kind { Enter, Stay, Exit };

    Impl(PhysicsWorld& owner, Engine& engine) : owner(owner), engine(engine), world(b2Vec2(0, 0)) {
        world.SetAllowSleeping(false);
        world.SetContinuousPhysics(false);
        world.SetSubStepping(false);
        world.SetContactListener(this);
        world.SetContactFilter(this);
        layers.LoadFromSettings();
    }

    ~Impl() override {
        // Colliders that are somehow still here must not call into a dead world later.
        for (uint32_t idx : active) {
            Slot& s = slots[idx];
            if (s.collider) {
                s.collider->world_ = nullptr;
                s.collider->serial_ = 0;
            }
        }
        world.SetContactListener(nullptr);
        world.SetContactFilter(nullptr);
    }

    // ---- Box2D contact events, recorded during the step and acted on after it ----

    void BeginContact(b2Contact* contact) override { Record(contact, true); }
    void EndContact(b2Contact* contact) override { Record(contact, false); }

    void Record(b2Contact* contact, bool begin) {
        // Outside a step Box2D only ends contacts because a body is being removed, and Remove
        // settles those pairs itself.
        if (!inStep) return;
        auto a = static_cast<uint32_t>(contact->GetFixtureA()->GetUserData().pointer);
        auto b = static_cast<uint32_t>(contact->GetFixtureB()->GetUserData().pointer);
        events.push_back({a, b, begin});
    }

    // Box2D's own bit test, counted: the broadphase still enumerates pairs of layers that ignore
    // each other (only the overlap test is saved), and the profile should show how many.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        bool tested = b2ContactFilter::ShouldCollide(a, b);
        ++(tested ? profile.newCandidates : profile.ignoredPairs);
        return tested;
    }

    // ---- joining and leaving ----

    void Add(Collider2D* c) {
        if (c->serial_ != 0) return;
        if (world.IsLocked()) {
            Log::Error("PhysicsWorld: a collider cannot join during a Box2D step");
            return;
        }
        uint32_t idx;
        if (freeHead != kNoSlot) {
            idx = freeHead;
            freeHead = slots[idx].nextFree;
        } else {
            idx = static_cast<uint32_t>(slots.size());
            slots.emplace_back();
        }
        if (++lastSerial == 0) ++lastSerial;
        Slot& s = slots[idx];
        s = Slot{};
        s.collider = c;
        s.serial = lastSerial;
        s.activeIndex = static_cast<uint32_t>(active.size());
        s.layer = c->gameObject()->layer();
        s.poseVersion = c->transform()->poseVersion();
        s.offset = c->offset;
        s.shape = c->Shape();
        Pose pose = ComputePose(*c);
        s.scale = pose.scale;

        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.position = pose.position;
        bd.angle = pose.angle;
        bd.allowSleep = false;
        bd.awake = true;
        bd.gravityScale = 0;
        bd.userData.pointer = idx;
        s.body = world.CreateBody(&bd);

        b2PolygonShape box;
        b2CircleShape circle;
        b2Shape* shape = s.shape.kind == ColliderShape::Kind::Box ? static_cast<b2Shape*>(&box) : &circle;
        ApplyShape(*shape, s.shape, s.scale);
        b2FixtureDef fd;
        fd.shape = shape;
        fd.isSensor = true;
        fd.density = 0;  // no mass computation: nothing here is simulated
        fd.filter = FilterFor(s.layer);
        fd.userData.pointer = idx;
        s.fixture = s.body->CreateFixture(&fd);

        active.push_back(idx);
        c->world_ = &owner;
        c->slot_ = idx;
        c->serial_ = s.serial;
        if (!c->isTrigger && !warnedSolid) {
            warnedSolid = true;
            Log::Warning("PhysicsWorld: \"" + c->gameObject()->name() +
                         "\" has a collider with isTrigger off; contacts are reported as triggers all the same");
        }
    }

    // Takes the collider out and returns the reports its pairs owe, appended to `reports`.
    void Detach(Collider2D* c, std::vector<ExitReport>* reports) {
        uint32_t idx = c->slot_;
        if (c->serial_ == 0 || idx >= slots.size() || slots[idx].collider != c) return;
        Slot& s = slots[idx];
        for (b2ContactEdge* e = s.body->GetContactList(); e; e = e->next) {
            auto other = static_cast<uint32_t>(e->other->GetUserData().pointer);
            uint32_t pi = table.Find(PairTable::PairKey(idx, other));
            if (pi == PairTable::kNone) continue;
            bool announced = pairs[pi].announced != 0;
            RemovePairAt(pi);
            if (announced && reports) reports->push_back({Ref<Collider2D>(c), Ref<Collider2D>(slots[other].collider)});
        }
        world.DestroyBody(s.body);

        uint32_t last = active.back();
        active[s.activeIndex] = last;
        slots[last].activeIndex = s.activeIndex;
        active.pop_back();
        s = Slot{};
        s.nextFree = freeHead;
        freeHead = idx;

        c->world_ = nullptr;
        c->slot_ = 0;
        c->serial_ = 0;
    }

    void Remove(Collider2D* c) {
        if (world.IsLocked()) {
            Log::Error("PhysicsWorld: a collider cannot leave during a Box2D step");
            return;
        }
        // The reports go out after the world is consistent again, since the callbacks may add,
        // remove or destroy colliders (this function may run again inside them). The list is a
        // stack shared by such nested calls: each one sends and drops only its own part.
        size_t base = leaveReports.size();
        Detach(c, &leaveReports);
        for (size_t i = base; i < leaveReports.size(); ++i) {
            ExitReport r = leaveReports[i];
            SendExit(r);
        }
        leaveReports.resize(base);
    }

    void RemovePairAt(uint32_t pi) {
        const Pair& p = pairs[pi];
        table.Erase(PairTable::PairKey(p.a, p.b));
        uint32_t last = static_cast<uint32_t>(pairs.size() - 1);
        if (pi != last) {
            pairs[pi] = pairs[last];
            table.Set(PairTable::PairKey(pairs[pi].a, pairs[pi].b), pi);
        }
        pairs.pop_back();
    }

    // ---- layers ----

    uint16_t CategoryFor(int layer) {
        if (category[layer] != 0) return category[layer];
        // Box2D filters with 16 category bits; layers get one each as they come into use.
        if (nextCategoryBit < 16) {
            category[layer] = static_cast<uint16_t>(1u << nextCategoryBit++);
        } else {
            category[layer] = 0x8000;
            Log::Error("PhysicsWorld: more than 16 layers hold colliders; layer " + std::to_string(layer) +
                       " shares its filter bit with another, so their ignore settings are shared too");
        }
        // Layers that ignore this one must now leave its bit out of their masks.
        uint32_t affected = 0;
        for (int l = 0; l < PhysicsLayers::kCount; ++l)
            if (layers.Ignores(l, layer)) affected |= 1u << l;
        Refilter(affected);
        return category[layer];
    }

    b2Filter FilterFor(int layer) {
        b2Filter f;
        f.categoryBits = CategoryFor(layer);
        uint16_t mask = 0xFFFF;
        uint32_t ignored = layers.IgnoredBy(layer);
        for (int l = 0; l < PhysicsLayers::kCount; ++l)
            if ((ignored >> l) & 1u) mask = static_cast<uint16_t>(mask & ~category[l]);
        f.maskBits = mask;
        f.groupIndex = 0;
        return f;
    }

    // New filter data for the fixtures on the given layers (a bit per layer).
    void Refilter(uint32_t layerBits) {
        if (layerBits == 0) return;
        for (uint32_t idx : active) {
            Slot& s = slots[idx];
            if ((layerBits >> s.layer) & 1u) SetFilter(s);
        }
    }

    void SetFilter(Slot& s) {
        s.fixture->SetFilterData(FilterFor(s.layer));
        // A refiltered proxy is paired again only when Box2D next looks for new contacts; a
        // transform set (even to the same pose) makes that happen at the start of the coming
        // step rather than at its end, so a pair let in now touches at that step.
        s.body->SetTransform(s.body->GetPosition(), s.body->GetAngle());
    }

    // ---- the step ----

    void SyncAll() {
        for (uint32_t idx : active) {
            Slot& s = slots[idx];
            Collider2D* c = s.collider;
            const Transform* t = c->transform();
            uint64_t version = t->poseVersion();
            ColliderShape shape = c->Shape();
            bool moved = version != s.poseVersion || c->offset != s.offset;
            bool reshaped = !(shape == s.shape);
            if (moved || reshaped) {
                Pose pose = ComputePose(*c);
                if (pose.scale != s.scale) reshaped = true;
                if (reshaped) {
                    ApplyShape(*s.fixture->GetShape(), shape, pose.scale);
                    s.shape = shape;
                    s.scale = pose.scale;
                }
                // Also refreshes the broadphase bounds after a reshape.
                s.body->SetTransform(pose.position, pose.angle);
                s.poseVersion = version;
                s.offset = c->offset;
            }
            int layer = c->gameObject()->layer();
            if (layer != s.layer) {
                s.layer = layer;
                SetFilter(s);
            }
        }
    }

    void Step(float dt) {
        if (dispatching) {
            Log::Error("PhysicsWorld::Step: called from a contact callback; ignored");
            return;
        }
        ++steps;
        profile.ignoredPairs = 0;
        profile.newCandidates = 0;
        auto t0 = std::chrono::steady_clock::now();
        SyncAll();
        auto t1 = std::chrono::steady_clock::now();
        inStep = true;
        world.Step(dt, 1, 1);
        inStep = false;
        auto t2 = std::chrono::steady_clock::now();
        Collect();
        dispatching = true;
        Dispatch();
        dispatching = false;
        auto t3 = std::chrono::steady_clock::now();
        auto ms = [](auto a, auto b) { return std::chrono::duration<float, std::milli>(b - a).count(); };
        const b2Profile& p = world.GetProfile();
        profile.sync = ms(t0, t1);
        profile.box2d = ms(t1, t2);
        profile.collide = p.collide;
        profile.solve = p.solve;
        profile.broadphase = p.broadphase;
        profile.reports = ms(t2, t3);
    }

    // Turns the step's events into this step's reports. The pair list then holds exactly the
    // pairs touching now; the reports are snapshots, checked again as they go out.
    void Collect() {
        for (const Event& e : events) {
            uint64_t key = PairTable::PairKey(e.a, e.b);
            uint32_t pi = table.Find(key);
            if (e.begin) {
                if (pi != PairTable::kNone) continue;
                uint32_t a = std::min(e.a, e.b), b = std::max(e.a, e.b);
                Pair p{a, b, slots[a].serial, slots[b].serial, 0};
                table.Set(key, static_cast<uint32_t>(pairs.size()));
                pairs.push_back(p);
                enters.push_back(p);
            } else {
                if (pi == PairTable::kNone) continue;
                Pair p = pairs[pi];
                RemovePairAt(pi);
                if (p.announced) exits.push_back({Ref<Collider2D>(slots[p.a].collider), Ref<Collider2D>(slots[p.b].collider)});
            }
        }
        events.clear();
        // In slot order, which is mostly creation and so memory order: the callbacks then walk
        // the objects far more cache-friendly than in the order contacts happened to begin.
        stays.assign(pairs.begin(), pairs.end());
        std::sort(stays.begin(), stays.end(), [](const Pair& x, const Pair& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; });
    }

    bool StillPaired(const Pair& p) const { return slots[p.a].serial == p.serialA && slots[p.b].serial == p.serialB; }

    // Enter for new pairs, then Stay for every touching pair (new ones included, so a pair that
    // touches for n steps gets n Stays), then Exit for lost pairs.
    void Dispatch() {
        for (const Pair& p : enters) {
            if (!StillPaired(p)) continue;
            uint32_t pi = table.Find(PairTable::PairKey(p.a, p.b));
            if (pi == PairTable::kNone) continue;
            pairs[pi].announced = 1;
            SendPair(p, Kind::Enter);
        }
        for (const Pair& p : stays)
            if (StillPaired(p)) SendPair(p, Kind::Stay);
        for (size_t i = 0; i < exits.size(); ++i) {
            ExitReport r = exits[i];
            SendExit(r);
        }
        enters.clear();
        stays.clear();
        exits.clear();
    }

    void SendPair(const Pair& p, Kind kind) {
        if (!Send(p, slots[p.a].collider, slots[p.b].collider, kind)) return;
        Send(p, slots[p.b].collider, slots[p.a].collider, kind);
    }

    // Calls every active, enabled component of `self`'s object; false once a callback has ended
    // the pair (left or destroyed either collider), after which nothing more is sent for it.
    bool Send(const Pair& p, Collider2D* self, Collider2D* other, Kind kind) {
        GameObject* go = self->gameObject();
        for (size_t i = 0; i < go->components().size(); ++i) {
            Component* comp = go->components()[i].get();
            if (!comp->enabled() || !go->activeInHierarchy()) continue;
            if (kind == Kind::Enter)
                comp->OnTriggerEnter2D(other);
            else
                comp->OnTriggerStay2D(other);
            if (!StillPaired(p)) return false;
        }
        return true;
    }

    void SendExit(const ExitReport& r) {
        if (!SendExitTo(r.a, r.b)) return;
        SendExitTo(r.b, r.a);
    }

    // A collider that has left the world (before or during this report) hears its own
    // departure: its object may be going inactive or being destroyed, so its enabled components
    // hear the Exit even though the object no longer counts as active. Both objects still exist
    // whenever a callback is made.
    bool SendExitTo(const Ref<Collider2D>& selfRef, const Ref<Collider2D>& otherRef) {
        Collider2D* self = selfRef.Get();
        Collider2D* other = otherRef.Get();
        if (!self || !other) return false;
        GameObject* go = self->gameObject();
        for (size_t i = 0; i < go->components().size(); ++i) {
            Component* comp = go->components()[i].get();
            bool departed = !self->inWorld();
            if (departed ? !comp->enabled() : !comp->isActiveAndEnabled()) continue;
            comp->OnTriggerExit2D(other);
            if (!selfRef.Get() || !otherRef.Get()) return false;
        }
        return true;
    }

    // ---- queries ----

    struct CircleQuery final : public b2QueryCallback {
        Impl* impl;
        const b2CircleShape* circle;
        b2Transform xf;
        uint32_t mask;
        std::vector<Collider2D*>* results;
        bool ReportFixture(b2Fixture* f) override {
            const Slot& s = impl->slots[static_cast<uint32_t>(f->GetUserData().pointer)];
            if (((mask >> s.layer) & 1u) == 0) return true;
            if (b2TestOverlap(circle, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform())) results->push_back(s.collider);
            return true;
        }
    };

    int OverlapCircle(Vector2 point, float radius, std::vector<Collider2D*>& results, int layerMask) {
        results.clear();
        if (owner.autoSyncTransforms) SyncAll();
        b2CircleShape circle;
        circle.m_radius = std::max(radius, 0.0f);
        CircleQuery q;
        q.impl = this;
        q.circle = &circle;
        q.xf.Set(b2Vec2(point.x, point.y), 0);
        q.mask = static_cast<uint32_t>(layerMask);
        q.results = &results;
        b2AABB box;
        box.lowerBound.Set(point.x - circle.m_radius, point.y - circle.m_radius);
        box.upperBound.Set(point.x + circle.m_radius, point.y + circle.m_radius);
        world.QueryAABB(&q, box);
        return static_cast<int>(results.size());
    }

    PhysicsWorld& owner;
    Engine& engine;
    b2World world;
    PhysicsLayers layers;
    std::array<uint16_t, PhysicsLayers::kCount> category{};
    int nextCategoryBit = 0;

    std::vector<Slot> slots;
    std::vector<uint32_t> active;  // slots in use, in no particular order
    uint32_t freeHead = kNoSlot;
    uint32_t lastSerial = 0;

    PairTable table;           // pair key -> index in `pairs`
    std::vector<Pair> pairs;   // every touching pair
    std::vector<Event> events;
    std::vector<Pair> enters, stays;
    std::vector<ExitReport> exits, leaveReports;

    PhysicsStepProfile profile;
    int steps = 0;
    int hookId = 0;
    bool inStep = false;
    bool dispatching = false;
    bool warnedSolid = false;
};

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(*this, engine)) {
    impl_->hookId = engine.AddHook(FramePhase::FixedStep, [this] { Step(impl_->engine.time().fixedDeltaTime); });
}

PhysicsWorld::~PhysicsWorld() { impl_->engine.RemoveHook(impl_->hookId); }

PhysicsWorld* PhysicsWorld::Current() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) {
        Log::Error("PhysicsWorld: no engine is running");
        return nullptr;
    }
    return &e->Service<PhysicsWorld>();
}

void PhysicsWorld::Step(float dt) { impl_->Step(dt); }
void PhysicsWorld::SyncTransforms() { impl_->SyncAll(); }

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vector2 point, float radius, int layerMask) {
    std::vector<Collider2D*> out;
    impl_->OverlapCircle(point, radius, out, layerMask);
    return out;
}

int PhysicsWorld::OverlapCircle(Vector2 point, float radius, std::vector<Collider2D*>& results, int layerMask) {
    return impl_->OverlapCircle(point, radius, results, layerMask);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!impl_->layers.SetIgnore(a, b, ignore)) {
        Log::Error("Physics2D.IgnoreLayerCollision: layers must be 0 to 31 (got " + std::to_string(a) + ", " +
                   std::to_string(b) + ")");
        return;
    }
    impl_->Refilter((1u << a) | (1u << b));
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return impl_->layers.Ignores(a, b); }

bool PhysicsWorld::SetLayerName(int layer, std::string name) { return impl_->layers.SetLayerName(layer, std::move(name)); }

void PhysicsWorld::ReloadLayers() {
    impl_->layers.LoadFromSettings();
    impl_->Refilter(~0u);
}

const PhysicsLayers& PhysicsWorld::layers() const { return impl_->layers; }

int PhysicsWorld::stepCount() const { return impl_->steps; }
int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->active.size()); }
int PhysicsWorld::touchingPairCount() const { return static_cast<int>(impl_->pairs.size()); }
int PhysicsWorld::candidatePairCount() const { return impl_->world.GetContactCount(); }
const PhysicsStepProfile& PhysicsWorld::lastStepProfile() const { return impl_->profile; }

void PhysicsWorld::Add(Collider2D* collider) { impl_->Add(collider); }
void PhysicsWorld::Remove(Collider2D* collider) { impl_->Remove(collider); }
void PhysicsWorld::Forget(Collider2D* collider) { impl_->Detach(collider, nullptr); }

}  // namespace engine
