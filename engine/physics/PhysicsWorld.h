#pragma once
// The trigger world of one engine, reached as Engine::Service<PhysicsWorld>(). Every enabled
// collider on an active object owns a Box2D body (dynamic, no gravity, never asleep) with one
// sensor fixture. At each fixed step of the frame loop the world
//   1. moves the bodies of colliders whose transform, offset, shape or layer changed,
//   2. steps Box2D, whose broadphase finds the candidate pairs and whose filter bits drop the
//      pairs of layers that ignore each other before any overlap test,
//   3. compares this step's touching pairs with the last step's and reports them: Enter and
//      Stay for a new pair, Stay for a lasting pair, Exit for a lost pair.
// A collider that is disabled, deactivated or destroyed leaves at once and both sides of each of
// its pairs get Exit while both objects still exist. Box2D stays inside this module's .cpp files.

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsLayers.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Collider2D;

/// Where the last step's time went, in milliseconds (Box2D's own split where it has one).
struct PhysicsStepProfile {
    float sync = 0;        // poses, shapes and layers into the bodies
    float box2d = 0;       // the whole Box2D step
    float collide = 0;     // of which: updating candidate pairs (overlap tests)
    float solve = 0;       // of which: islands, body integration, bounds and new pairs
    float broadphase = 0;  // of which (within solve): finding new candidate pairs
    float reports = 0;     // turning events into reports and the callbacks
    int ignoredPairs = 0;  // near pairs the broadphase found and the layer matrix dropped
    int newCandidates = 0; // near pairs that became candidates
};

class PhysicsWorld final : public EngineService {
public:
    /// Every layer, for the queries' layer masks.
    static constexpr int kAllLayers = -1;

    /// Creates the Box2D world, loads the layer settings and joins the engine's fixed steps.
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The current engine's world, made on first use; null (logged) when no engine runs.
    static PhysicsWorld* Current();

    /// One step of `dt` seconds: poses in, Box2D step, contact reports out. The frame loop calls
    /// it at every fixed step; calling it from a contact callback is refused.
    void Step(float dt);
    /// Brings every body up to its collider and transform now.
    void SyncTransforms();
    /// When true, queries call SyncTransforms first, so they see this frame's poses.
    bool autoSyncTransforms = true;

    /// Colliders on the layers of `layerMask` whose shapes overlap the circle.
    std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius, int layerMask = kAllLayers);
    /// As OverlapCircleAll, into `results` (cleared first, storage kept); returns the count.
    int OverlapCircle(Vector2 point, float radius, std::vector<Collider2D*>& results, int layerMask = kAllLayers);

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
    /// Colliders that own a body.
    int colliderCount() const;
    /// Pairs reported touching (entered, not yet exited).
    int touchingPairCount() const;
    /// Pairs Box2D tracks (near each other, layers tested), touching or not.
    int candidatePairCount() const;
    /// Timings of the last step.
    const PhysicsStepProfile& lastStepProfile() const;

private:
    friend class Collider2D;
    struct Impl;
    /// Gives the collider a body at its current pose.
    void Add(Collider2D* collider);
    /// Takes the body away and reports Exit for each of its pairs.
    void Remove(Collider2D* collider);
    /// Takes the body away without reports (the collider is being freed).
    void Forget(Collider2D* collider);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
