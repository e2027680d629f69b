// The screen stack: sort orders, pausing of the screen below, re-opening, closing in the middle,
// the sequence numbers that keep a late close from parking a re-opened screen, and failures.

#include "ScreenFixture.h"

#include "game/core/IScreenStack.h"
#include "game/framework/OrvEventName.h"
#include "game/ui/framework/OrvButton.h"

#include "engine/core/Time.h"

#include <vector>

using namespace ostra;
using namespace ostra_test;

namespace {

// Drives the screen manager by name: a test opens and closes screens, steps frames by hand, and
// reads back the stack's names, canvas orders, masks and the probes' counters. The fixture listens
// for FinishCloseUI from its construction on and keeps the names in the order they arrive, which
// lets a test tell a close that parked its screen from one that a re-open interrupted. Screens
// without an animator settle inside the call, while "Pop" needs frames, so the frame counts
// between calls decide which open or close is still pending at each check.
class ScreenStackTest : public ScreenWorld {
protected:
    ScreenStackTest() {
        OrvEventManager::Instance()->RegisterEventMessage(
            OrvEventName::FinishCloseUI, OrvEventHandle(this, "finished", [this](BaseEventParams* p) {
                // The cast drops a null or a different event kind, so the list holds nothing but
                // names taken from real close events.
                if (auto* e = dynamic_cast<FinishCloseUIEvent*>(p)) finished.push_back(e->CloseUIName);
            }));
    }
    std::vector<std::string> Names() const { return manager->GetStackUINames(); }
    // Compares object identity, not names, so a second object made for the same screen would not
    // pass for the parked one.
    bool Hidden(BaseUI* ui) const {
        for (auto& h : manager->hiddenList)
            if (h.Get() == ui) return true;
        return false;
    }
    TestScreens screens;
    std::vector<std::string> finished;
};

TEST_F(ScreenStackTest, SortOrdersFollowTheStackAndClosingTheMiddleRenumbers) {
    EXPECT_EQ(manager->GetTopUIName(), "");
    EXPECT_TRUE(Names().empty());
    // An empty stack already answers 300, yet the first screen ends up at 200, because opening
    // renumbers the stack from 200 in steps of 100.
    EXPECT_EQ(manager->CalcNextCanvasOrder(), 300);
    BaseUI* a = Open("A");
    BaseUI* b = Open("B");
    BaseUI* c = Open("C");
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(Order(a), 200) << "300 from CalcNextCanvasOrder is renumbered";
    EXPECT_EQ(Order(b), 300);
    EXPECT_EQ(Order(c), 400);
    // One step above the top: the screens hold 200, 300 and 400, so the next is 500.
    EXPECT_EQ(manager->CalcNextCanvasOrder(), 500);
    EXPECT_EQ(manager->GetTopUIName(), "C");
    EXPECT_EQ(a->uiName, "A");

    auto done = b->Close();
    EXPECT_TRUE(done.IsCompleted()) << "no animator: the close is at once";
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C"}));
    // C drops from third place to second, so its order goes from 400 to 200 + 1 * 100 = 300.
    EXPECT_EQ(Order(c), 300);
    EXPECT_TRUE(Hidden(b));
    EXPECT_FALSE(b->gameObject()->activeSelf());
    // Parking moves the object under the hidden root, so ShowUIRoot counts open screens alone.
    // That is what makes the child count at the end of this test prove that B was reused.
    EXPECT_EQ(b->transform()->parent(), manager->hiddenRoot.Get());
    EXPECT_EQ(finished, (std::vector<std::string>{"B"}));

    // Re-opening the parked screen reuses the object and takes it out of the hidden list.
    EXPECT_EQ(Open("B"), b);
    EXPECT_FALSE(Hidden(b));
    EXPECT_TRUE(b->gameObject()->activeInHierarchy());
    EXPECT_EQ(Order(b), 400);
    EXPECT_EQ(manager->ShowUIRoot->childCount(), 3) << "no second object for B";
}

TEST_F(ScreenStackTest, OnlyTheScreenDirectlyBelowIsPausedAndClosingResumesIt) {
    auto* a = OpenProbe("A");
    EXPECT_FALSE(a->IsUiPause());
    auto* b = OpenProbe("B");
    EXPECT_TRUE(a->IsUiPause());
    auto* c = OpenProbe("C");
    // A was paused when B covered it. Opening C must leave it alone, so its pause count stays at 1
    // rather than growing with the stack.
    EXPECT_TRUE(b->IsUiPause());
    EXPECT_EQ(a->pauses, 1) << "the third pauses only the middle one";
    EXPECT_FALSE(c->IsUiPause());

    (void)c->Close();
    EXPECT_FALSE(b->IsUiPause());
    EXPECT_EQ(b->resumes, 1);
    // A is still covered by B after C has gone, so a resume here would wake a screen the player
    // cannot reach.
    EXPECT_EQ(a->resumes, 0);
    EXPECT_TRUE(a->IsUiPause());
}

TEST_F(ScreenStackTest, ReopeningAnOpenScreenRaisesItAndRunsItsOpeningAgain) {
    auto* a = OpenProbe("A");
    auto* b = OpenProbe("B");
    EXPECT_EQ(a->inits, 1);
    // The re-open moves A from the bottom to the top instead of adding a second entry, so the two
    // orders swap: B goes from 300 to 200 and A from 200 to 300.
    EXPECT_EQ(OpenProbe("A"), a);
    EXPECT_EQ(Names(), (std::vector<std::string>{"B", "A"}));
    EXPECT_TRUE(b->IsUiPause());
    EXPECT_FALSE(a->IsUiPause()) << "Init clears the pause";
    EXPECT_EQ(a->inits, 2);
    EXPECT_EQ(a->afterOpens, 2);
    EXPECT_EQ(Order(b), 200);
    EXPECT_EQ(Order(a), 300);
}

TEST_F(ScreenStackTest, ClosingTheTopWhileTheOneBelowClosesResumesTheNextDown) {
    auto* a = OpenProbe("A");
    auto* pop = OpenProbe("Pop");
    auto* c = OpenProbe("C");
    (void)pop->Close();  // animates for 0.5 s
    // Pop is still on its way out when C closes. Resuming Pop would leave A paused with nothing
    // usable above it, so the search has to go on down to A.
    EXPECT_TRUE(pop->IsClosing());
    (void)c->Close();
    EXPECT_EQ(a->resumes, 1) << "the closing screen is skipped";
}

TEST_F(ScreenStackTest, ReopeningAClosingScreenKeepsItAndTheLateCloseNeitherParksNorMasksIt) {
    OpenProbe("A");
    auto* pop = OpenProbe("Pop");
    Frames(40);  // the open animation is over
    ASSERT_TRUE(pop->clickable());
    auto first = pop->Close();
    // Ten frames are about 0.17 s of a 0.5 s animation, so the close is still pending when the
    // screen is opened again.
    Frames(10);
    EXPECT_TRUE(pop->IsClosing());
    EXPECT_EQ(OpenProbe("Pop"), pop);
    EXPECT_FALSE(pop->IsClosing());
    // Close again and open again inside the first close's animation: the first close ends
    // while a newer close is pending and must not park the screen that was re-opened after it.
    auto second = pop->Close();
    Frames(5);
    EXPECT_EQ(OpenProbe("Pop"), pop);
    // One second is enough for both 0.5 s closes to run out, so each has had its chance to park
    // the screen or raise the mask.
    Frames(60);
    // An interrupted close still completes, so code waiting on it goes on. Completion therefore
    // does not mean that the screen was parked; the FinishCloseUI event does.
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "Pop"}));
    EXPECT_TRUE(pop->gameObject()->activeInHierarchy());
    EXPECT_TRUE(finished.empty()) << "no finishCloseUI for an interrupted close";
    EXPECT_TRUE(pop->clickable());
    EXPECT_FALSE(pop->GetMuskObject()->activeSelf()) << "the latest open lowered the mask";
}

