/*
 * Static front for the current engine's physics world. Apart from ContactMemo, each call looks the
 * world up anew, and without one it does nothing or returns false, 0 or an empty list.
 */
#include "engine/physics/Physics2D.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/step/ContactDispatch.h"

namespace engine {

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->IgnoreLayerCollision(a, b, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->GetIgnoreLayerCollision(a, b);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, int layerMask) {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->OverlapCircleAll(point, radius, layerMask) : std::vector<Collider2D*>{};
}

int Physics2D::OverlapCircleNonAlloc(Vector2 point, float radius, std::vector<Collider2D*>& results,
                                     int layerMask) {
    // Cleared before the lookup, so hits of an earlier query don't survive when there is no world;
    // clearing keeps the vector's capacity for reuse.
    results.clear();
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->OverlapCircle(point, radius, results, layerMask) : 0;
}

// Taken from the contact dispatch, not from a world looked up here.
uint32_t* Physics2D::ContactMemo() { return trigger::CurrentMemo(); }

void Physics2D::SyncTransforms() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SyncTransforms();
}

bool Physics2D::autoSyncTransforms() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w && w->autoSyncTransforms;
}

void Physics2D::SetAutoSyncTransforms(bool on) {
    // The flag lives in the world, so a value set while there is none is not remembered.
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->autoSyncTransforms = on;
}

}  // namespace engine
