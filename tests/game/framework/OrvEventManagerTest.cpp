/*
 * Checks the event bus, which maps a name to an ordered list of handles and calls them in turn
 * when that name is sent. The Listener objects hand out handles bound to themselves and append a
 * line to one shared vector when called, so the vector's contents show who ran, in what order and
 * with which parameters. The bus is a singleton that outlives a test, so the fixture empties it
 * around each one. Several tests read the bus's map directly, to tell an emptied name from an
 * absent one.
 */
#include "game/framework/OrvEventManager.h"
#include "game/framework/OrvEventName.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace ostra;

namespace {

struct Payload : BaseEventParams {
    int value = 0;
};

// A listener object as a component would be: it registers `this` with its member functions.
class Listener {
public:
    Listener(std::string name, std::vector<std::string>& calls) : name_(std::move(name)), calls_(calls) {}
    // Writes the entry before running the action, so a listener whose action throws still appears
    // in the record. A null parameter gives "a:null", a Payload of 7 gives "a:7", and some other
    // parameter type gives "a:other". The cast yields null for both the first and the last case,
    // which is why p itself is tested first.
    void OnEvent(BaseEventParams* p) {
        auto* payload = dynamic_cast<Payload*>(p);
        calls_.push_back(name_ + (p ? (payload ? ":" + std::to_string(payload->value) : ":other") : ":null"));
        if (action) action();
    }
    void OnOther(BaseEventParams*) { calls_.push_back(name_ + ".other"); }
    OrvEventHandle Handle() { return OrvEventHandle(this, &Listener::OnEvent); }
    std::function<void()> action;

private:
    std::string name_;
    std::vector<std::string>& calls_;
};

class EventBus : public ::testing::Test {
protected:
    // Registrations live in the singleton, so leftovers from an earlier test would be called here
    // too.
    void SetUp() override { bus->UnRegisterAllEventMessage(); }
    // Runs while the listeners still exist. They are members of the fixture, and handles left on
    // the bus would go on pointing at them after the test object is destroyed.
    void TearDown() override { bus->UnRegisterAllEventMessage(); }
    // Looks up with count, because operator[] would add the very name being checked for.
    bool HasName(const std::string& name) const { return bus->eventCallback.count(name) != 0; }
    // Gives 0 both for an absent name and for a name whose list is empty; HasName tells the two
    // apart.
    size_t Listeners(const std::string& name) const {
        auto it = bus->eventCallback.find(name);
        return it == bus->eventCallback.end() ? 0 : it->second->size();
    }

    OrvEventManager* bus = OrvEventManager::Instance();
    std::vector<std::string> calls;
    Listener a{"a", calls}, b{"b", calls}, c{"c", calls};
};

}  // namespace

TEST(OrvEventNames, GameClassCarriesTheFrameworkNameAndItsOwn) {
    // The value starts with a small f although the constant does not; NamesAreCaseSensitive
    // depends on that.
    EXPECT_STREQ(OrvEventName::FinishCloseUI, "finishCloseUI");
    EXPECT_STREQ(Orvane::EventManager::OrvEventName::FinishCloseUI, "finishCloseUI");
    EXPECT_STREQ(OrvEventName::OnOstraGamePause, "OnOstraGamePause");
    EXPECT_STREQ(OrvEventName::OnOstraGameResume, "OnOstraGameResume");
    EXPECT_STREQ(OrvEventName::OstraOnJoyStickBeginDrag, "OstraOnJoyStickBeginDrag");
    EXPECT_STREQ(OrvEventName::OstraOnJoyStickDrag, "OstraOnJoyStickDrag");
    EXPECT_STREQ(OrvEventName::OstraOnJoyStickEndDrag, "OstraOnJoyStickEndDrag");
}

