// The world keeps, per collider, which components of its object listen to contacts, and reads
// that again whenever the object changes. These tests change listeners around live contacts,
// also from inside the callbacks, so a stale list shows up as a wrong report or, under the
// sanitizer, as a call into a freed component.

#include "PhysicsTestSupport.h"

#include <string>
#include <vector>

using namespace engine;
using physics_test::MakeCircle;
using physics_test::TriggerRecorder;

namespace {

// On its first Stay, destroys its object's first recorder at once and adds a new one.
class ListenerSwapper : public Component {
    OSTRA_COMPONENT(ListenerSwapper, Component)
public:
    bool done = false;
    TriggerRecorder* added = nullptr;
    void OnTriggerStay2D(Collider2D*) override {
        if (done) return;
        done = true;
        DestroyImmediate(gameObject()->GetComponent<TriggerRecorder>());
        added = gameObject()->AddComponent<TriggerRecorder>();
    }
};

// On its first Enter once armed: adds a listener to its own object and to `late`, takes
// `gone`'s collider out and silences `muted`, all before the world has reported those objects'
// pairs.
class Meddler : public Component {
    OSTRA_COMPONENT(Meddler, Component)
public:
    bool armed = false;
    GameObject* late = nullptr;
    GameObject* gone = nullptr;
    TriggerRecorder* muted = nullptr;
    TriggerRecorder* addedHere = nullptr;
    TriggerRecorder* addedThere = nullptr;
    void OnTriggerEnter2D(Collider2D*) override {
        if (!armed || addedHere) return;
        addedHere = gameObject()->AddComponent<TriggerRecorder>();
        addedThere = late->AddComponent<TriggerRecorder>();
        gone->GetComponent<Collider2D>()->SetEnabled(false);
        muted->SetEnabled(false);
    }
};

class Listeners : public physics_test::PhysicsFixture {};

}  // namespace

TEST_F(Listeners, AddedDisabledEnabledAndRemovedListenersAreHeardFromTheirNextReport) {
    GameObject* a = MakeCircle("A", {0, 0}, 0.5f);
    MakeCircle("B", {0.5f, 0}, 0.5f);
    auto* first = a->AddComponent<TriggerRecorder>();
    Steps(1);
    auto* late = a->AddComponent<TriggerRecorder>();
    Steps(1);
    EXPECT_EQ(first->Kinds(), "ESS");
    EXPECT_EQ(late->Kinds(), "S") << "joins a lasting contact with its Stays";

    first->SetEnabled(false);
    Steps(2);
    EXPECT_EQ(first->Kinds(), "ESS");
    first->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(first->Kinds(), "ESSS");

    DestroyImmediate(late);
    Steps(1);
    EXPECT_EQ(first->Kinds(), "ESSSS");

    // More listeners than the world keeps in its short list: all of them hear, in order.
    std::vector<TriggerRecorder*> many;
    for (int i = 0; i < 5; ++i) many.push_back(a->AddComponent<TriggerRecorder>());
    Steps(1);
    for (auto* r : many) EXPECT_EQ(r->Kinds(), "S");
    many[1]->SetEnabled(false);
    Steps(1);
    EXPECT_EQ(many[1]->Kinds(), "S");
    EXPECT_EQ(many[4]->Kinds(), "SS");
}

TEST_F(Listeners, AHandlerThatRemovesAndAddsListenersOnItsOwnObjectIsSafe) {
    GameObject* a = MakeCircle("A", {0, 0}, 0.5f);
    MakeCircle("B", {0.5f, 0}, 0.5f);
    auto* swapper = a->AddComponent<ListenerSwapper>();
    a->AddComponent<TriggerRecorder>();
    auto* after = a->AddComponent<TriggerRecorder>();
    Steps(1);
    ASSERT_TRUE(swapper->done);
    ASSERT_NE(swapper->added, nullptr);
    EXPECT_EQ(after->Kinds(), "ES") << "the listener after the removed one still hears the step's reports";
    Steps(1);
    EXPECT_EQ(after->Kinds(), "ESS");
    EXPECT_EQ(swapper->added->Count('S'), 2) << "the new one hears from its own step on";
}

