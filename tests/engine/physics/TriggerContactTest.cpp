#include "PhysicsTestSupport.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics2D.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace engine;
using physics_test::MakeBox;
using physics_test::MakeCircle;
using physics_test::TriggerRecorder;

namespace {

// Destroys at once, when a contact begins, the other side (a projectile that kills on touch)
// or its own object (one that is used up).
class ImmediateKiller : public Component {
    OSTRA_COMPONENT(ImmediateKiller, Component)
public:
    bool killSelf = false;
    void OnTriggerEnter2D(Collider2D* other) override {
        DestroyImmediate(killSelf ? gameObject() : other->gameObject());
    }
};

// Destroys at once the first object it hears about during Stay.
class StayKiller : public Component {
    OSTRA_COMPONENT(StayKiller, Component)
public:
    bool done = false;
    void OnTriggerStay2D(Collider2D* other) override {
        if (done) return;
        done = true;
        DestroyImmediate(other->gameObject());
    }
};

// Puts its own object away when told about an exit, as a pooled object's handler might.
class ExitDeactivator : public Component {
    OSTRA_COMPONENT(ExitDeactivator, Component)
public:
    void OnTriggerExit2D(Collider2D*) override { gameObject()->SetActive(false); }
};

class Triggers : public physics_test::PhysicsFixture {};

struct OverlapCase {
    float timeScale;
    float frame;
};

class TriggerTiming : public physics_test::PhysicsFixture,
                      public ::testing::WithParamInterface<OverlapCase> {};

}  // namespace