TEST(OrvEventHandles, EqualWhenTargetAndMethodAreEqual) {
    std::vector<std::string> calls;
    Listener a{"a", calls}, b{"b", calls};
    EXPECT_EQ(OrvEventHandle(&a, &Listener::OnEvent), OrvEventHandle(&a, &Listener::OnEvent));
    EXPECT_FALSE(OrvEventHandle(&a, &Listener::OnEvent) == OrvEventHandle(&b, &Listener::OnEvent));
    EXPECT_FALSE(OrvEventHandle(&a, &Listener::OnEvent) == OrvEventHandle(&a, &Listener::OnOther));
    // The two lambdas have different types, so the handles can be equal only through the target
    // and the key "k"; the callable takes no part.
    EXPECT_EQ(OrvEventHandle(&a, "k", [](BaseEventParams*) {}),
              OrvEventHandle(&a, "k", [](BaseEventParams*) {}));
    EXPECT_FALSE(OrvEventHandle(&a, "k", [](BaseEventParams*) {}) ==
                 OrvEventHandle(&a, "j", [](BaseEventParams*) {}));
    EXPECT_FALSE(OrvEventHandle(&a, "k", [](BaseEventParams*) {}) == OrvEventHandle(&a, &Listener::OnEvent));
}

TEST_F(EventBus, SendingAnUnknownNameDoesNothingAndAddsNothing) {
    bus->SendEventMessage("never");
    bus->UnRegisterEventMessage("never", a.Handle());
    EXPECT_FALSE(HasName("never"));
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventBus, ListenersAreCalledInRegistrationOrderWithTheParameters) {
    bus->RegisterEventMessage("e", a.Handle());
    bus->RegisterEventMessage("e", b.Handle());
    // Registered under another name, so c showing up in the record would mean that a send had
    // crossed names.
    bus->RegisterEventMessage("other", c.Handle());
    Payload p;
    p.value = 7;
    bus->SendEventMessage("e", &p);
    bus->SendEventMessage("e", nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:7", "b:7", "a:null", "b:null"}));
}

TEST_F(EventBus, NamesAreCaseSensitive) {
    bus->RegisterEventMessage(OrvEventName::FinishCloseUI, a.Handle());
    bus->SendEventMessage("FinishCloseUI");
    EXPECT_TRUE(calls.empty());
    bus->SendEventMessage("finishCloseUI");
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(EventBus, TwiceRegisteredIsCalledTwiceAndOneUnregisterRemovesOne) {
    bus->RegisterEventMessage("e", a.Handle());
    bus->RegisterEventMessage("e", b.Handle());
    bus->RegisterEventMessage("e", a.Handle());
    bus->SendEventMessage("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:null", "b:null", "a:null"}));

    calls.clear();
    bus->UnRegisterEventMessage("e", a.Handle());  // the most recent of the two goes
    bus->SendEventMessage("e");
    // The list was a, b, a. Dropping the last a leaves a, b, while dropping the first would have
    // left b, a.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:null", "b:null"}));
}

TEST_F(EventBus, UnregisteringAStrangerLeavesTheListAlone) {
    bus->RegisterEventMessage("e", a.Handle());
    bus->UnRegisterEventMessage("e", b.Handle());
    // Same target as the registered handle but another method, so it must not match.
    bus->UnRegisterEventMessage("e", OrvEventHandle(&a, &Listener::OnOther));
    EXPECT_EQ(Listeners("e"), 1u);
}

TEST_F(EventBus, AnEmptiedNameStaysUntilTheNextSendOrUnregister) {
    bus->RegisterEventMessage("e", a.Handle());
    bus->UnRegisterEventMessage("e", a.Handle());
    ASSERT_TRUE(HasName("e")) << "emptied, not yet removed";
    EXPECT_EQ(Listeners("e"), 0u);
    bus->SendEventMessage("e");
    EXPECT_FALSE(HasName("e")) << "the send drops the empty name";
    EXPECT_TRUE(calls.empty());

    bus->RegisterEventMessage("f", a.Handle());
    bus->UnRegisterEventMessage("f", a.Handle());
    // The list of "f" is already empty and b was never on it; the call still clears the name away.
    bus->UnRegisterEventMessage("f", b.Handle());
    EXPECT_FALSE(HasName("f")) << "so does the next unregister, whatever its handle";
}

