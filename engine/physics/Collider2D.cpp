#include "engine/physics/Collider2D.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Collider2D::Reflect(FieldTable<Collider2D>& t) {
    t.Field("offset", &Collider2D::offset).Field("isTrigger", &Collider2D::isTrigger);
}

Collider2D::~Collider2D() {
    // Normally OnDisable has taken the body away already; this covers objects deleted without
    // their callbacks, so the world never keeps a pointer to freed memory.
    if (world_ && serial_ != 0) world_->Forget(this);
}

void Collider2D::OnEnable() {
    Scene* scene = gameObject()->scene();
    if (!scene) return;
    scene->engine().Service<PhysicsWorld>().Add(this);
}

void Collider2D::OnObjectChanged() {
    if (world_ && serial_ != 0) world_->ListenersChanged(this);
}

void Collider2D::OnDisable() {
    if (world_ && serial_ != 0) world_->Remove(this);
}

// A collider destroyed from a callback that is sending its own Exits (it left first, so no
// OnDisable comes now) may still be owed to a partner: that goes out before it is gone.
void Collider2D::OnDestroy() {
    Scene* scene = gameObject()->scene();
    Engine* engine = scene ? &scene->engine() : Engine::CurrentOrNull();
    if (!engine) return;
    if (PhysicsWorld* world = engine->FindService<PhysicsWorld>()) world->Destroying(this);
}

}  // namespace engine
