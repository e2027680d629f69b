/*
 * Checks circle overlap queries against colliders built in code or instantiated from a parsed
 * template. Each test places objects, lets a step, an automatic sync or an explicit one bring the
 * bodies up to date, then compares what a query finds with what the geometry, layers and active
 * state allow.
 */
#include "PhysicsTestSupport.h"

#include "engine/physics/Physics2D.h"
#include "engine/resources/Prefab.h"

#include <algorithm>
#include <set>

using namespace engine;
using physics_test::MakeBox;
using physics_test::MakeCircle;

namespace {

class Queries : public physics_test::PhysicsFixture {
protected:
    // Collecting names in a set makes the order of results irrelevant, but also merges colliders
    // that share a name.
    std::set<std::string> Hits(Vector2 point, float radius, int mask = Physics2D::AllLayers) {
        std::set<std::string> out;
        for (Collider2D* c : Physics2D::OverlapCircleAll(point, radius, mask))
            out.insert(c->gameObject()->name());
        return out;
    }
};

using Names = std::set<std::string>;

}  // namespace

TEST_F(Queries, OverlapCircleAllTestsTrueShapesAndLayers) {
    MakeCircle("Near", {0, 0}, 0.5f, 9);
    MakeBox("Box", {2, 0}, {1, 1}, 0);  // left edge at x = 1.5
    MakeCircle("Far", {5, 0}, 0.5f, 9);
    GameObject* bar = MakeBox("Bar", {0, -4}, {4, 0.2f});
    Steps(1);

    // Near ends at x = 0.5 and Box starts at 1.5, both 0.5 from the query centre: radius 0.6
    // reaches them, 0.4 neither.
    EXPECT_EQ(Hits({1, 0}, 0.6f), (Names{"Near", "Box"}));
    EXPECT_EQ(Hits({1, 0}, 0.4f), (Names{}));
    EXPECT_EQ(Hits({1, 0}, 0.6f, 1 << 9), (Names{"Near"}));
    EXPECT_EQ(Hits({1, 0}, 0.6f, 0), (Names{}));

    // A box's corner region is not its bounding square: close to the corner, outside the box.
    EXPECT_EQ(Hits({2.75f, 0.75f}, 0.3f), (Names{}));
    // Box's corner is at (2.5, 0.5): the point above is about 0.35 away, this one about 0.14.
    EXPECT_EQ(Hits({2.6f, 0.6f}, 0.3f), (Names{"Box"}));

    // Turned a quarter, the bar stands upright.
    EXPECT_EQ(Hits({1.5f, -4}, 0.3f), (Names{"Bar"}));
    bar->transform()->SetEulerAngles({0, 0, 90});
    EXPECT_EQ(Hits({1.5f, -4}, 0.3f), (Names{})) << "the query brings moved bodies up to date first";
    // Upright, the bar covers y from -6 to -2 and x only from -0.1 to 0.1.
    EXPECT_EQ(Hits({0, -2.5f}, 0.3f), (Names{"Bar"}));
}

TEST_F(Queries, WithoutAutoSyncQueriesSeeTheLastStepUntilSynced) {
    GameObject* m = MakeCircle("M", {0, 0}, 0.5f);
    Steps(1);
    Physics2D::SetAutoSyncTransforms(false);
    EXPECT_FALSE(Physics2D::autoSyncTransforms());
    m->transform()->SetPosition({10, 0, 0});
    // No step or sync has run since the move, so M is still found at its old place.
    EXPECT_EQ(Hits({0, 0}, 0.1f), (Names{"M"}));
    Physics2D::SyncTransforms();
    EXPECT_EQ(Hits({0, 0}, 0.1f), (Names{}));
    EXPECT_EQ(Hits({10, 0}, 0.1f), (Names{"M"}));

    // Objects made this frame are found at once; inactive ones never.
    GameObject* fresh = MakeCircle("Fresh", {20, 0}, 0.5f);
    EXPECT_EQ(Hits({20, 0}, 0.1f), (Names{"Fresh"}));
    fresh->SetActive(false);
    EXPECT_EQ(Hits({20, 0}, 0.1f), (Names{}));
}

TEST_F(Queries, NonAllocReusesTheCallersList) {
    for (int i = 0; i < 10; ++i) MakeCircle("C" + std::to_string(i), {0.1f * i, 0}, 0.3f);
    std::vector<Collider2D*> results(3, nullptr);
    // Centres run from 0 to 0.9, at most 0.45 from the query's, so all ten match and the list must
    // outgrow its three null entries.
    EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({0.45f, 0}, 1.0f, results), 10);
    EXPECT_EQ(results.size(), 10u);
    EXPECT_TRUE(std::none_of(results.begin(), results.end(), [](Collider2D* c) { return c == nullptr; }));
    EXPECT_EQ(Physics2D::OverlapCircleNonAlloc({50, 0}, 1.0f, results), 0);
    EXPECT_TRUE(results.empty());
}

TEST_F(Queries, CollidersComeFromTemplatesWithTheirSettings) {
    std::unique_ptr<GameObject> tmpl = Prefab::ParseTemplate(R"({
        "name": "FrostRay", "layer": 10,
        "components": [{"type": "BoxCollider2D", "size": [2, 0.5], "offset": [5, 0], "isTrigger": true}],
        "children": [{"name": "Core", "components": [{"type": "CircleCollider2D", "radius": 0.25}]}]
    })",
                                                             "FrostRay.prefab.json");
    ASSERT_TRUE(tmpl);
    EXPECT_EQ(world().colliderCount(), 0) << "a template owns no bodies";

    GameObject* ray = Instantiate(tmpl.get(), {1, 0, 0}, Quaternion::identity());
    auto* box = ray->GetComponent<BoxCollider2D>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->size, Vector2(2, 0.5f));
    EXPECT_EQ(box->offset, Vector2(5, 0));
    EXPECT_EQ(world().colliderCount(), 2);
    // The offset puts the box's centre at x = 1 + 5 = 6, so it spans 5 to 7 and leaves Core alone
    // at x = 1.
    EXPECT_EQ(Hits({6.9f, 0}, 0.05f), (Names{"FrostRay(Clone)"}));
    EXPECT_EQ(Hits({1, 0}, 0.05f), (Names{"Core"}));

    // A copy of the live copy gets bodies of its own.
    GameObject* second = Instantiate(ray, {1, 3, 0}, Quaternion::identity());
    EXPECT_EQ(world().colliderCount(), 4);
    // The first ray's box, 0.25 high either side of y = 0, is out of reach here.
    EXPECT_EQ(Hits({6, 3}, 0.05f), (Names{second->name()}));
}