TEST_P(TriggerTiming, OverlapOfOnePointTwoScaledSecondsGivesOneEnterSixtyStaysOneExit) {
    const OverlapCase c = GetParam();
    GameObject* a = MakeCircle("A", {0, 0}, 0.5f);
    GameObject* b = MakeCircle("B", {10, 0}, 0.5f);
    auto* ra = a->AddComponent<TriggerRecorder>();
    auto* rb = b->AddComponent<TriggerRecorder>();
    Steps(1);
    EXPECT_TRUE(ra->reports.empty());

    Time::SetTimeScale(c.timeScale);
    b->transform()->SetPosition({0.6f, 0, 0});
    int before = world().stepCount();
    engine.RunFor(1.2f / c.timeScale, c.frame);
    ASSERT_EQ(world().stepCount() - before, 60);
    b->transform()->SetPosition({10, 0, 0});
    Time::SetTimeScale(1);
    Steps(3);

    for (TriggerRecorder* r : {ra, rb}) {
        EXPECT_EQ(r->Count('E'), 1);
        EXPECT_EQ(r->Count('S'), 60) << "Stay also on the step that brought Enter";
        EXPECT_EQ(r->Count('X'), 1);
        EXPECT_EQ(r->Kinds().substr(0, 2), "ES");
        EXPECT_EQ(r->Kinds().back(), 'X');
    }
    EXPECT_EQ(ra->reports.front().other, "B");
    EXPECT_EQ(rb->reports.front().other, "A");
    EXPECT_EQ(world().touchingPairCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(FrameAndScale, TriggerTiming,
                         ::testing::Values(OverlapCase{1.0f, 1.0f / 60}, OverlapCase{0.5f, 1.0f / 60},
                                           OverlapCase{1.0f, 0.05f}, OverlapCase{2.0f, 0.02f}));

TEST_F(Triggers, TimeScaleZeroNeitherStepsNorReports) {
    GameObject* a = MakeCircle("A", {0, 0}, 0.5f);
    MakeCircle("B", {0.3f, 0}, 0.5f);
    auto* ra = a->AddComponent<TriggerRecorder>();
    Time::SetTimeScale(0);
    int before = world().stepCount();
    Frames(120);
    EXPECT_EQ(world().stepCount(), before);
    EXPECT_TRUE(ra->reports.empty());
    Time::SetTimeScale(1);
    Steps(1);
    EXPECT_EQ(ra->Kinds(), "ES");
}

TEST_F(Triggers, ReportsReachOnlyTheActiveEnabledComponentsOfTheCollidersOwnObject) {
    GameObject* player = GameObject::Create("Player");
    player->SetTag("Player");
    GameObject* body = MakeCircle("Body", {0, 0}, 0.5f, 0, player->transform());
    GameObject* below = GameObject::Create("Below", body->transform());
    GameObject* monster = MakeCircle("Monster", {0.5f, 0}, 0.3f);
    monster->SetTag("monster");
    auto* onParent = player->AddComponent<TriggerRecorder>();
    auto* onBody = body->AddComponent<TriggerRecorder>();
    auto* onChild = below->AddComponent<TriggerRecorder>();
    auto* disabled = body->AddComponent<TriggerRecorder>();
    disabled->SetEnabled(false);
    auto* onMonster = monster->AddComponent<TriggerRecorder>();

    Steps(2);
    EXPECT_EQ(onBody->Kinds(), "ESS");
    EXPECT_EQ(onMonster->Kinds(), "ESS");
    EXPECT_TRUE(onParent->reports.empty());
    EXPECT_TRUE(onChild->reports.empty());
    EXPECT_TRUE(disabled->reports.empty());

    // The monster's side sees the hero's collider, its object and the parent's tag through it.
    Collider2D* hero = body->GetComponent<Collider2D>();
    EXPECT_EQ(hero->attachedGameObject(), body);
    EXPECT_EQ(hero->transform()->parent()->gameObject()->tag(), "Player");
}

TEST_F(Triggers, DeactivatingOrDisablingOneSideSendsExitToBothAtOnce) {
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant == 0   ? "object deactivated"
                     : variant == 1 ? "parent deactivated"
                                    : "collider disabled");
        GameObject* holder = GameObject::Create("Holder");
        GameObject* a = MakeCircle("A", {0, 0}, 0.5f, 0, holder->transform());
        GameObject* b = MakeCircle("B", {0.5f, 0}, 0.5f);
        auto* ra = a->AddComponent<TriggerRecorder>();
        auto* rb = b->AddComponent<TriggerRecorder>();
        Steps(2);
        ASSERT_EQ(ra->Kinds(), "ESS");

        auto setPresent = [&](bool on) {
            if (variant == 0) a->SetActive(on);
            if (variant == 1) holder->SetActive(on);
            if (variant == 2) a->GetComponent<Collider2D>()->SetEnabled(on);
        };
        setPresent(false);
        EXPECT_EQ(ra->Kinds(), "ESSX") << "the side that left hears it too";
        EXPECT_EQ(rb->Kinds(), "ESSX");
        EXPECT_EQ(ra->reports.back().other, "B");
        EXPECT_EQ(rb->reports.back().other, "A");
        EXPECT_EQ(world().touchingPairCount(), 0);
        Steps(2);
        EXPECT_EQ(rb->Kinds(), "ESSX") << "nothing while it is away";

        setPresent(true);
        Steps(1);
        EXPECT_EQ(rb->Kinds(), "ESSXES") << "coming back is a new contact";
        DestroyImmediate(holder);
        DestroyImmediate(b);
    }
}

TEST_F(Triggers, DestroyingOneSideSendsExitWhileItStillExistsAndNothingAfter) {
    GameObject* a = MakeCircle("A", {0, 0}, 0.5f);
    GameObject* b = MakeCircle("B", {0.5f, 0}, 0.5f);
    auto* ra = a->AddComponent<TriggerRecorder>();
    b->AddComponent<TriggerRecorder>();
    Steps(1);
    Destroy(b);  // deferred: B still reports during this frame's step
    Steps(1);
    EXPECT_EQ(ra->Kinds(), "ESSX");
    EXPECT_EQ(ra->reports.back().other, "B");
    Steps(3);
    EXPECT_EQ(ra->Kinds(), "ESSX");
    EXPECT_EQ(world().colliderCount(), 1);
    EXPECT_EQ(world().candidatePairCount(), 0);

    // Destroying the collider component alone, at once.
    GameObject* c = MakeCircle("C", {0.5f, 0}, 0.5f);
    Steps(1);
    DestroyImmediate(c->GetComponent<Collider2D>());
    EXPECT_EQ(ra->Kinds(), "ESSXESX");
    Steps(1);
    EXPECT_EQ(ra->Kinds(), "ESSXESX");
}

