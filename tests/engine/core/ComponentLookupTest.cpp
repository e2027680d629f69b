// Component look-ups go through the type registry's indices, not the language's casts: a
// component is found by its own type, by any base, and by an interface it mixes in (also one
// laid out before its Component part); the registry's kind test agrees with a walk up the bases
// for every pair of registered types; copies and late-added components are found the same way;
// disabled and destroyed components follow the rules they always had.

#include "support/EngineFixture.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/resources/Prefab.h"

#include <vector>

using namespace engine;
using ostra_test::EngineFixture;

namespace {
class IHittable {
public:
    virtual ~IHittable() = default;
    virtual int Hit() = 0;
};
class IUnused {
public:
    virtual ~IUnused() = default;
};

class Shape : public Component {
    OSTRA_COMPONENT(Shape, Component)
public:
    virtual int Corners() const = 0;
};
class Circle : public Shape, public IHittable {
    OSTRA_COMPONENT(Circle, Shape)
public:
    int Corners() const override { return 0; }
    int Hit() override { return 1; }
    int marker = 0;
};
class Ring final : public Circle {
    OSTRA_COMPONENT(Ring, Circle)
public:
    int Hit() override { return 2; }
};
class Square : public Shape {
    OSTRA_COMPONENT(Square, Shape)
public:
    int Corners() const override { return 4; }
};
// The interface first: its part sits before the Component part of the object.
class Bumper : public IHittable, public Component {
    OSTRA_COMPONENT(Bumper, Component)
public:
    int Hit() override { return 3; }
};
class Stranger : public Component {
    OSTRA_COMPONENT(Stranger, Component)
};

// A deep chain, deeper than any in the engine.
class L1 : public Component {
    OSTRA_COMPONENT(L1, Component)
};
class L2 : public L1 {
    OSTRA_COMPONENT(L2, L1)
};
class L3 : public L2 {
    OSTRA_COMPONENT(L3, L2)
};
class L4 : public L3 {
    OSTRA_COMPONENT(L4, L3)
};
class L5 : public L4 {
    OSTRA_COMPONENT(L5, L4)
};
class L6 : public L5 {
    OSTRA_COMPONENT(L6, L5)
};

class ComponentLookup : public EngineFixture {};

bool WalkIsA(const TypeInfo* t, const TypeInfo* other) {
    for (; t; t = t->base)
        if (t == other) return true;
    return false;
}
}  // namespace

TEST_F(ComponentLookup, KindTestAgreesWithTheBaseChainForEveryRegisteredPair) {
    std::vector<const TypeInfo*> all = TypeRegistry::All();
    ASSERT_GT(all.size(), 20u);
    for (const TypeInfo* a : all) {
        EXPECT_NE(a->index, 0) << a->name;
        EXPECT_EQ(a->depth, a->base ? a->base->depth + 1 : 0) << a->name;
        for (const TypeInfo* b : all) ASSERT_EQ(a->IsA(*b), WalkIsA(a, b)) << a->name << " is a " << b->name;
    }
    EXPECT_TRUE(L6::StaticType().IsA(L1::StaticType()));
    EXPECT_TRUE(L6::StaticType().IsA(Component::StaticType()));
    EXPECT_FALSE(L3::StaticType().IsA(L4::StaticType()));
}

TEST_F(ComponentLookup, FindsByOwnTypeBaseAndInterfaceInComponentOrder) {
    GameObject* go = GameObject::Create("Thing");
    auto* square = go->AddComponent<Square>();
    auto* ring = go->AddComponent<Ring>();
    auto* bumper = go->AddComponent<Bumper>();
    auto* circle = go->AddComponent<Circle>();

    EXPECT_EQ(go->GetComponent<Component>(), go->transform());
    EXPECT_EQ(go->GetComponent<Transform>(), go->transform());
    EXPECT_EQ(go->GetComponent<Shape>(), square) << "the first of the base's kinds";
    EXPECT_EQ(go->GetComponent<Circle>(), ring) << "a derived component answers for its base";
    EXPECT_EQ(go->GetComponent<Ring>(), ring);
    EXPECT_EQ(go->GetComponent<Square>(), square);
    EXPECT_EQ(go->GetComponent<Bumper>(), bumper);
    EXPECT_EQ(go->GetComponent<Stranger>(), nullptr);
    EXPECT_EQ(go->GetComponent<L1>(), nullptr);
    EXPECT_EQ(go->GetComponent<IUnused>(), nullptr);

    // An interface comes back as the very object's interface part, whichever side of the
    // Component part it lies on.
    IHittable* hit = go->GetComponent<IHittable>();
    ASSERT_EQ(hit, static_cast<IHittable*>(ring));
    EXPECT_EQ(hit->Hit(), 2);
    std::vector<IHittable*> hits = go->GetComponents<IHittable>();
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[1], static_cast<IHittable*>(bumper));
    EXPECT_EQ(hits[1]->Hit(), 3);
    EXPECT_EQ(hits[2], static_cast<IHittable*>(circle));
    EXPECT_EQ(hits[2]->Hit(), 1);

    EXPECT_EQ(go->GetComponents<Shape>(), (std::vector<Shape*>{square, ring, circle}));
    EXPECT_EQ(go->GetComponents<Circle>(), (std::vector<Circle*>{ring, circle}));
    EXPECT_EQ(go->GetComponents<Component>().size(), 5u);
    EXPECT_EQ(go->GetComponent(Shape::StaticType()), square);
    EXPECT_EQ(go->GetComponent(Circle::StaticType()), ring);
    EXPECT_EQ(go->GetComponent(Stranger::StaticType()), nullptr);
    EXPECT_TRUE(ring->IsA(Shape::StaticType()));
    EXPECT_FALSE(square->IsA(Circle::StaticType()));
    const Component* asComponent = bumper;
    EXPECT_EQ(asComponent->As<IHittable>(), static_cast<const IHittable*>(bumper));
    EXPECT_EQ(asComponent->As<Bumper>(), bumper);
    EXPECT_EQ(static_cast<Component*>(ring)->As<Shape>(), ring);
    EXPECT_EQ(static_cast<Component*>(square)->As<Circle>(), nullptr);
    EXPECT_EQ(static_cast<Component*>(square)->As<IHittable>(), nullptr);
}

