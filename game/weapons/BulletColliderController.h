#pragma once
// The contact relay on a projectile's trigger area: hands the begin, stay and end reports of
// the physics layer to whoever connected to them (the projectile's BulletController).

#include "engine/core/Component.h"

namespace engine {
class Collider2D;
}

namespace ostra {

class BulletColliderController;

/// A contact handler: a target and a function of it taking the other collider. Plain data, so
/// connecting allocates nothing and copying the projectile copies no closure.
struct ColliderDelegate {
    engine::Component* target = nullptr;
    void (*fn)(engine::Component* target, engine::Collider2D* other) = nullptr;
    explicit operator bool() const { return fn != nullptr; }
    void operator()(engine::Collider2D* other) const {
        if (fn) fn(target, other);
    }
};

class BulletColliderController : public engine::Component {
    OSTRA_COMPONENT(BulletColliderController, engine::Component)
public:
    ColliderDelegate onTriggerEnter;
    ColliderDelegate onTriggerStay;
    ColliderDelegate onTriggerExit;

    void OnTriggerEnter2D(engine::Collider2D* other) override;
    void OnTriggerStay2D(engine::Collider2D* other) override;
    void OnTriggerExit2D(engine::Collider2D* other) override;
};

}  // namespace ostra