TEST_F(ScreenStackTest, AnOlderOpenEndingLateDoesNotShowAClosingScreenAsUsable) {
    auto* pop = OpenProbe("Pop");
    Frames(10);  // open animation under way
    auto closing = pop->Close();
    // Thirty frames are 0.5 s, the length of the close itself, so the screen may be just short of
    // parked or just parked. The next check accepts either: mask up, or object inactive.
    Frames(30);  // the open sequence's wait ends while the close runs
    EXPECT_TRUE(pop->GetMuskObject()->activeSelf() || !pop->gameObject()->activeInHierarchy())
        << "the mask stays up over a closing screen";
    EXPECT_FALSE(pop->clickable());
    Frames(30);
    EXPECT_TRUE(closing.IsCompleted());
    EXPECT_EQ(finished, (std::vector<std::string>{"Pop"}));
}

TEST_F(ScreenStackTest, ACloseOfAClosingScreenAnswersThePendingClose) {
    auto* pop = OpenProbe("Pop");
    Frames(40);
    auto first = pop->Close();
    Frames(10);
    auto second = pop->Close();
    EXPECT_FALSE(second.IsCompleted());
    int frames = 0;
    // The bound of 100 frames turns a close that never ends into a failed check below instead of a
    // hung test.
    while (!first.IsCompleted() && frames < 100) {
        Frame();
        ++frames;
        // Compared after every frame, since a second close with its own timer would end about ten
        // frames after the first.
        EXPECT_EQ(first.IsCompleted(), second.IsCompleted()) << "both answer the same close";
    }
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_EQ(finished, (std::vector<std::string>{"Pop"})) << "parked once";
}