TEST_F(ComponentLookup, InterfacePlaceIsRightOnEveryObjectOfAType) {
    // The place of an interface is kept per type after the first look-up: later objects of the
    // same type must still get their own part, not the first one's.
    std::vector<Bumper*> bumpers;
    std::vector<Ring*> rings;
    for (int i = 0; i < 4; ++i) {
        GameObject* go = GameObject::Create("Obj");
        if (i % 2) go->AddComponent<Stranger>();
        bumpers.push_back(go->AddComponent<Bumper>());
        rings.push_back(go->AddComponent<Ring>());
    }
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bumpers[i]->gameObject()->GetComponent<IHittable>(), static_cast<IHittable*>(bumpers[i]));
        EXPECT_EQ(rings[i]->gameObject()->GetComponents<IHittable>().back(),
                  static_cast<IHittable*>(rings[i]));
        EXPECT_EQ(rings[i]->gameObject()->GetComponent<IUnused>(), nullptr);
    }
}

TEST_F(ComponentLookup, CopiesAndPrefabsAreFoundByTheirBases) {
    std::unique_ptr<GameObject> tmpl = Prefab::ParseTemplate(R"({
        "name": "Thing", "components": [{"type": "Square"}],
        "children": [{"name": "Child", "active": false, "components": [{"type": "Ring"}]}]
    })",
                                                             "Thing.prefab.json");
    ASSERT_TRUE(tmpl);
    EXPECT_NE(tmpl->GetComponent<Shape>(), nullptr) << "a template's components are found too";
    GameObject* copy = Instantiate(tmpl.get());
    ASSERT_TRUE(copy);
    auto* square = copy->GetComponent<Shape>();
    ASSERT_NE(square, nullptr);
    EXPECT_EQ(square->Corners(), 4);
    Ring* ring = copy->transform()->Find("Child")->gameObject()->GetComponent<Ring>();
    ASSERT_NE(ring, nullptr);

    // Children and parents, by base and interface, with the inactive child skipped unless asked.
    EXPECT_EQ(copy->GetComponentInChildren<Circle>(), nullptr);
    EXPECT_EQ(copy->GetComponentInChildren<Circle>(true), ring);
    EXPECT_EQ(copy->GetComponentInChildren<IHittable>(true), static_cast<IHittable*>(ring));
    EXPECT_EQ(copy->GetComponentsInChildren<Shape>(true), (std::vector<Shape*>{square, ring}));
    EXPECT_EQ(copy->GetComponentsInChildren<Shape>(), (std::vector<Shape*>{square}));
    // Into a buffer: cleared first, by interface too.
    std::vector<IHittable*> hittable{nullptr, nullptr, nullptr};
    copy->GetComponentsInChildren(hittable, true);
    EXPECT_EQ(hittable, (std::vector<IHittable*>{static_cast<IHittable*>(ring)}));
    copy->GetComponentsInChildren(hittable);
    EXPECT_TRUE(hittable.empty());
    EXPECT_EQ(ring->GetComponentInParent<Square>(), square);
    EXPECT_EQ(ring->GetComponentInParent<Shape>(), ring) << "its own object first";
}

TEST_F(ComponentLookup, DisabledAndDestroyedComponentsFollowTheOldRules) {
    GameObject* go = GameObject::Create("Thing");
    auto* first = go->AddComponent<Circle>();
    auto* second = go->AddComponent<Ring>();
    // A disabled component is still found: enabled-ness is the caller's business.
    first->SetEnabled(false);
    EXPECT_EQ(go->GetComponent<Circle>(), first);

    // Destroy is deferred: the component is found until the frame ends.
    Destroy(first);
    EXPECT_EQ(go->GetComponent<Circle>(), first);
    Frame();
    EXPECT_EQ(go->GetComponent<Circle>(), second);
    EXPECT_EQ(go->GetComponent<IHittable>(), static_cast<IHittable*>(second));

    // DestroyImmediate removes it at once.
    DestroyImmediate(second);
    EXPECT_EQ(go->GetComponent<Shape>(), nullptr);
    EXPECT_EQ(go->GetComponent<IHittable>(), nullptr);
}