TEST_F(Triggers, CollidersDestroyedInsideCallbacksEndTheirPairsAndAreNeverReportedAgain) {
    // A projectile that destroys each monster it touches; a recorder after the killer on the
    // same object must hear only the Exits, never about a dead monster.
    GameObject* shot = MakeCircle("Shot", {0, 0}, 0.5f);
    shot->AddComponent<ImmediateKiller>();
    auto* afterKiller = shot->AddComponent<TriggerRecorder>();
    MakeCircle("M1", {0.4f, 0}, 0.3f)->AddComponent<TriggerRecorder>();
    MakeCircle("M2", {-0.4f, 0}, 0.3f);
    Steps(3);
    EXPECT_EQ(afterKiller->Count('S'), 0);
    EXPECT_EQ(afterKiller->Count('X', "M1"), 1);
    EXPECT_EQ(afterKiller->Count('X', "M2"), 1);
    EXPECT_EQ(world().colliderCount(), 1);

    // An object that destroys itself on Enter: its partner hears one Exit and no Stay.
    GameObject* used = MakeCircle("Used", {5, 0}, 0.5f);
    used->AddComponent<ImmediateKiller>()->killSelf = true;
    used->AddComponent<TriggerRecorder>();
    auto* partner = MakeCircle("Partner", {5.3f, 0}, 0.5f)->AddComponent<TriggerRecorder>();
    Steps(2);
    EXPECT_EQ(partner->Count('X', "Used"), 1);
    EXPECT_EQ(partner->Count('S'), 0);

    // A hero that destroys one of three monsters during its first Stay: the others go on.
    GameObject* hero = MakeCircle("Hero", {10, 0}, 1.0f);
    hero->AddComponent<StayKiller>();
    auto* heroLog = hero->AddComponent<TriggerRecorder>();
    for (int i = 0; i < 3; ++i) MakeCircle("N" + std::to_string(i), {10.0f + 0.2f * i, 0.5f}, 0.3f);
    Steps(2);
    EXPECT_EQ(heroLog->Count('E'), 3);
    EXPECT_EQ(heroLog->Count('X'), 1);
    EXPECT_EQ(heroLog->Count('S'), 2 + 2);
}

TEST_F(Triggers, HandlersThatDeactivateDuringAnExitCascadeAreSafe) {
    GameObject* a = MakeCircle("A", {0, 0}, 0.5f);
    GameObject* b = MakeCircle("B", {0.3f, 0}, 0.5f);
    GameObject* c = MakeCircle("C", {-0.3f, 0}, 0.5f);
    b->AddComponent<ExitDeactivator>();
    c->AddComponent<ExitDeactivator>();
    auto* rc = c->AddComponent<TriggerRecorder>();
    Steps(1);
    a->SetActive(false);  // B and C hear Exit and put themselves away in turn
    EXPECT_FALSE(b->activeSelf());
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(rc->Count('X', "A"), 1);
    EXPECT_EQ(rc->Count('X', "B"), 1);
    EXPECT_EQ(world().colliderCount(), 0);
    EXPECT_EQ(world().touchingPairCount(), 0);
}

