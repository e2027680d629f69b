// Conditions that own heap memory (captured strings, larger objects, shared state) as they move
// from the awaiter into the scheduler's entry, out to a local while they run and back, while
// other waits are appended around them. Under the sanitizers a condition freed twice, or read
// after its entry moved, fails here.
//
// Each condition is named before the co_await on purpose: GCC 12 destroys a lambda temporary
// that captures by value twice when the lambda is written inside a co_await operand (see Async.h).

#include "support/EngineFixture.h"

#include "engine/async/Async.h"
#include "engine/async/TaskScheduler.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace engine;
using ostra_test::EngineFixture;

namespace {

// Longer than any small-string buffer, so the captured copy lives on the heap.
const std::string kLongName = "a loader name long enough to live on the heap, not inline";

struct Waiters : EngineFixture {
    std::vector<std::string> log;
    int openAt = 0;  // frame from which the conditions hold
};

// Waits until `frame`, with a condition whose captures own heap memory, then records `label`.
Task<> WaitWithString(Waiters* w, std::string label) {
    auto ready = [w, label] { return !label.empty() && Time::frameCount() >= w->openAt; };
    co_await Async::WaitUntil(ready);
    w->log.push_back(label + "@" + std::to_string(Time::frameCount()));
}

Task<> WaitWithLargeCapture(Waiters* w, std::string label) {
    std::array<std::string, 4> parts{label, kLongName, kLongName + "2", kLongName + "3"};
    std::vector<int> numbers(100, 7);
    auto ready = [w, parts, numbers] {
        return parts[1] == kLongName && numbers.size() == 100 && Time::frameCount() >= w->openAt;
    };
    co_await Async::WaitUntil(ready);
    w->log.push_back(label + "@" + std::to_string(Time::frameCount()));
}

// Starts another waiter from inside its own continuation, after it resumed.
Task<> WaitThenStartAnother(Waiters* w, std::string label) {
    auto ready = [w, label] { return label.size() > 0 && Time::frameCount() >= w->openAt; };
    co_await Async::WaitUntil(ready);
    w->log.push_back(label + "@" + std::to_string(Time::frameCount()));
    w->openAt = Time::frameCount() + 2;
    WaitWithString(w, label + "-child");
}

// The shape that frees twice under GCC 12 (a temporary that owns memory) does not compile; the
// safe shapes do.
template <class F>
concept Waitable = requires(F&& f) {
    Async::WaitUntil(std::forward<F>(f));
};
bool g_flag = false;
using OwnsString = decltype([s = std::string("x")] { return !s.empty(); });
using ByReference = decltype([](bool& b) { return [&b] { return b; }; }(g_flag));
using Captureless = decltype([] { return g_flag; });
static_assert(!Waitable<OwnsString>);
static_assert(Waitable<OwnsString&>);
static_assert(Waitable<const OwnsString&>);
static_assert(Waitable<ByReference>);
static_assert(Waitable<Captureless>);
static_assert(Waitable<std::function<bool()>>);
static_assert(Waitable<std::nullptr_t>);
static_assert(!Waitable<int>);

}  // namespace

TEST_F(Waiters, ConditionsOwningHeapMemoryResumeOnTheFrameTheyHold) {
    using Start = Task<> (*)(Waiters*, std::string);
    const struct {
        const char* what;
        Start start;
    } cases[] = {{"string", WaitWithString}, {"large", WaitWithLargeCapture}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        openAt = Time::frameCount() + 3;
        Task<> t = c.start(this, kLongName);
        EXPECT_FALSE(t.IsCompleted());
        Frames(2);
        EXPECT_TRUE(log.empty());
        Frame();
        EXPECT_TRUE(t.IsCompletedSuccessfully());
        EXPECT_EQ(log, std::vector<std::string>{kLongName + "@" + std::to_string(openAt)});
        EXPECT_EQ(TaskScheduler::Current()->waitingCount(), 0);
    }
}

TEST_F(Waiters, ManyWaitersAndWaitsStartedFromContinuationsAndConditions) {
    openAt = 2;
    std::vector<Task<>> tasks;
    for (int i = 0; i < 6; ++i) tasks.push_back(WaitWithString(this, kLongName + std::to_string(i)));
    tasks.push_back(WaitThenStartAnother(this, "parent " + kLongName));
    // A condition that starts waits of its own while it runs: the scheduler's list grows (and
    // moves) under the entry being checked.
    int spawned = 0;
    auto spawning = [this, &spawned, name = kLongName] {
        if (spawned < 20) {
            ++spawned;
            WaitWithString(this, name + " spawned " + std::to_string(spawned));
        }
        return spawned >= 20 && !name.empty();
    };
    auto waitSpawning = [](std::function<bool()> c) -> Task<> { co_await Async::WaitUntil(std::move(c)); };
    tasks.push_back(waitSpawning(spawning));
    Frames(40);
    for (const Task<>& t : tasks) EXPECT_TRUE(t.IsCompletedSuccessfully());
    EXPECT_EQ(spawned, 20);
    EXPECT_EQ(log.size(), 6u + 2u + 20u);
    EXPECT_EQ(log[6], "parent " + kLongName + "@2");
    EXPECT_EQ(std::count(log.begin(), log.end(), "parent " + kLongName + "-child@4"), 1);
    EXPECT_EQ(TaskScheduler::Current()->waitingCount(), 0);
    EXPECT_EQ(TaskScheduler::Current()->liveCount(), 0);
}

TEST_F(Waiters, BoundTaskWhoseObjectDiesWhileWaitingDropsItsConditionOnce) {
    GameObject* guard = GameObject::Create("guard");
    auto shared = std::make_shared<std::string>(kLongName);
    int checks = 0;
    auto body = [](GameObject* g, std::shared_ptr<std::string> s, int* n, bool* after) -> Task<> {
        co_await Async::BindTo(g);
        auto ready = [g, s, n] {
            ++*n;
            return g->name() == *s;  // reads the object: must not be asked once it is gone
        };
        co_await Async::WaitUntil(ready);
        *after = true;
    };
    bool after = false;
    Task<> t = body(guard, shared, &checks, &after);
    Frames(3);
    EXPECT_EQ(checks, 4) << "at once, then once per frame";
    EXPECT_GT(shared.use_count(), 1) << "the condition holds its copy while waiting";
    DestroyImmediate(guard);
    Frames(3);
    EXPECT_EQ(checks, 4);
    EXPECT_FALSE(after);
    EXPECT_TRUE(t.IsCanceled());
    EXPECT_EQ(shared.use_count(), 1) << "every copy of the condition is gone";
    EXPECT_EQ(TaskScheduler::Current()->liveCount(), 0);
}
