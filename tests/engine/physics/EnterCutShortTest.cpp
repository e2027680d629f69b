// A new pair whose first side's Enter handler ends the pair at once (destroys, deactivates or
// disables either side): the side that heard Enter hears Exit, the side that never heard Enter
// hears nothing about it, so a handler that counts its contacts (Enter +1, Exit -1) stays right.

#include "PhysicsTestSupport.h"

#include "engine/core/Objects.h"

#include <stdexcept>
#include <string>

using namespace engine;
using physics_test::MakeCircle;

namespace {

enum class End { DestroyOther, DeactivateOther, DisableOtherCollider, DeactivateSelf, DisableOwnCollider };

std::string g_log;

// Notes what it hears ("A:E"), then ends the pair from the first Enter its side hears.
class EnterEnder : public Component {
    OSTRA_COMPONENT(EnterEnder, Component)
public:
    End how = End::DestroyOther;
    void OnTriggerExit2D(Collider2D*) override { g_log += name() + ":X "; }
    void OnTriggerStay2D(Collider2D*) override { g_log += name() + ":S "; }
    void OnTriggerEnter2D(Collider2D* other) override {
        g_log += name() + ":E ";
        GameObject* o = other->gameObject();
        switch (how) {
            case End::DestroyOther: DestroyImmediate(o); break;
            case End::DeactivateOther: o->SetActive(false); break;
            case End::DisableOtherCollider: other->SetEnabled(false); break;
            case End::DeactivateSelf: gameObject()->SetActive(false); break;
            case End::DisableOwnCollider: GetComponent<Collider2D>()->SetEnabled(false); break;
        }
    }
};

class EnterCutShort : public physics_test::PhysicsFixture {};

}  // namespace

TEST_F(EnterCutShort, OnlyTheSideThatHeardEnterHearsExit) {
    const struct {
        const char* name;
        End how;
    } cases[] = {{"destroy other", End::DestroyOther},
                 {"deactivate other", End::DeactivateOther},
                 {"disable other's collider", End::DisableOtherCollider},
                 {"deactivate self", End::DeactivateSelf},
                 {"disable own collider", End::DisableOwnCollider}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both sides would end the pair; whichever side the step reaches first does, and the
        // other, which never heard Enter, must hear nothing of it.
        GameObject* a = MakeCircle("A", {0, 0}, 0.5f);
        GameObject* b = MakeCircle("B", {0.6f, 0}, 0.5f);
        a->AddComponent<EnterEnder>()->how = c.how;
        b->AddComponent<EnterEnder>()->how = c.how;
        Ref<GameObject> aRef(a), bRef(b);
        g_log.clear();
        Steps(3);
        EXPECT_TRUE(g_log == "A:E A:X " || g_log == "B:E B:X ") << g_log;
        EXPECT_EQ(world().touchingPairCount(), 0);
        for (const Ref<GameObject>& r : {aRef, bRef})
            if (r) DestroyImmediate(r.Get());
    }
}

namespace {
bool g_threw = false;

// Notes what it hears; the first Enter heard by any of them throws.
class EnterThrower : public Component {
    OSTRA_COMPONENT(EnterThrower, Component)
public:
    void OnTriggerEnter2D(Collider2D*) override {
        g_log += name() + ":E ";
        if (g_threw) return;
        g_threw = true;
        throw std::runtime_error("failed in Enter");
    }
    void OnTriggerStay2D(Collider2D*) override { g_log += name() + ":S "; }
    void OnTriggerExit2D(Collider2D*) override { g_log += name() + ":X "; }
};
}  // namespace

// The first side's Enter throws before the other side heard it (the frame loop logs it): the next
// step sends Enter to that other side only, and each side's reports stay Enter, Stays, Exit.
TEST_F(EnterCutShort, AThrowInTheFirstSidesEnterLeavesTheOtherSidesEnterForTheNextStep) {
    GameObject* a = MakeCircle("A", {0, 0}, 0.5f);
    GameObject* b = MakeCircle("B", {0.6f, 0}, 0.5f);
    a->AddComponent<EnterThrower>();
    b->AddComponent<EnterThrower>();
    g_log.clear();
    g_threw = false;
    LogCapture log;
    Steps(1);
    EXPECT_EQ(log.Count(LogLevel::Error, "failed in Enter"), 1);
    const bool aFirst = g_log == "A:E ";
    ASSERT_TRUE(aFirst || g_log == "B:E ") << g_log;
    g_log.clear();
    Steps(1);
    EXPECT_EQ(g_log, aFirst ? "B:E A:S B:S " : "A:E A:S B:S ");
    g_log.clear();
    b->transform()->SetPosition({5, 0, 0});
    Steps(1);
    EXPECT_EQ(g_log, "A:X B:X ");
}
