#pragma once
// The trigger world of one engine, reached as Engine::Service<PhysicsWorld>(). Every enabled
// collider on an active object owns a slot: its shape and pose, and a proxy in the bounding-box
// tree of its layer, which serves the queries. At each fixed step of the frame loop the world
//   1. brings up to date the slots of colliders whose transform, offset, shape or layer changed,
//   2. for each pair of layers that test each other, walks one layer's colliders and asks a
//      grid of the other layer for candidates, then tests their exact shapes; a layer
//      that ignores itself, or a pair of layers that ignore each other, is never looked at,
//   3. compares this step's touching pairs with the last step's,
//   4. reports them, pair by pair: Enter and Stay for a new pair, Stay for a lasting pair; then
//      Exit for each lost pair.
// A collider that is disabled, deactivated or destroyed leaves at once and each side of each of
// its pairs that heard Enter gets Exit while both objects still exist. In a big world steps 1 to
// 3 are shared among the engine's worker threads (WorkerPool), which only read engine objects;
// every callback runs on the calling thread. Each stage has its own file over shared records
// (TriggerRecords.h); Box2D (its trees, shapes and overlap test) stays inside this module's .cpp files and
// those records.

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsLayers.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Collider2D;

/// Where the last step's time went, in milliseconds, and how much pair finding it did.
struct PhysicsStepProfile {
    float sync = 0;      // poses, shapes and layers into the slots
    float pairs = 0;     // finding this step's touching pairs: grids and overlap tests
    float merge = 0;     // comparing them with the last step's
    float reports = 0;   // the callbacks
    int candidates = 0;  // pairs whose bounds met in a grid search, so their shapes were tested
    int touching = 0;    // of which: shapes overlapping
    int entered = 0;     // touching pairs that are new this step
    int exited = 0;      // pairs of the last step that no longer touch
};

class PhysicsWorld final : public EngineService {
public:
    /// Every layer, for the queries' layer masks.
    static constexpr int kAllLayers = -1;

    /// Loads the layer settings and joins the engine's fixed steps.
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The current engine's world, made on first use; null (logged) when no engine runs.
    static PhysicsWorld* Current();

    /// One step of `dt` seconds: poses in, touching pairs found, contact reports out. The frame
    /// loop calls it at every fixed step; calling it from a contact callback is refused. An
    /// exception from a callback ends the step's reports and comes out here; the next step
    /// sends the Exits still owed, and pairs not yet reported begin then.
    void Step(float dt);
    /// Brings every slot up to its collider and transform now.
    void SyncTransforms();
    /// When true, queries call SyncTransforms first, so they see this frame's poses.
    bool autoSyncTransforms = true;
    /// When set, the pair finding tests every collider against every collider of each layer it
    /// meets, without grids: the same pairs, found the first build's way. For baselines in the
    /// benchmarks, and as a check of the grids.
    void SetScanAllPairs(bool on);

    /// Colliders on the layers of `layerMask` whose shapes overlap the circle.
    std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius, int layerMask = kAllLayers);
    /// As OverlapCircleAll, into `results` (cleared first, storage kept); returns the count.
    int OverlapCircle(Vector2 point, float radius, std::vector<Collider2D*>& results,
                      int layerMask = kAllLayers);

    /// Makes layers a and b skip (or test again) each other; pairs already touching end at the
    /// next step.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    /// True when layers a and b are not tested against each other.
    bool GetIgnoreLayerCollision(int a, int b) const;
    /// Names a layer; false for a layer outside 0..31.
    bool SetLayerName(int layer, std::string name);
    /// Reloads names and matrix from the settings.
    void ReloadLayers();
    /// Layer names and the ignore matrix.
    const PhysicsLayers& layers() const;

    /// Fixed steps run so far.
    int stepCount() const;
    /// Colliders in the world.
    int colliderCount() const;
    /// Pairs reported touching (entered, not yet exited).
    int touchingPairCount() const;
    /// Pairs the last step tested (bounds near each other, layers tested), touching or not.
    int candidatePairCount() const;
    /// Timings of the last step.
    const PhysicsStepProfile& lastStepProfile() const;

private:
    friend class Collider2D;
    struct Impl;
    /// Gives the collider a slot at its current pose.
    void Add(Collider2D* collider);
    /// Takes the slot away and reports Exit for each of its pairs.
    void Remove(Collider2D* collider);
    /// Takes the slot away without reports (the collider is being freed).
    void Forget(Collider2D* collider);
    /// The collider, already out of the world, is being destroyed: Exits still owed about it
    /// go out now, while it exists.
    void Destroying(Collider2D* collider);
    /// The collider's object changed its components or its activity.
    void ListenersChanged(Collider2D* collider);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