TEST_F(Triggers, BoxOffsetAndSizeChangesMoveTheHitBoxAtTheNextStep) {
    GameObject* ray = MakeBox("Ray", {0, 0}, {1, 1});
    auto* box = ray->GetComponent<BoxCollider2D>();
    auto* target = MakeCircle("Target", {3, 0}, 0.25f)->AddComponent<TriggerRecorder>();
    Steps(1);
    EXPECT_TRUE(target->reports.empty());

    box->offset = {3, 0};
    EXPECT_TRUE(target->reports.empty()) << "nothing before the step";
    Steps(1);
    EXPECT_EQ(target->Kinds(), "ES");
    box->offset = {0, 0};
    Steps(1);
    EXPECT_EQ(target->Kinds(), "ESX");
    box->size = {6, 0.2f};  // reaches x = 3 from the centre
    Steps(1);
    EXPECT_EQ(target->Kinds(), "ESXES");

    // The offset lies in the object's own axes: turned a quarter, it points up.
    box->size = {1, 1};
    box->offset = {3, 0};
    ray->transform()->SetEulerAngles({0, 0, 90});
    Steps(1);
    EXPECT_EQ(target->Kinds(), "ESXESX");
    target->transform()->SetPosition({0, 3, 0});
    Steps(1);
    EXPECT_EQ(target->Kinds(), "ESXESXES");
}

TEST_F(Triggers, ScaleResizesShapesWithoutEndingContacts) {
    GameObject* holder = GameObject::Create("Holder");
    GameObject* grow = MakeCircle("Grow", {0, 0}, 0.5f, 0, holder->transform());
    auto* far = MakeCircle("Far", {1.8f, 0}, 0.5f)->AddComponent<TriggerRecorder>();
    auto* near = MakeCircle("Near", {0.6f, 0}, 0.5f)->AddComponent<TriggerRecorder>();
    Steps(1);
    EXPECT_EQ(near->Count('E', "Grow"), 1);
    EXPECT_EQ(far->Count('E', "Grow"), 0);

    holder->transform()->SetLocalScale({3, 3, 1});  // radius 1.5 through the parent
    Steps(1);
    EXPECT_EQ(far->Count('E', "Grow"), 1);
    EXPECT_EQ(near->Count('X', "Grow"), 0) << "a resize is not a new contact";
    EXPECT_EQ(near->Count('E', "Grow"), 1);

    grow->transform()->SetLocalScale({-1.0f / 3, 1.0f / 3, 1});  // mirrored and back to 0.5
    Steps(1);
    EXPECT_EQ(far->Count('X', "Grow"), 1);
    EXPECT_EQ(near->Count('X', "Grow"), 0);

    // A box stretched on one axis only.
    GameObject* bar = MakeBox("Bar", {10, 0}, {1, 1});
    auto* side = MakeCircle("Side", {11.5f, 0}, 0.2f)->AddComponent<TriggerRecorder>();
    Steps(1);
    EXPECT_EQ(side->Count('E', "Bar"), 0);
    bar->transform()->SetLocalScale({3, 1, 1});
    Steps(1);
    EXPECT_EQ(side->Count('E', "Bar"), 1);
}

TEST_F(Triggers, EngineShutdownWithTouchingPairsIsClean) {
    auto inner = std::make_unique<Engine>();
    {
        GameObject* a = MakeCircle("A", {0, 0}, 0.5f);
        a->AddComponent<TriggerRecorder>();
        MakeCircle("B", {0.5f, 0}, 0.5f)->AddComponent<ExitDeactivator>();
        inner->RunFrame(0.02f);
        EXPECT_EQ(inner->Service<PhysicsWorld>().touchingPairCount(), 1);
    }
    inner.reset();  // the sanitizer judges this: every collider leaves before the world goes
    SUCCEED();
}

namespace {
// Every Stay heard in the scene, as (listener id, other id), for comparison with a brute force.
std::vector<std::pair<int, int>> g_stays;

class StayCollector : public Component {
    OSTRA_COMPONENT(StayCollector, Component)
public:
    int id = 0;
    void OnTriggerStay2D(Collider2D* other) override {
        g_stays.push_back({id, other->GetComponent<StayCollector>()->id});
    }
};

struct Body {
    GameObject* go;
    bool box;
    int layer;
    // World outline, refreshed before each comparison.
    Vector2 centre{};
    Vector2 half{};
    float radius = 0;

