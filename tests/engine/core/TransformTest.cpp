/*
 * Checks the transform hierarchy: how local values combine into world poses, how world values are
 * set through a parent, and how re-parenting keeps one or the other. Much of it guards the cached
 * world pose and its version number, which must change when something above or at a transform
 * moves. The later tests vary which poses and versions are read between moves, because a read
 * decides what the cache holds when the next move arrives. The last one compares random sequences
 * of changes with a separate computation from local values.
 */
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace engine;
using ostra_test::EngineFixture;

namespace {
// The tolerance absorbs rounding from rotations; `what` tells apart the several checks of one
// test.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}
class TransformTest : public EngineFixture {};
}  // namespace

TEST_F(TransformTest, ChildWorldPoseFollowsParentRotationAndScale) {
    Transform* p = GameObject::Create("p")->transform();
    Transform* c = GameObject::Create("c", p)->transform();
    p->SetPosition({10, 0, 0});
    p->SetLocalEulerAngles({0, 0, 90});
    p->SetLocalScale({2, 2, 1});
    c->SetLocalPosition({1, 0, 0});
    // The offset (1, 0, 0) is scaled to (2, 0, 0), turned by 90 degrees to (0, 2, 0), then moved
    // by the parent's (10, 0, 0).
    ExpectNear(c->position(), {10, 2, 0}, "rotated and scaled offset");
    ExpectNear(c->eulerAngles(), {0, 0, 90}, "inherited rotation");
    c->SetPosition({0, 0, 0});
    // The same steps backwards: the offset from the parent is (-10, 0, 0), turning it by -90
    // degrees gives (0, 10, 0), and dividing by the scale of 2 gives (0, 5, 0).
    ExpectNear(c->localPosition(), {0, 5, 0}, "world position set through the parent's inverse");
    ExpectNear(p->InverseTransformPoint(c->position()), c->localPosition(), "inverse point");
}

