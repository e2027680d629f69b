#pragma once
// Shared pieces of the physics tests: a component that records the trigger reports it hears
// (reading the other side's name at once, so a stale pointer shows up under the sanitizer) and
// builders for collider objects.

#include "support/EngineFixture.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"

#include <string>
#include <string_view>
#include <vector>

namespace physics_test {

struct Report {
    char kind;  // 'E'nter, 'S'tay, 'X' exit
    std::string other;
};

class TriggerRecorder : public engine::Component {
    OSTRA_COMPONENT(TriggerRecorder, engine::Component)
public:
    std::vector<Report> reports;
    void OnTriggerEnter2D(engine::Collider2D* o) override {
        reports.push_back({'E', o->gameObject()->name()});
    }
    void OnTriggerStay2D(engine::Collider2D* o) override {
        reports.push_back({'S', o->gameObject()->name()});
    }
    void OnTriggerExit2D(engine::Collider2D* o) override {
        reports.push_back({'X', o->gameObject()->name()});
    }

    /// Reports of this kind, about `other` when given.
    int Count(char kind, std::string_view other = {}) const {
        int n = 0;
        for (const Report& r : reports)
            if (r.kind == kind && (other.empty() || r.other == other)) ++n;
        return n;
    }
    /// The kinds in order, as a string ("ESSX").
    std::string Kinds() const {
        std::string s;
        for (const Report& r : reports) s += r.kind;
        return s;
    }
};

inline engine::GameObject* MakeCircle(const std::string& name, engine::Vector2 at, float radius,
                                      int layer = 0, engine::Transform* parent = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->SetLayer(layer);
    go->transform()->SetPosition({at.x, at.y, 0});
    go->AddComponent<engine::CircleCollider2D>()->radius = radius;
    return go;
}

inline engine::GameObject* MakeBox(const std::string& name, engine::Vector2 at, engine::Vector2 size,
                                   int layer = 0) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition({at.x, at.y, 0});
    go->AddComponent<engine::BoxCollider2D>()->size = size;
    return go;
}

class PhysicsFixture : public ostra_test::EngineFixture {
protected:
    engine::PhysicsWorld& world() { return engine.Service<engine::PhysicsWorld>(); }
    /// Runs frames of exactly one fixed step each.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) Frame(engine.time().fixedDeltaTime);
    }
};

}  // namespace physics_test
