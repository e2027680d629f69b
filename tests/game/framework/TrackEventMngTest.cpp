/*
 * Exercises the global event dispatcher: the order and uniqueness of listeners, the meaning of its
 * result, a listener that throws, and the way an event's Trigger reaches it. Trackers append their
 * name and the event type to one shared vector, so a single comparison shows who was called and in
 * which order. The dispatcher outlives each test, so the fixture empties it before and after;
 * otherwise it would keep listeners pointing at trackers that are gone. The last test works on the
 * events alone, checking their type names and JSON text.
 */
#include "game/framework/TrackEvent.h"
#include "game/framework/TrackEventMng.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace ostra;

namespace {

class Tracker {
public:
    Tracker(std::string name, std::vector<std::string>& calls) : name_(std::move(name)), calls_(calls) {}
    void On(TrackEvent& e) {
        // Noted before the throw, so a failing tracker still appears in the list.
        calls_.push_back(name_ + ":" + e.Type());
        if (fail) throw std::runtime_error("tracker broke");
    }
    // Builds a new listener on each call. The tests for duplicates and removal work only because
    // listeners with the same object and method count as equal.
    TrackEventListener Listener() { return TrackEventListener(this, &Tracker::On); }
    bool fail = false;

private:
    std::string name_;
    std::vector<std::string>& calls_;
};

class Tracking : public ::testing::Test {
protected:
    void SetUp() override { mng->RemoveAllEventListener(); }
    void TearDown() override { mng->RemoveAllEventListener(); }
    TrackEventMng* mng = TrackEventMng::Instance();
    std::vector<std::string> calls;
    Tracker low1{"low1", calls}, low2{"low2", calls}, high{"high", calls};
    ScreenTrackEvent screen;
};

}  // namespace

TEST_F(Tracking, AListenerIsHeldOnceAndAHighOneGoesInFront) {
    mng->AddEventListener(TrackEventType::Screen, low1.Listener());
    mng->AddEventListener(TrackEventType::Screen, low2.Listener());
    // Repeats are ignored, even with another priority: the list stays low1, low2 until `high` is
    // put in front of both.
    mng->AddEventListener(TrackEventType::Screen, low1.Listener());
    mng->AddEventListener(TrackEventType::Screen, low1.Listener(),
                          TrackEventMng::Priority::High);  // not moved
    mng->AddEventListener(TrackEventType::Screen, high.Listener(), TrackEventMng::Priority::High);
    EXPECT_TRUE(mng->DispatchEvent(screen));
    EXPECT_EQ(calls, (std::vector<std::string>{"high:Screen", "low1:Screen", "low2:Screen"}));
}

TEST_F(Tracking, TheResultTellsWhetherTheTypeHasAList) {
    EXPECT_FALSE(mng->DispatchEvent(screen)) << "never registered";
    mng->AddEventListener(TrackEventType::Screen, low1.Listener());
    mng->RemoveEventListener(TrackEventType::Screen, low2.Listener());  // a stranger: nothing
    mng->RemoveEventListener(TrackEventType::Screen, low1.Listener());
    EXPECT_TRUE(mng->DispatchEvent(screen)) << "emptied by removals, still a list";
    EXPECT_TRUE(calls.empty());
    // Removing from an unknown type must not create a list for it, or a later dispatch of that
    // type would answer true.
    mng->RemoveEventListener("Nothing", low1.Listener());
    EXPECT_EQ(mng->listenerList.count("Nothing"), 0u);
    // Unlike single removals, this drops the lists themselves, so the answer goes back to false.
    mng->RemoveAllEventListener();
    EXPECT_FALSE(mng->DispatchEvent(screen));
}

TEST_F(Tracking, AThrowingListenerEndsTheDispatch) {
    mng->AddEventListener(TrackEventType::Screen, low1.Listener());
    mng->AddEventListener(TrackEventType::Screen, low2.Listener());
    // Added with the default priority despite its name, so it stands last and is the one the
    // broken dispatch never reaches.
    mng->AddEventListener(TrackEventType::Screen, high.Listener());
    low2.fail = true;
    engine::LogCapture log;
    // False although the type has a list: the result also reports a listener that threw. The
    // exception is logged and does not reach the caller.
    EXPECT_FALSE(mng->DispatchEvent(screen));
    EXPECT_EQ(calls, (std::vector<std::string>{"low1:Screen", "low2:Screen"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "tracker broke"), 1);
    // A failure unregisters nobody, the thrower included.
    EXPECT_EQ(mng->listenerList[TrackEventType::Screen].size(), 3u);
}

TEST_F(Tracking, TriggerLogsTheEventAsJsonAndDispatchesIt) {
    mng->AddEventListener(TrackEventType::CrossPromotionClearClick, low1.Listener());
    CrossPromotionClearClickTrackEvent click;
    click.AppName = "app";
    click.AdName = "ad";
    click.AdPos = 2;
    engine::LogCapture log;
    click.Trigger();
    // The event's own fields come first, in the order shown, and the inherited Type closes the
    // object.
    EXPECT_TRUE(log.Contains(
        R"(<color=yellow>CrossPromotionClearClick: {"AppName":"app","AdName":"ad","AdPos":2,)"
        R"("Type":"CrossPromotionClearClick"}</color>)"));
    EXPECT_EQ(calls, (std::vector<std::string>{"low1:CrossPromotionClearClick"}));
    // A listener checks the concrete class itself.
    mng->AddEventListener(TrackEventType::CrossPromotionClearClick,
                          TrackEventListener(&click, "check", [](TrackEvent& e) {
                              // Listeners receive the base class. The cast succeeds only if the
                              // dispatcher passes on the original event by reference and not a
                              // copy cut down to its base.
                              auto* c = dynamic_cast<CrossPromotionClearClickTrackEvent*>(&e);
                              ASSERT_TRUE(c);
                              EXPECT_EQ(c->AdPos, 2);
                          }));
    click.Trigger();
}

TEST(TrackEventTypes, EachEventCarriesItsType) {
    struct Case {
        // A string of its own, so the text outlives the temporary event it was read from.
        std::string type;
        const char* expected;
    } cases[] = {
        {EnterForegroundTrackEvent().Type(), "EnterForeground"},
        {EnterBackgroundTrackEvent().Type(), "EnterBackground"},
        {ApplicationQuitTrackEvent().Type(), "ApplicationQuit"},
        {ScreenTrackEvent().Type(), "Screen"},
        {CheckBannerTrackEvent().Type(), "CheckBanner"},
        {BannerAdTrackEvent().Type(), "BannerAd"},
        {CrossPromotionUpdateServerInfoFinishedTrackEvent().Type(), "CrossPromotionUpdateServerInfoFinished"},
        {CrossPromotionMainImpressionTrackEvent().Type(), "CrossPromotionMainImpression"},
        {CrossPromotionMainClickTrackEvent().Type(), "CrossPromotionMainClick"},
        {CrossPromotionClearImpressionTrackEvent().Type(), "CrossPromotionClearImpression"},
        {CrossPromotionClearClickTrackEvent().Type(), "CrossPromotionClearClick"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.type, c.expected);
    CrossPromotionClearImpressionTrackEvent shown;
    shown.AppNames = {"a", "b"};
    // An empty list is written as [] and not left out.
    EXPECT_EQ(shown.ToJsonText(),
              R"({"AppNames":["a","b"],"AdNames":[],"Type":"CrossPromotionClearImpression"})");
}
