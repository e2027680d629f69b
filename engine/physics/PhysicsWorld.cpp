/*
 * Gives each collider that joins a slot in a set of parallel records, runs the stages of the fixed
 * step over those records, and passes the public calls on to them. A slot number is reused, so
 * each stay also gets a serial; pairs and reports carry both, which tells a former occupant from
 * the present one. The constructor hooks the step into the engine's fixed-step phase and the
 * destructor unhooks it. Callbacks may add or remove colliders while reports go out, so records
 * are made consistent before any report is sent.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/WorkerPool.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/step/ContactDispatch.h"
#include "engine/physics/step/PairFinding.h"
#include "engine/physics/step/PairMerge.h"
#include "engine/physics/step/PoseSync.h"
#include "engine/physics/step/TriggerQueries.h"
#include "engine/physics/step/TriggerRecords.h"

#include <chrono>

namespace engine {

using namespace trigger;

// The stages (see TriggerRecords.h) in their order, and the slots: a collider that joins gets a
// slot (a freed one first), one that leaves gives it back after its Exits are queued.
struct PhysicsWorld::Impl {
    Impl(PhysicsWorld& owner, Engine& engine) : owner(owner), w(engine) { w.layers.LoadFromSettings(); }

    ~Impl() {
        // Colliders that are somehow still here must not call into a dead world later.
        for (Track& t : w.track) {
            if (t.collider) {
                t.collider->world_ = nullptr;
                // Add turns away a collider whose serial is not 0, so clearing it lets the
                // collider join a world again.
                t.collider->serial_ = 0;
            }
        }
    }

    bool Holds(const Collider2D* c) const {
        // The size check must come before the indexing. The pointer comparison rejects a collider
        // that has the same slot number in another world.
        return c->serial_ != 0 && c->slot_ < w.track.size() && w.track[c->slot_].collider == c;
    }

    void Add(Collider2D* c) {
        if (c->serial_ != 0) return;
        uint32_t idx;
        // Freed slots form a list through nextFree, last freed first: after slots 3 and then 7 are
        // freed, the next collider gets 7 and the one after it 3.
        if (w.freeHead != kNoSlot) {
            idx = w.freeHead;
            w.freeHead = w.track[idx].nextFree;
        } else {
            // The five arrays grow together, so one index fits them all. Growing can move the
            // records, so references into them are taken only afterwards.
            idx = static_cast<uint32_t>(w.track.size());
            w.track.emplace_back();
            w.geo.emplace_back();
            w.cold.emplace_back();
            w.hot.emplace_back();
            w.tally.emplace_back();
        }
        // Serial 0 means "in no world", so a counter that wraps to 0 moves on to 1.
        if (++w.lastSerial == 0) ++w.lastSerial;
        Track& t = w.track[idx];
        t = Track{};
        t.collider = c;
        t.transform = c->transform();
        t.layer = c->gameObject()->layer();
        w.cold[idx] = Cold{};
        w.hot[idx] = Hot{};
        w.hot[idx].collider = c;
        w.hot[idx].object = c->gameObject();
        w.tally[idx] = Tally{w.lastSerial, Ref<Collider2D>(c)};
        // The geometry record is not reset above, and in a reused slot it may still describe the
        // last collider, so the shape is read in full. This precedes Enlist, which puts the slot
        // into its layer's tree.
        RefreshSlot(w, idx, /*reshape=*/true);
        Enlist(w, idx);
        ++w.inWorld;

        c->world_ = &owner;
        c->slot_ = idx;
        c->serial_ = w.lastSerial;
        // Given once per world, for the first such collider; it has joined like any other.
        if (!c->isTrigger && !warnedSolid) {
            warnedSolid = true;
            Log::Warning(
                "PhysicsWorld: \"" + c->gameObject()->name() +
                "\" has a collider with isTrigger off; contacts are reported as triggers all the same");
        }
    }

    // Takes the collider out, with the Exits it owes appended to `reports` (none when null).
    void Detach(Collider2D* c, Array<ExitReport>* reports) {
        if (!Holds(c)) return;
        const uint32_t idx = c->slot_;
        // Must run before the tally is cleared: it recognises the slot's pairs by the serial there
        // and copies the references there into the reports.
        EndPairsOf(w, idx, reports);
        Delist(w, idx);
        w.track[idx] = Track{};
        // Written after the reset of the record, which would otherwise wipe the link and lose the
        // rest of the free list.
        w.track[idx].nextFree = w.freeHead;
        w.freeHead = idx;
        w.hot[idx] = Hot{};
        w.tally[idx] = Tally{};
        --w.inWorld;

        c->world_ = nullptr;
        // slot_ stays: Exits still owed about the collider are found by it (Destroying).
        c->serial_ = 0;
    }

    void Remove(Collider2D* c) {
        // The reports go out after the world is consistent again, since the callbacks may add,
        // remove or destroy colliders (this function may run again inside them).
        const size_t base = w.leaveReports.size();
        Detach(c, &w.leaveReports);
        // Sends only the entries from base on. If a callback removes another collider while the
        // stack holds 2 reports, the inner call has base 2, sends from index 2 and cuts the stack
        // back to 2.
        SendLeaveReports(w, base);
    }

    void Sync() { SyncPoses(w, &w.engine.Service<WorkerPool>()); }

    void Step() {
        // A step started from a report would rebuild the pair list that the outer step is still
        // walking.
        if (w.dispatching) {
            Log::Error("PhysicsWorld::Step: called from a contact callback; ignored");
            return;
        }
        // Exits left over when a callback threw go out before new pairs are looked for, so an old
        // contact ends before the same two colliders can begin another. After an undisturbed step
        // the list is normally empty and this returns at once.
        SendLeftoverExits(w);
        ++w.steps;
        WorkerPool& pool = w.engine.Service<WorkerPool>();
        auto t0 = std::chrono::steady_clock::now();
        // Each stage reads what the one before it wrote: poses feed the pair search, its pairs
        // feed the comparison, and that yields the reports.
        SyncPoses(w, &pool);
        auto t1 = std::chrono::steady_clock::now();
        FindPairs(w, pool);
        auto t2 = std::chrono::steady_clock::now();
        MergeWithLastStep(w, pool);
        auto t3 = std::chrono::steady_clock::now();
        DispatchReports(w);
        auto t4 = std::chrono::steady_clock::now();
        auto ms = [](auto a, auto b) { return std::chrono::duration<float, std::milli>(b - a).count(); };
        // Reached only when the reports end normally; after an exception from a callback these
        // four times are still those of an earlier step.
        w.profile.sync = ms(t0, t1);
        w.profile.pairs = ms(t1, t2);
        w.profile.merge = ms(t2, t3);
        w.profile.reports = ms(t3, t4);
    }

    int OverlapCircle(Vector2 point, float radius, std::vector<Collider2D*>& results, int layerMask) {
        // With the switch off, the query sees the poses of the last step or explicit sync,
        // whichever came later, and colliders added since at the pose they joined with.
        if (owner.autoSyncTransforms) Sync();
        return trigger::OverlapCircle(w, point, radius, results, layerMask);
    }

    PhysicsWorld& owner;
    TriggerRecords w;
    int hookId = 0;
    bool warnedSolid = false;
};

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(*this, engine)) {
    // The hook captures this world's address and reaches through impl_, so it is added only once
    // impl_ exists.
    impl_->hookId =
        engine.AddHook(FramePhase::FixedStep, [this] { Step(impl_->w.engine.time().fixedDeltaTime); });
}