TEST_F(ScreenStackTest, AnAnimatedScreenOpensAndTakesTapsWhileTheGameIsPaused) {
    // Scale 0 stops game time, so anything that still moves here runs on real time. The scale is
    // set by a static call, and the last line of the test puts it back to 1.
    engine::Time::SetTimeScale(0);
    auto* pop = OpenProbe("Pop");
    ASSERT_NE(pop, nullptr);
    auto* ok = pop->GetComponentInChildren<OrvButton>();
    int clicks = 0;
    ok->onClick.AddListener([&] { ++clicks; });
    Tap({360, 640});
    EXPECT_EQ(clicks, 0) << "the mask takes taps while the screen animates";
    // The after-open hook waits for the opening animation, so it has not run although the screen
    // is already on the stack.
    EXPECT_EQ(pop->afterOpens, 0);
    Frames(40);  // 0.67 s of real time; no game time passes
    EXPECT_EQ(pop->afterOpens, 1);
    EXPECT_TRUE(pop->clickable());
    Tap({360, 640});
    EXPECT_EQ(clicks, 1);
    auto closing = pop->Close();
    Frames(40);
    EXPECT_TRUE(closing.IsCompleted()) << "the close animation runs on real time too";
    EXPECT_TRUE(Names().empty());
    engine::Time::SetTimeScale(1);
}

TEST_F(ScreenStackTest, MasksSitJustAboveTheirScreenAsTheStackChanges) {
    OpenProbe("A");
    auto* pop = OpenProbe("Pop");
    auto* mask = pop->GetMuskObject()->GetComponent<engine::Canvas>();
    // Pop is second, at 300, and its mask at 300 + 98 = 398: above the screen's own content and
    // still below a screen that would open at 400.
    EXPECT_EQ(mask->sortingOrder, 398);
    (void)manager->GetUIByName("A")->Close();
    EXPECT_EQ(Order(pop), 200);
    EXPECT_EQ(mask->sortingOrder, 298) << "re-placed by the renumbering";
}

TEST_F(ScreenStackTest, FailedOpensAndClosesLogAndChangeNothing) {
    OpenProbe("A");
    engine::LogCapture log;
    struct Case {
        const char* name;
    } cases[] = {{"Missing"}, {"Broken"}};
    for (const auto& k : cases) {
        EXPECT_EQ(Open(k.name), nullptr) << k.name;
        EXPECT_TRUE(log.Contains(std::string("UIManager OpenUI Fail: ") + k.name)) << k.name;
    }
    UICloseEventParams wrongKind("A");
    // The parameters name a screen that is open, so the refusal comes from their type and not from
    // the name.
    EXPECT_EQ(manager->OpenUI(&wrongKind), nullptr);
    EXPECT_EQ(manager->OpenUI(nullptr), nullptr);
    // Four failures in all: the two bad names, the parameters of the wrong kind and the null.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "UIManager OpenUI Fail"), 4);
    UIOpenEventParams wrongClose("A");
    manager->CloseUI(&wrongClose);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "UIManager CloseUI Fail"), 1);
    Frame();  // the broken copy goes at the end of the frame
    EXPECT_EQ(Names(), (std::vector<std::string>{"A"}));
    EXPECT_EQ(manager->ShowUIRoot->childCount(), 1);

    // Closing a name that is not open sends nothing.
    UICloseEventParams notOpen("B");
    manager->CloseUI(&notOpen);
    EXPECT_TRUE(finished.empty());
}