    void Measure() {
        centre = go->transform()->position().xy();
        Vector3 s = go->transform()->lossyScale();
        if (box) {
            Vector2 size = go->GetComponent<BoxCollider2D>()->size;
            half = {std::fabs(size.x * s.x) / 2, std::fabs(size.y * s.y) / 2};
        } else {
            radius = go->GetComponent<CircleCollider2D>()->radius * std::max(std::fabs(s.x), std::fabs(s.y));
        }
    }
};

// Signed gap between two shapes (negative when they overlap), for circles and unturned boxes.
float Gap(const Body& a, const Body& b) {
    Vector2 d = b.centre - a.centre;
    if (!a.box && !b.box) return d.magnitude() - a.radius - b.radius;
    if (a.box && b.box)
        return std::max(std::fabs(d.x) - a.half.x - b.half.x, std::fabs(d.y) - a.half.y - b.half.y);
    const Body& box = a.box ? a : b;
    const Body& circle = a.box ? b : a;
    Vector2 rel = circle.centre - box.centre;
    Vector2 outside{std::max(std::fabs(rel.x) - box.half.x, 0.0f),
                    std::max(std::fabs(rel.y) - box.half.y, 0.0f)};
    float inside = std::min(0.0f, std::max(std::fabs(rel.x) - box.half.x, std::fabs(rel.y) - box.half.y));
    return outside.magnitude() + inside - circle.radius;
}
}  // namespace

// A small scene, searched on the calling thread, and a crowd large enough for the search to be
// shared among worker threads (where box tests are deferred to the calling thread).
struct RandomScene {
    int bodies;
    float half;  // the scene spans [-half, half] in both axes
    int steps;
    int minContacts;
};

class RandomScenes : public physics_test::PhysicsFixture,
                     public ::testing::WithParamInterface<RandomScene> {};

INSTANTIATE_TEST_SUITE_P(Sizes, RandomScenes,
                         ::testing::Values(RandomScene{160, 6.0f, 60, 1000},
                                           RandomScene{1400, 18.0f, 6, 1000}),
                         [](const ::testing::TestParamInfo<RandomScene>& info) {
                             return std::to_string(info.param.bodies) + "Bodies";
                         });

