// The order the engine calls Update, LateUpdate and FixedUpdate in: the order components first
// woke (for objects made active, their creation order), kept when others leave, and the same
// in every run. Seeded battles replay exactly on it.

#include "support/EngineFixture.h"

#include "engine/core/Objects.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using ostra_test::EngineFixture;

namespace {

// Where the probes write. AddComponent passes them no arguments, so they reach the running test's
// list through this pointer, and drop their notes while it is null.
std::vector<std::string>* gOrder = nullptr;

class OrderProbe : public Component {
    OSTRA_COMPONENT(OrderProbe, Component)
public:
    void Update() override { Note("u"); }
    void LateUpdate() override { Note("l"); }
    void FixedUpdate() override { Note("f"); }

private:
    void Note(const char* phase) {
        // One entry is the object's name plus a phase letter, so Update on "a" gives "au".
        if (gOrder) gOrder->push_back(name() + phase);
    }
};

class UpdateOrder : public EngineFixture {
protected:
    void SetUp() override { gOrder = &order; }
    // The list belongs to the fixture, so the pointer is cleared before the list goes away.
    void TearDown() override { gOrder = nullptr; }
    OrderProbe* Make(const std::string& name) { return GameObject::Create(name)->AddComponent<OrderProbe>(); }
    // The Update calls of one frame, by object name.
    std::vector<std::string> Updates() {
        // Drops what earlier frames noted, so the result covers exactly one frame.
        order.clear();
        Frame();
        std::vector<std::string> out;
        for (const std::string& s : order)
            if (s.back() == 'u') out.push_back(s.substr(0, s.size() - 1));
        return out;
    }
    std::vector<std::string> order;
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(UpdateOrder, EveryCallbackRunsInCreationOrderAndKeepsItWhenOthersLeave) {
    struct Case {
        const char* name;
        // Receives the probes in creation order: index 0 is "a" and index 4 is "e".
        std::function<void(std::vector<OrderProbe*>&)> change;
        Names after;
    };
    const Case cases[] = {
        {"as created", [](auto&) {}, {"a", "b", "c", "d", "e"}},
        {"destroyed in the middle", [](auto& p) { Destroy(p[1]->gameObject()); }, {"a", "c", "d", "e"}},
        {"destroyed at once, first and last",
         [](auto& p) {
             // Takes effect at once, unlike Destroy, and hits both ends of the order, where a slip
             // in closing the gap would show.
             DestroyImmediate(p[0]->gameObject());
             DestroyImmediate(p[4]->gameObject());
         },
         {"b", "c", "d"}},
        {"component removed", [](auto& p) { DestroyImmediate(p[2]); }, {"a", "b", "d", "e"}},
        {"disabled and enabled again keeps its place",
         [](auto& p) {
             // No frame runs between the two calls. Treating the second as a fresh start would
             // move "a" behind "e".
             p[0]->SetEnabled(false);
             p[0]->SetEnabled(true);
         },
         {"a", "b", "c", "d", "e"}},
        {"deactivated and activated again keeps its place",
         [](auto& p) {
             p[1]->gameObject()->SetActive(false);
             p[1]->gameObject()->SetActive(true);
         },
         {"a", "b", "c", "d", "e"}},
        {"a new one comes last", [this](auto&) { Make("f"); }, {"a", "b", "c", "d", "e", "f"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<OrderProbe*> probes;
        for (const char* n : {"a", "b", "c", "d", "e"}) probes.push_back(Make(n));
        Frame();
        c.change(probes);
        Frame();  // deferred destruction ends with the frame; the next frame shows the order
        // Asked for twice because the order has to hold from frame to frame, not just in the first
        // one after the change.
        EXPECT_EQ(Updates(), c.after);
        EXPECT_EQ(Updates(), c.after);
        // The cases share one engine, so probes left over would appear in the next case's order.
        for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) DestroyImmediate(root);
    }
}

TEST_F(UpdateOrder, LateAndFixedUpdateFollowTheSameOrder) {
    for (const char* n : {"x", "y", "z"}) Make(n);
    Frame();
    order.clear();
    // 0.02 s holds one fixed step, so each probe is called once per phase. A phase finishes for
    // all three before the next begins: fixed, then normal, then late.
    Frame(0.02f);
    EXPECT_EQ(order, (Names{"xf", "yf", "zf", "xu", "yu", "zu", "xl", "yl", "zl"}));
}

TEST_F(UpdateOrder, AnObjectMadeInactiveTakesItsPlaceWhenFirstActive) {
    GameObject* held = GameObject::Create("held");
    // Deactivated before the component is added, so the probe cannot wake yet.
    held->SetActive(false);
    held->AddComponent<OrderProbe>();
    Make("a");
    Make("b");
    Frame();
    // The object was created before "a" and "b" but its probe first wakes here, which puts it
    // behind both.
    held->SetActive(true);
    Frame();
    EXPECT_EQ(Updates(), (Names{"a", "b", "held"}));
}