TEST_F(EventBus, ChangesDuringASendOnlyAffectLaterSends) {
    bus->RegisterEventMessage("e", a.Handle());
    bus->RegisterEventMessage("e", b.Handle());
    bus->RegisterEventMessage("e", c.Handle());
    // a takes c out and adds itself again: this send still calls c, and not the new a.
    a.action = [&] {
        // The stored list goes from a, b, c to a, b and then to a, b, a, while the running send
        // keeps to the three it started with. The action then clears itself, or the next send
        // would change the list again.
        bus->UnRegisterEventMessage("e", c.Handle());
        bus->RegisterEventMessage("e", a.Handle());
        a.action = nullptr;
    };
    bus->SendEventMessage("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:null", "b:null", "c:null"}));

    calls.clear();
    bus->SendEventMessage("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:null", "b:null", "a:null"}));
}

TEST_F(EventBus, UnregisterAllDuringASendFinishesThatSend) {
    bus->RegisterEventMessage("e", a.Handle());
    bus->RegisterEventMessage("e", b.Handle());
    // The map is emptied while a is still being called, so the send must keep its listeners usable
    // without the map's entry. It must not put the name back afterwards either.
    a.action = [&] { bus->UnRegisterAllEventMessage(); };
    bus->SendEventMessage("e");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:null", "b:null"}));
    EXPECT_TRUE(bus->eventCallback.empty());
}

TEST_F(EventBus, AThrowingListenerEndsTheSendWithoutReachingTheSender) {
    bus->RegisterEventMessage("e", a.Handle());
    bus->RegisterEventMessage("e", b.Handle());
    bus->RegisterEventMessage("e", c.Handle());
    // Sits in the middle of three listeners, so the record shows one call before it, its own
    // entry, and nothing after it.
    b.action = [] { throw std::runtime_error("broken listener"); };
    engine::LogCapture log;
    EXPECT_NO_THROW(bus->SendEventMessage("e"));
    EXPECT_EQ(calls, (std::vector<std::string>{"a:null", "b:null"})) << "c is not called";
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "broken listener"), 1);
    EXPECT_EQ(Listeners("e"), 3u) << "the failure changes no registration";
}

TEST_F(EventBus, KeyedAndFreeFunctionHandlesRegisterAndUnregister) {
    // Static because a lambda can turn into a plain function pointer only when it captures
    // nothing, and so it cannot reach a local counter. The reset below keeps the count right if
    // the test runs more than once in a process.
    static int freeCalls = 0;
    freeCalls = 0;
    int lambdaCalls = 0;
    OrvEventHandle keyed(&a, "count", [&](BaseEventParams*) { ++lambdaCalls; });
    OrvEventHandle free(+[](BaseEventParams*) { ++freeCalls; });
    bus->RegisterEventMessage("e", keyed);
    bus->RegisterEventMessage("e", free);
    bus->SendEventMessage("e");
    // A fresh handle with the same identity removes the registration.
    bus->UnRegisterEventMessage("e", OrvEventHandle(&a, "count", nullptr));
    bus->SendEventMessage("e");
    // Two sends went out: the keyed handle heard the first, the free function heard both. The
    // handle used for removal carried a null callable, so a match needs just the target and the
    // key.
    EXPECT_EQ(lambdaCalls, 1);
    EXPECT_EQ(freeCalls, 2);
}

TEST_F(EventBus, UnregisterAllRemovesEveryName) {
    bus->RegisterEventMessage("e", a.Handle());
    bus->RegisterEventMessage("f", b.Handle());
    bus->UnRegisterAllEventMessage();
    bus->SendEventMessage("e");
    bus->SendEventMessage("f");
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(bus->eventCallback.empty());
}