TEST_P(RandomScenes, ReportsAgreeWithABruteForceCheckOfAMovingScene) {
    const RandomScene scene = GetParam();
    const float half = scene.half;
    const int monster = 9, bullet = 10;  // ignoring themselves, as in the shipped settings
    world().IgnoreLayerCollision(monster, monster, true);
    world().IgnoreLayerCollision(bullet, bullet, true);
    RandomSource rng(99);
    std::vector<Body> bodies;
    const int layers[] = {0, monster, bullet};
    for (int i = 0; i < scene.bodies; ++i) {
        bool box = rng.Range(0, 3) == 0;
        int layer = layers[rng.Range(0, 3)];
        Vector2 at{rng.Range(-half, half), rng.Range(-half, half)};
        GameObject* go = box ? MakeBox("b", at, {rng.Range(0.2f, 2.0f), rng.Range(0.2f, 2.0f)}, layer)
                             : MakeCircle("c", at, rng.Range(0.1f, 0.8f), layer);
        go->AddComponent<StayCollector>()->id = i;
        bodies.push_back({go, box, layer});
    }
    bool ignored[32][32] = {};
    for (int a = 0; a < 32; ++a)
        for (int b = 0; b < 32; ++b) ignored[a][b] = world().GetIgnoreLayerCollision(a, b);
    int compared = 0, mismatches = 0;
    for (int step = 0; step < scene.steps && mismatches < 5; ++step) {
        for (Body& b : bodies) {
            Transform* t = b.go->transform();
            if (rng.Range(0, 40) == 0)
                t->SetPosition({rng.Range(-half, half), rng.Range(-half, half), 0});  // a jump
            else
                t->SetPosition(t->position() +
                               Vector3(rng.Range(-0.15f, 0.15f), rng.Range(-0.15f, 0.15f), 0));
            if (rng.Range(0, 25) == 0) {
                float s = rng.Range(0.5f, 1.8f);
                t->SetLocalScale({rng.Range(0, 2) ? s : -s, s, 1});
            }
            if (rng.Range(0, 30) == 0) b.go->SetLayer(layers[rng.Range(0, 3)]);
            b.layer = b.go->layer();
        }
        g_stays.clear();
        Steps(1);
        const int n = static_cast<int>(bodies.size());
        std::vector<char> heard(static_cast<size_t>(n * n), 0);
        for (auto [self, other] : g_stays) heard[static_cast<size_t>(self * n + other)] += 1;
        for (Body& b : bodies) b.Measure();
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) {
                float gap = Gap(bodies[i], bodies[j]);
                if (std::fabs(gap) < 0.02f) continue;  // too close to call (rounded box corners)
                bool tested = !ignored[bodies[i].layer][bodies[j].layer];
                int expected = tested && gap < 0 ? 1 : 0;
                int ij = heard[static_cast<size_t>(i * n + j)], ji = heard[static_cast<size_t>(j * n + i)];
                if (ij != expected || ji != expected) {
                    ++mismatches;
                    ADD_FAILURE() << "step " << step << " pair " << i << "-" << j << " gap " << gap
                                  << " heard " << ij << "/" << ji;
                }
                compared += expected;
            }
    }
    EXPECT_GT(compared, scene.minContacts) << "the scene should have plenty of contacts";
}

// Circles placed just inside and just outside a turned, scaled (and mirrored) box's outline: along
// its sides, off its corner (rounded by the physics skin of 0.01, so a circle that would touch the
// sharp corner may not touch the box), inside it, and around it.
TEST_F(Triggers, TurnedBoxesMeetCirclesAlongTheirSidesAndRoundedCorners) {
    struct Place {
        const char* name;
        Vector2 local;  // in the box's own frame, unscaled units of the world
        float radius;
        bool touches;
    };
    const float r = 0.4f, hx = 1.5f, hy = 0.75f;  // a 2 x 1 box at scale 1.5
    const Vector2 corner{hx - 0.01f, hy - 0.01f};
    const Vector2 diagonal = Vector2{hx - 0.01f, hy - 0.01f}.normalized();
    const Place places[] = {
        {"SideX_in", {hx + r - 0.004f, 0}, r, true},
        {"SideX_out", {hx + r + 0.004f, 0}, r, false},
        {"SideY_in", {0.3f, -(hy + r - 0.004f)}, r, true},
        {"SideY_out", {0.3f, -(hy + r + 0.004f)}, r, false},
        {"Corner_in", corner + diagonal * (r + 0.01f - 0.002f), r, true},
        // Within reach of the sharp corner (0.0141 from the skin's centre) but not of the skin.
        {"Corner_out", corner + diagonal * (r + 0.01f + 0.002f), r, false},
        {"Inside", {-0.2f, 0.1f}, r, true},
        {"Around", {0.1f, 0}, 3.0f, true},
        {"Far", {-hx - r - 1.0f, hy}, r, false},
    };
    struct Pose {
        float degrees;
        float scaleX;  // negative: mirrored
    };
    for (const Pose pose : {Pose{30, 1.5f}, Pose{-120, 1.5f}, Pose{75, -1.5f}}) {
        SCOPED_TRACE(pose.degrees);
        const Vector2 at{3, -2};
        GameObject* box = MakeBox("Box", at, {2, 1});
        box->transform()->SetEulerAngles({0, 0, pose.degrees});
        box->transform()->SetLocalScale({pose.scaleX, 1.5f, 1});
        const float c = std::cos(pose.degrees * kDeg2Rad), s = std::sin(pose.degrees * kDeg2Rad);
        std::vector<TriggerRecorder*> heard;
        for (const Place& p : places) {
            const Vector2 world{at.x + c * p.local.x - s * p.local.y, at.y + s * p.local.x + c * p.local.y};
            heard.push_back(MakeCircle(p.name, world, p.radius)->AddComponent<TriggerRecorder>());
        }
        Steps(1);
        for (size_t i = 0; i < std::size(places); ++i)
            EXPECT_EQ(heard[i]->Count('S', "Box") > 0, places[i].touches) << places[i].name;
        DestroyImmediate(box);
        for (TriggerRecorder* h : heard) DestroyImmediate(h->gameObject());
        Steps(1);
    }
}