TEST_F(ScreenStackTest, TheSessionReachesTheStackAndInstanceGoesWithItsObject) {
    EXPECT_EQ(UIManager::Instance(), manager);
    EXPECT_EQ(IScreenStack::Instance(), manager);
    IScreenStack* stack = IScreenStack::Instance();
    engine::Component* a = stack->Open("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(stack->GetUIByName("A"), a);
    stack->Close("A");
    EXPECT_EQ(stack->GetUIByName("A"), nullptr);
    stack->Close("A");  // not open: nothing

    // Destroy is deferred, so a frame has to pass before Instance answers null.
    engine::Destroy(manager->gameObject());
    Frame();
    EXPECT_EQ(UIManager::Instance(), nullptr);
}

TEST_F(ScreenStackTest, SubscriptionsFollowActivation) {
    auto* a = OpenProbe("A");
    EXPECT_EQ(a->registers, 1);
    (void)a->Close();
    // Closing deactivates the object, which drops its subscriptions. Registers and unregisters
    // must stay paired, or a parked screen would go on reacting to events.
    EXPECT_EQ(a->unregisters, 1);
    OpenProbe("A");
    EXPECT_EQ(a->registers, 2);
}

TEST_F(ScreenStackTest, UiPositionsAreTheWidgetsMiddleInTheMainCanvas) {
    struct Case {
        engine::Rect box;
        engine::Vector2 pivot;
    } cases[] = {
        {{100, 100, 200, 100}, {0, 0}}, {{100, 100, 200, 100}, {0.5f, 0.5f}}, {{400, 900, 60, 40}, {1, 1}}};
    for (const auto& k : cases) {
        engine::RectTransform* rt = Box(manager->uicanvas.Get(), "Widget", k.box);
        rt->SetPivot(k.pivot);
        // Offsets the anchor by the pivot's share of the size, so the box covers the same
        // rectangle with any pivot. For {400, 900, 60, 40} and pivot (1, 1) the anchor is (460,
        // 940), the middle (430, 920) and the expected answer (70, 280).
        rt->SetAnchoredPosition({k.box.x + k.box.width * k.pivot.x, k.box.y + k.box.height * k.pivot.y});
        Frame();
        engine::Vector2 p = manager->GetTransformInUiPosition(rt);
        // The canvas's pivot is its middle, (360, 640) on the screen.
        EXPECT_NEAR(p.x, k.box.x + k.box.width / 2 - 360, 0.01f);
        EXPECT_NEAR(p.y, k.box.y + k.box.height / 2 - 640, 0.01f);
        engine::DestroyImmediate(rt->gameObject());
    }
}

TEST_F(ScreenStackTest, AnOpenWhoseInitFailsStillLowersTheMask) {
    auto* a = OpenProbe("A");
    (void)a->Close();  // the close raised the mask; the next Init lowers it
    ASSERT_TRUE(a->GetMuskObject()->activeSelf());
    // From here Init throws after the screen has joined the stack, so the failure is logged but
    // the screen stays open. A mask left up would then block it for good.
    a->throwInInit = true;
    engine::LogCapture log;
    EXPECT_EQ(OpenProbe("A"), a) << "the screen is open all the same";
    EXPECT_TRUE(log.Contains("UIManager OpenUI Fail: A: bad request"));
    EXPECT_FALSE(a->GetMuskObject()->activeSelf());
    EXPECT_EQ(Names(), (std::vector<std::string>{"A"}));
}

}  // namespace