// A hero touching a crowd, half of it made before the hero and half after, so the hero is the
// larger slot of some pairs and the smaller of others: taking it out ends every pair at once.
TEST_F(Listeners, TakingOutACrowdedColliderEndsEveryPairOnEitherSide) {
    constexpr int kHalf = 40;
    std::vector<TriggerRecorder*> crowd;
    for (int i = 0; i < kHalf; ++i)
        crowd.push_back(
            MakeCircle("M" + std::to_string(i), {0.01f * i, 0.2f}, 0.3f)->AddComponent<TriggerRecorder>());
    GameObject* hero = MakeCircle("Hero", {0, 0}, 1.0f);
    auto* heroLog = hero->AddComponent<TriggerRecorder>();
    for (int i = 0; i < kHalf; ++i)
        crowd.push_back(
            MakeCircle("N" + std::to_string(i), {0.01f * i, -0.2f}, 0.3f)->AddComponent<TriggerRecorder>());
    Steps(1);
    const int pairs = world().touchingPairCount();
    ASSERT_EQ(heroLog->Count('E'), 2 * kHalf);

    hero->SetActive(false);
    EXPECT_EQ(heroLog->Count('X'), 2 * kHalf);
    for (auto* r : crowd) EXPECT_EQ(r->Count('X', "Hero"), 1);
    EXPECT_EQ(world().touchingPairCount(), pairs - 2 * kHalf);

    // The crowd itself goes at once, inside one frame, as under a screen-clearing bomb.
    for (auto* r : crowd) r->gameObject()->SetActive(false);
    EXPECT_EQ(world().touchingPairCount(), 0);
    EXPECT_EQ(crowd.front()->Count('X'), 1 + 2 * kHalf - 1);
    Steps(1);
    EXPECT_EQ(world().touchingPairCount(), 0);
    EXPECT_EQ(heroLog->Count('S'), 2 * kHalf);
}

// A handler that changes objects whose pairs come later in the step must be heard as if the
// pairs were reported one by one, with the world as the earlier callbacks left it: a
// listener added before its pair's turn hears Enter and Stay, a collider taken out before its
// new pair's turn is never reported (and gets no Exit, having had no Enter), and a listener
// added to the handler's own object hears the rest of the pair's reports.
TEST_F(Listeners, HandlersThatChangePairsNotYetReportedAreHeardAsIfEachPairWereReportedInTurn) {
    // Made in this order, the hero's pairs are reported A, B, C, D.
    GameObject* hero = MakeCircle("H", {0, 0}, 1.0f);
    const std::vector<Vector2> near = {{1.2f, 0}, {-1.2f, 0}, {0, 1.2f}, {0, -1.2f}};
    std::vector<GameObject*> around;
    for (size_t i = 0; i < near.size(); ++i)
        around.push_back(MakeCircle(std::string(1, char('A' + i)), near[i], 0.5f));
    GameObject *a = around[0], *b = around[1], *c = around[2], *d = around[3];
    auto* bLog = b->AddComponent<TriggerRecorder>();
    auto* dLog = d->AddComponent<TriggerRecorder>();
    auto* meddler = a->AddComponent<Meddler>();
    meddler->late = c;
    meddler->gone = b;
    meddler->muted = dLog;
    // A first contact and its end, so that the world knows every object's listeners, then
    // new contacts again.
    Steps(1);
    for (size_t i = 0; i < around.size(); ++i) around[i]->transform()->SetPosition({10.0f + 3.0f * i, 10, 0});
    Steps(1);
    for (size_t i = 0; i < near.size(); ++i) around[i]->transform()->SetPosition({near[i].x, near[i].y, 0});
    bLog->reports.clear();
    dLog->reports.clear();
    auto* heroLog = hero->AddComponent<TriggerRecorder>();
    Steps(1);  // the hero's new listener is read at its first report
    for (size_t i = 0; i < around.size(); ++i) around[i]->transform()->SetPosition({10.0f + 3.0f * i, 10, 0});
    Steps(1);
    for (size_t i = 0; i < near.size(); ++i) around[i]->transform()->SetPosition({near[i].x, near[i].y, 0});
    heroLog->reports.clear();
    bLog->reports.clear();
    dLog->reports.clear();
    meddler->armed = true;
    Steps(1);
    ASSERT_NE(meddler->addedHere, nullptr);

    std::string heard;
    for (const auto& r : heroLog->reports) heard += std::string(1, r.kind) + r.other + " ";
    EXPECT_EQ(heard, "EA SA EC SC ED SD ");
    EXPECT_EQ(bLog->Kinds(), "") << "taken out before its pair's turn";
    EXPECT_EQ(meddler->addedThere->Kinds(), "ES") << "added before its pair's turn";
    EXPECT_EQ(meddler->addedHere->Kinds(), "ES") << "added during its own pair's Enter";
    EXPECT_EQ(dLog->Kinds(), "");

    Steps(1);
    EXPECT_EQ(heroLog->Kinds(), "ESESESSSS");
    EXPECT_EQ(meddler->addedThere->Kinds(), "ESS");
    EXPECT_EQ(bLog->Kinds(), "");
}
