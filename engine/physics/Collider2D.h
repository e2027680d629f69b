#pragma once
// Base of the 2D trigger shapes. While it is enabled on an active object a collider owns a slot
// in its engine's PhysicsWorld, and the components of its object receive OnTriggerEnter2D,
// OnTriggerStay2D and OnTriggerExit2D for every other collider it overlaps. Solid collisions
// are not simulated: every collider is a trigger.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

class PhysicsWorld;
namespace trigger {
struct TriggerRecords;
}

/// A collider's shape in its own units, before the transform's scale is applied.
struct ColliderShape {
    enum class Kind { Box, Circle };
    Kind kind = Kind::Circle;
    Vector2 size{};    // Box: full width and height
    float radius = 0;  // Circle
    bool operator==(const ColliderShape&) const = default;
};

class Collider2D : public Component {
    OSTRA_COMPONENT(Collider2D, Component)
public:
    static void Reflect(FieldTable<Collider2D>& t);
    ~Collider2D() override;

    /// Centre of the shape relative to the object's origin, in the object's own (scaled) axes.
    Vector2 offset{};
    /// Kept for templates that state it; contacts are reported as triggers whatever it says.
    bool isTrigger = true;

    /// The object this collider is attached to.
    GameObject* attachedGameObject() const { return gameObject(); }
    /// True while the collider takes part in its world's contact tests.
    bool inWorld() const { return serial_ != 0; }
    /// The shape to test, read by the world before every step.
    virtual ColliderShape Shape() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    Collider2D() = default;
    /// The world reads again which components of the object listen to contacts.
    void OnObjectChanged() override;

private:
    friend class PhysicsWorld;
    friend struct trigger::TriggerRecords;
    PhysicsWorld* world_ = nullptr;
    uint32_t slot_ = 0;    // index of this collider's record in the world
    uint32_t serial_ = 0;  // changes every time the collider joins a world; 0 while out
};

}  // namespace engine