// The hook goes first, while impl_ is still whole; the Impl destructor then detaches the remaining
// colliders.
PhysicsWorld::~PhysicsWorld() { impl_->w.engine.RemoveHook(impl_->hookId); }

PhysicsWorld* PhysicsWorld::Current() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) {
        Log::Error("PhysicsWorld: no engine is running");
        return nullptr;
    }
    return &e->Service<PhysicsWorld>();
}

// The step length has no effect: the stages compare poses as they stand and move nothing.
void PhysicsWorld::Step(float /*dt*/) { impl_->Step(); }
void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vector2 point, float radius, int layerMask) {
    std::vector<Collider2D*> out;
    impl_->OverlapCircle(point, radius, out, layerMask);
    return out;
}

int PhysicsWorld::OverlapCircle(Vector2 point, float radius, std::vector<Collider2D*>& results,
                                int layerMask) {
    return impl_->OverlapCircle(point, radius, results, layerMask);
}

// The matrix is read at every step, so a change takes effect at the next one: pairs of layers
// that now ignore each other are not found and so end.
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!impl_->w.layers.SetIgnore(a, b, ignore)) {
        Log::Error("Physics2D.IgnoreLayerCollision: layers must be 0 to 31 (got " + std::to_string(a) + ", " +
                   std::to_string(b) + ")");
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return impl_->w.layers.Ignores(a, b); }

bool PhysicsWorld::SetLayerName(int layer, std::string name) {
    return impl_->w.layers.SetLayerName(layer, std::move(name));
}

void PhysicsWorld::ReloadLayers() { impl_->w.layers.LoadFromSettings(); }

const PhysicsLayers& PhysicsWorld::layers() const { return impl_->w.layers; }

void PhysicsWorld::SetScanAllPairs(bool on) { impl_->w.scanAllPairs = on; }
// A step refused inside a callback is not counted; one cut short by an exception from its own
// reports is.
int PhysicsWorld::stepCount() const { return impl_->w.steps; }
int PhysicsWorld::colliderCount() const { return impl_->w.inWorld; }
// Drops as soon as a collider leaves, without waiting for the next step, since ending a pair
// lowers the count directly.
int PhysicsWorld::touchingPairCount() const { return static_cast<int>(impl_->w.livePairs); }
int PhysicsWorld::candidatePairCount() const { return impl_->w.profile.candidates; }
const PhysicsStepProfile& PhysicsWorld::lastStepProfile() const { return impl_->w.profile; }

void PhysicsWorld::Add(Collider2D* collider) { impl_->Add(collider); }
void PhysicsWorld::Remove(Collider2D* collider) { impl_->Remove(collider); }
// With no report list the pairs still end, but no Exit is recorded for them.
void PhysicsWorld::Forget(Collider2D* collider) { impl_->Detach(collider, nullptr); }
void PhysicsWorld::Destroying(Collider2D* collider) {
    // A collider still in the world is passed over here. For one that has left, the slot number it
    // kept leads to the Exits that name it.
    if (!impl_->Holds(collider)) trigger::SendExitsOwedAbout(impl_->w, collider, collider->slot_);
}
void PhysicsWorld::ListenersChanged(Collider2D* collider) {
    // Only marks the slot's listener list as stale; it is read anew when a report next needs it. A
    // collider outside the world has no list to mark.
    if (impl_->Holds(collider)) trigger::ListenersChanged(impl_->w, collider->slot_);
}

}  // namespace engine