namespace {
// Counts, in its side's memo of each contact, the Stays it heard of it, by `by` each time; keeps
// what the memo held at each report, and whether Enter found 0 and Exit none.
class MemoCounter : public Component {
    OSTRA_COMPONENT(MemoCounter, Component)
public:
    uint32_t by = 1;
    std::vector<std::pair<std::string, uint32_t>> stays;
    int entersAtZero = 0, enters = 0, exitsWithMemo = 0;
    void OnTriggerEnter2D(Collider2D*) override {
        ++enters;
        uint32_t* memo = Physics2D::ContactMemo();
        entersAtZero += memo && *memo == 0;
    }
    void OnTriggerStay2D(Collider2D* other) override {
        uint32_t* memo = Physics2D::ContactMemo();
        ASSERT_NE(memo, nullptr);
        stays.emplace_back(other->gameObject()->name(), *memo);
        *memo += by;
    }
    void OnTriggerExit2D(Collider2D*) override { exitsWithMemo += Physics2D::ContactMemo() != nullptr; }
    std::vector<uint32_t> Seen(const std::string& other) const {
        std::vector<uint32_t> out;
        for (const auto& [name, v] : stays)
            if (name == other) out.push_back(v);
        return out;
    }
};
}  // namespace

TEST_F(Triggers, AContactMemoBelongsToItsPairAndSideLastsWhileTheContactLastsAndStartsAgainAtZero) {
    GameObject* a = MakeCircle("A", {0, 0}, 0.5f);
    GameObject* b = MakeCircle("B", {0.5f, 0}, 0.5f);
    GameObject* c = MakeCircle("C", {-0.5f, 0}, 0.5f);
    auto* ma = a->AddComponent<MemoCounter>();
    auto* mb = b->AddComponent<MemoCounter>();
    mb->by = 10;
    auto* mc = c->AddComponent<MemoCounter>();
    mc->by = 100;
    EXPECT_EQ(Physics2D::ContactMemo(), nullptr);
    Steps(3);
    EXPECT_EQ(ma->Seen("B"), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(ma->Seen("C"), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(mb->Seen("A"), (std::vector<uint32_t>{0, 10, 20}));
    EXPECT_EQ(mc->Seen("A"), (std::vector<uint32_t>{0, 100, 200}));
    // B leaves and comes back: a new contact, its memos at 0 again; A and C's goes on.
    b->transform()->SetPosition({5, 0, 0});
    Steps(1);
    b->transform()->SetPosition({0.5f, 0, 0});
    Steps(2);
    EXPECT_EQ(ma->Seen("B"), (std::vector<uint32_t>{0, 1, 2, 0, 1}));
    EXPECT_EQ(mb->Seen("A"), (std::vector<uint32_t>{0, 10, 20, 0, 10}));
    EXPECT_EQ(ma->Seen("C"), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(ma->enters, 3);
    EXPECT_EQ(ma->entersAtZero, 3);
    EXPECT_EQ(mb->exitsWithMemo + ma->exitsWithMemo, 0);
    EXPECT_EQ(Physics2D::ContactMemo(), nullptr);
}