TEST_F(TransformTest, MirroringByNegativeScaleAndByHalfTurnAboutY) {
    Transform* p = GameObject::Create("p")->transform();
    Transform* c = GameObject::Create("c", p)->transform();
    c->SetLocalPosition({1, 1, 0});

    p->SetLocalScale({-1, 1, 1});
    ExpectNear(c->position(), {-1, 1, 0}, "negative x scale mirrors");

    p->SetLocalScale({1, 1, 1});
    p->SetLocalEulerAngles({0, 180, 0});
    // The half turn negates x and z and keeps y. With the child at z = 0 the result equals that of
    // the negative scale, although this is a pure rotation.
    ExpectNear(c->position(), {-1, 1, 0}, "half turn about y mirrors");
    ExpectNear(p->localEulerAngles(), {0, 180, 0}, "euler read back");

    // A z rotation under the y half turn turns the other way on screen.
    c->SetLocalEulerAngles({0, 0, 90});
    // The child's own turn takes (1, 0, 0) to (0, 1, 0), and the parent's half turn leaves the y
    // axis alone.
    ExpectNear(c->TransformDirection({1, 0, 0}), {0, 1, 0}, "child right vector after mirror");
    ExpectNear(p->TransformDirection({1, 0, 0}), {-1, 0, 0}, "parent right points left");
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
    Transform* a = GameObject::Create("a")->transform();
    Transform* b = GameObject::Create("b")->transform();
    a->SetPosition({5, 5, 0});
    a->SetLocalEulerAngles({0, 0, 45});
    a->SetLocalScale({2, 2, 1});
    b->SetPosition({1, 2, 0});
    b->SetLocalEulerAngles({0, 0, 30});

    // To stand still in the world, b needs new local values under a: a rotation of 30 - 45 = -15
    // degrees and a scale of 1 / 2 in x and y.
    b->SetParent(a, true);
    ExpectNear(b->position(), {1, 2, 0}, "world position stays");
    EXPECT_NEAR(b->eulerAngles().z, 30, 1e-3f);
    ExpectNear(b->lossyScale(), {1, 1, 1}, "world scale stays");

    b->SetParent(nullptr, true);
    ExpectNear(b->position(), {1, 2, 0}, "back at the root");

    b->SetLocalPosition({1, 0, 0});
    // With false the local values are kept and the world pose jumps instead: (1, 0, 0) under a
    // lands near (6.41, 6.41, 0).
    b->SetParent(a, false);
    ExpectNear(b->localPosition(), {1, 0, 0}, "local values stay");
    EXPECT_EQ(a->childCount(), 1);
    EXPECT_EQ(a->GetChild(0), b);
    EXPECT_EQ(a->Find("b"), b);

    LogCapture log;
    // b is a child of a at this point, so the call would close a loop. It has to leave the
    // hierarchy unchanged and log one error.
    a->SetParent(b);
    EXPECT_EQ(a->parent(), nullptr) << "an object cannot go under its own child";
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(TransformTest, MovingAParentChangesTheChildPoseVersion) {
    Transform* p = GameObject::Create("p")->transform();
    Transform* c = GameObject::Create("c", p)->transform();
    (void)c->position();
    uint64_t v = c->poseVersion();
    p->SetPosition({3, 0, 0});
    EXPECT_NE(c->poseVersion(), v);
    ExpectNear(c->position(), {3, 0, 0}, "cached world pose refreshed");
}

TEST_F(TransformTest, ChildrenNotReadBetweenMovesStillAnswerTheLatestPoseAndAChangedVersion) {
    // A parent moved several times while nobody reads its subtree: the subtree is not told
    // again, yet every version read together with a world pose is told apart from the next.
    struct Case {
        const char* name;
        bool readChildBetween;
        bool readGrandchildBetween;
    };
    const Case cases[] = {
        {"nothing read between the moves", false, false},
        {"the child read between", true, false},
        {"the grandchild read between", false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Transform* p = GameObject::Create("p")->transform();
        Transform* c = GameObject::Create("c", p)->transform();
        Transform* g = GameObject::Create("g", c)->transform();
        c->SetLocalPosition({0, 1, 0});
        g->SetLocalPosition({0, 0, 2});
        // Reading the grandchild brings its world pose up to date, so the versions taken next
        // belong to a pose that has been read.
        ExpectNear(g->position(), {0, 1, 2}, "start");
        const uint64_t cv = c->poseVersion(), gv = g->poseVersion();
        p->SetPosition({1, 0, 0});
        // These versions are taken after the first move but before any pose is read again. They
        // are compared later only in the case that also reads that transform's pose in between.
        uint64_t cvMid = c->poseVersion(), gvMid = g->poseVersion();
        if (k.readChildBetween) ExpectNear(c->position(), {1, 1, 0}, "child between");
        if (k.readGrandchildBetween) ExpectNear(g->position(), {1, 1, 2}, "grandchild between");
        p->SetPosition({5, 0, 0});
        EXPECT_NE(c->poseVersion(), cv);
        EXPECT_NE(g->poseVersion(), gv);
        // A pose read between the moves is followed by a new version.
        if (k.readChildBetween) {
            EXPECT_NE(c->poseVersion(), cvMid);
        }
        if (k.readGrandchildBetween) {
            EXPECT_NE(g->poseVersion(), gvMid);
        }
        ExpectNear(c->position(), {5, 1, 0}, "child after");
        ExpectNear(g->position(), {5, 1, 2}, "grandchild after");
        // Both poses have just been read, so the third move meets clean caches in all three cases
        // and must give both transforms a new version.
        cvMid = c->poseVersion();
        gvMid = g->poseVersion();
        p->SetPosition({6, 0, 0});
        EXPECT_NE(c->poseVersion(), cvMid) << "read after the second move: told of the third";
        EXPECT_NE(g->poseVersion(), gvMid);
        ExpectNear(g->position(), {6, 1, 2}, "grandchild after the third");
    }
    // A version read without the pose (a layout keeps what it worked out per version) is told
    // of the next move even through an ancestor nobody reads.
    Transform* p = GameObject::Create("p")->transform();
    Transform* anchor = GameObject::Create("anchor", p)->transform();
    Transform* leaf = GameObject::Create("leaf", anchor)->transform();
    // Each round reads only the leaf's version, no pose and nothing of the anchor. If the news of
    // a move stopped at the unread anchor, the leaf would keep its old version from the second
    // round on.
    for (int move = 1; move <= 3; ++move) {
        const uint64_t v = leaf->poseVersion();
        p->SetPosition({static_cast<float>(move), 0, 0});
        EXPECT_NE(leaf->poseVersion(), v) << "move " << move;
    }
    // The anchor was skipped by the loop above; once its own version has been read, the next move
    // must change it too.
    const uint64_t unread = anchor->poseVersion();
    p->SetPosition({9, 0, 0});
    EXPECT_NE(anchor->poseVersion(), unread);
    ExpectNear(leaf->position(), {9, 0, 0}, "leaf");
}

TEST_F(TransformTest, CachedWorldPosesMatchAFreshComputationUnderAnyMixOfMovesAndReads) {
    // A small forest changed at random (moves in local and world space, turns, mirrors, scales,
    // re-parenting) with reads of poses and versions in between, so that every cached state
    // meets every change: a transform moved alone, then told of a turn above it; a subtree not
    // read for a while; a child read while its parent is dirty. Each pose read must be the bits
    // a computation from the local values gives, and each version read must differ from the
    // one read before whenever something on its path changed since.
    struct Node {
        Transform* t;
        uint64_t version = 0;
        bool versionSeen = false;
        bool changedSinceSeen = false;
    };
    // Fixed seeds make a failure repeat, and the trace says which one to run again.
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RandomSource rnd(seed);
        std::vector<Node> nodes;
        for (int i = 0; i < 8; ++i) {
            // Two trees: 0 <- 1 <- 2 <- 3 and 4 <- 5, 4 <- 6 <- 7.
            static constexpr int kParent[] = {-1, 0, 1, 2, -1, 4, 4, 6};
            // Parents stand before their children in the table, so the parent's node already
            // exists when it is looked up.
            Transform* parent = kParent[i] < 0 ? nullptr : nodes[static_cast<size_t>(kParent[i])].t;
            nodes.push_back({GameObject::Create("n" + std::to_string(i), parent)->transform()});
        }
        // A change to one transform alters the world pose of what hangs below it, so the whole
        // subtree is flagged and not just the transform itself.
        auto markSubtree = [&](Transform* root) {
            for (Node& n : nodes)
                if (n.t->IsChildOf(root)) n.changedSinceSeen = true;
        };
        // Works out the world pose without the cached one, from local values and parent links
        // alone. The chain is collected from the transform up to its root and then multiplied in
        // reverse, root first.
        auto expected = [](const Transform* t) {
            std::vector<const Transform*> chain;
            for (; t; t = t->parent()) chain.push_back(t);
            Matrix4x3 m;
            Quaternion r;
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                const Matrix4x3 local = Matrix4x3::TRS((*it)->localPosition(), (*it)->localRotation(),
                                                       (*it)->localScale());
                // The root's values are taken as they are and not multiplied into an identity.
                // Such a product could turn -0.0 into 0.0, which the byte comparison would report
                // as a difference.
                if (it == chain.rbegin()) {
                    m = local;
                    r = (*it)->localRotation();
                } else {
                    m = m * local;
                    r = r * (*it)->localRotation();
                }
            }
            return std::pair{m, r};
        };
        // Stricter than a comparison with a tolerance or ==: even 0.0 and -0.0 count as different.
        // Both arguments must have the same type, since the size of the first is used for both.
        auto sameBits = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
        for (int step = 0; step < 3000; ++step) {
            // Range leaves out its upper bound, so the index stays within 0 to 7. The vector no
            // longer grows, which keeps this reference valid.
            Node& n = nodes[static_cast<size_t>(rnd.Range(0, static_cast<int>(nodes.size())))];
            const Vector3 v{rnd.Range(-5.0f, 5.0f), rnd.Range(-5.0f, 5.0f), 0};
            // 0 to 4 change something, 5 and 6 read the pose, 7 and 8 read the version.
            const int op = rnd.Range(0, 9);
            switch (op) {
            case 0: n.t->SetLocalPosition(v); break;
            case 1: n.t->SetPosition(v); break;
            case 2: n.t->SetLocalEulerAngles({0, rnd.value() < 0.5f ? 180.0f : 0.0f, v.x * 30}); break;
            // x is 1 or -1.5 and y is at least 0.5. No scale is zero, so world positions can still
            // be converted through a parent's inverse.
            case 3: n.t->SetLocalScale({rnd.value() < 0.3f ? -1.5f : 1.0f, 0.5f + rnd.value(), 1}); break;
            case 4: {
                Transform* to = nodes[static_cast<size_t>(rnd.Range(0, static_cast<int>(nodes.size())))].t;
                // A null target makes the transform a root. It is drawn one time in five, and also
                // replaces a target inside the moved subtree.
                if (rnd.value() < 0.2f || to->IsChildOf(n.t)) to = nullptr;  // no refused loops
                const bool stays = rnd.value() < 0.5f;
                // This leaves the whole step, past the marking at its end. Flagging an unchanged
                // transform would demand a new version where none is due.
                if (to == n.t->parent()) continue;  // nothing would change
                n.t->SetParent(to, stays);
                break;
            }
            case 5:
            case 6: {
                const auto [m, r] = expected(n.t);
                ASSERT_TRUE(sameBits(n.t->localToWorldMatrix(), m)) << "pose at step " << step;
                ASSERT_TRUE(sameBits(n.t->rotation(), r)) << "rotation at step " << step;
                break;
            }
            default: {
                const uint64_t now = n.t->poseVersion();
                // Checked in one direction only: a change must show as a new version, while a new
                // version without a change is accepted.
                if (n.versionSeen && n.changedSinceSeen) {
                    ASSERT_NE(now, n.version) << "version at step " << step;
                }
                n.version = now;
                n.versionSeen = true;
                n.changedSinceSeen = false;
                break;
            }
            }
            // Only the changing operations flag the subtree; reads must not count as changes.
            if (op <= 4) markSubtree(n.t);
        }
    }
}
