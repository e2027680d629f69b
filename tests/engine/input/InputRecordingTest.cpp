/*
 * Checks input recordings from capture to replay: events fed by sources are stored with their
 * frame number, written as JSON text, read back, and fed again in the same frames. A scripted
 * source stands in for real devices, and the engine runs frame by frame so the expected numbers
 * can be worked out. Reading is held to two rules: a good file gives back identical events, and a
 * broken one is refused with a reason that tells where it failed.
 */
#include "support/EngineFixture.h"

#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
#include "engine/input/ReplayInput.h"

#include <cmath>
#include <limits>

using namespace engine;
using ostra_test::EngineFixture;

namespace {

// A run of one of each event kind, with values that a careless number format would round.
InputRecording Sample() {
    InputRecording r;
    r.run = {{"seed", "7"}, {"stage", "1"}};
    using K = RecordedInput::Kind;
    // Frame numbers may repeat but never fall, as the reader demands. Values such as 1/3 and the
    // float just below 500 need up to nine significant digits to come back unchanged.
    r.events = {
        {3, K::KeyDown, static_cast<int>(KeyCode::W)},
        {3, K::PointerDown, -1, {0.1f, 1279.9f}},
        {4, K::PointerMove, 2, {1.0f / 3.0f, std::nextafter(500.0f, 0.0f)}},
        {4, K::Axis, static_cast<int>(GamepadAxis::LeftY), {}, -0.7f},
        {9, K::Button, static_cast<int>(GamepadButton::DPadLeft), {}, 1.0f},
        {9, K::PointerUp, -1, {3, 4}},
        {12, K::KeyUp, static_cast<int>(KeyCode::Alpha1)},
    };
    RecordedInput text{12, K::Text};
    // A two-byte UTF-8 character, then a quote and a backslash, which JSON text has to escape.
    text.text = "a\xc3\xa9\"\\";
    r.events.push_back(text);
    return r;
}

// Feeds what it is given, then records it into `log` as it reaches the service.
class InputRecordingTest : public EngineFixture {
protected:
    ScriptedInput* script = nullptr;
    void SetUp() override {
        // The service owns the source and the fixture only borrows it. The cast holds because
        // AddSource hands back the object just given to it.
        script = static_cast<ScriptedInput*>(&Input::Service().AddSource(std::make_unique<ScriptedInput>()));
    }
};

}  // namespace

TEST_F(InputRecordingTest, TheFileReadsBackToTheSameEventsBitForBit) {
    InputRecording r = Sample();
    std::string error;
    auto back = InputRecording::FromText(r.ToText(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->run, r.run);
    ASSERT_EQ(back->events.size(), r.events.size());
    for (size_t i = 0; i < r.events.size(); ++i) EXPECT_EQ(back->events[i], r.events[i]) << i;
    EXPECT_EQ(back->RunValue("seed"), "7");
    // A run value that was not recorded reads as an empty string, not as an error.
    EXPECT_EQ(back->RunValue("hero"), "");
}

TEST_F(InputRecordingTest, BrokenFilesAreRefusedWithTheirReason) {
    struct Case {
        // `reason` is only a part of the expected message, so the wording around it may change.
        const char* text;
        const char* reason;
    };
    // The start of a valid file, left open after "events": each case below supplies the value and
    // a closing brace, so the event list is the only thing that can be wrong.
    const std::string head = R"({"format":"ostra-input","version":1,"events":)";
    const Case cases[] = {
        {"", "not JSON"},
        {"[1,2]", "not an input recording"},
        {R"({"format":"other","version":1,"events":[]})", "not an input recording"},
        {R"({"format":"ostra-input","version":2,"events":[]})", "another version"},
        {R"({"format":"ostra-input","version":"1","events":[]})", "another version"},
        {R"({"format":"ostra-input","version":1})", "no \"events\""},
        {R"({"format":"ostra-input","version":1,"run":[],"events":[]})", "\"run\" is not an object"},
        {R"({"format":"ostra-input","version":1,"run":{"seed":7},"events":[]})", "not a string"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputRecording::FromText(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
    // Events: each broken one is named by its index.
    const Case events[] = {
        {R"([[1,"down","W"],[0,"up","W"]])", "event 1: its frame goes back"},
        {R"([[-1,"down","W"]])", "event 0: a frame out of range"},
        {R"([[99999999999,"down","W"]])", "event 0: a frame out of range"},
        {R"([[1.5,"down","W"]])", "event 0: an event is not"},
        {R"([[1,"down","Hyper"]])", "event 0: a key event names no known key"},
        {R"([[1,"down","None"]])", "event 0: a key event names no known key"},
        {R"([[1,"down","W","extra"]])", "event 0: a key event"},
        {R"([[1,"pointer","hover",-1,0,0]])", "event 0: a pointer event"},
        {R"([[1,"pointer","down",64,0,0]])", "event 0: a pointer event"},
        {R"([[1,"pointer","down",-1,1e300,0]])", "event 0: a pointer event"},
        {R"([[1,"pointer","down",-1,"0",0]])", "event 0: a pointer event"},
        {R"([[1,"axis","LeftX",1.5]])", "event 0: an axis event"},
        {R"([[1,"axis","Wheel",0]])", "event 0: an axis event"},
        {R"([[1,"button","A",1]])", "event 0: a button event"},
        {R"([[1,"text",5]])", "event 0: a text event"},
        {R"([[1,"warp"]])", "event 0: an event is not"},
        {R"([[1,"warp",0]])", "event 0: an event of unknown kind"},
        {R"([{"frame":1}])", "event 0: an event is not"},
    };
    for (const Case& c : events) {
        std::string error;
        const std::string text = head + c.text + "}";
        EXPECT_FALSE(InputRecording::FromText(text, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    }
    std::string error;
    // 200 nested arrays are well-formed JSON, so what is refused here is the depth. The reader
    // reports it as text it could not parse.
    const std::string deep = head + std::string(200, '[') + std::string(200, ']') + "}";
    EXPECT_FALSE(InputRecording::FromText(deep, error));
    EXPECT_NE(error.find("not JSON"), std::string::npos) << error;
}

TEST_F(InputRecordingTest, LoadNamesTheFileAndSaveWritesWhatLoadReads) {
    ostra_test::TempDir dir;
    std::string error;
    EXPECT_FALSE(InputRecording::Load(dir.path() + "/missing.json", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    const std::string bad = dir.Write("bad.json", "{\"format\":\"ostra-input\",\"version\":9,\"events\":[]}");
    EXPECT_FALSE(InputRecording::Load(bad, error));
    // A search from the back that starts at position 0 can match only there, so this asks whether
    // the message begins with the path.
    EXPECT_EQ(error.rfind(bad + ": ", 0), 0u) << error;
    // The "sub" folder does not exist yet, so Save has to create it.
    const std::string path = dir.path() + "/sub/run.json";
    ASSERT_TRUE(Sample().Save(path, error)) << error;
    auto back = InputRecording::Load(path, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->events, Sample().events);
}

TEST_F(InputRecordingTest, RecordingTakesWhatTheSourcesFeedWithItsFrame) {
    InputRecording rec;
    // The service writes into `rec` through this pointer, so recording must be switched off while
    // `rec` still exists.
    Input::Service().Record(&rec);
    script->Press(KeyCode::D);
    Frame();
    // The count after a frame is the number of the frame just run, the one in which D was pressed.
    const int first = engine.time().frameCount;
    script->PointerDown({10, 20});
    script->Next([](InputFeed& f) { f.GamepadAxisValue(GamepadAxis::LeftX, 3.0f); });
    Frame();
    script->PointerUp({10, 20});
    script->Release(KeyCode::D);
    Frame();
    Input::Service().Record(nullptr);
    // Pressed after recording stopped, so Q must be missing from the expected list.
    script->Press(KeyCode::Q);
    Frame();
    using K = RecordedInput::Kind;
    // The mouse button that a pointer press implies is not a second event, and the stick value
    // is recorded as the game saw it (clamped).
    const std::vector<RecordedInput> want = {
        {first, K::KeyDown, static_cast<int>(KeyCode::D)},
        {first + 1, K::PointerDown, -1, {10, 20}},
        {first + 1, K::Axis, static_cast<int>(GamepadAxis::LeftX), {}, 1.0f},
        {first + 2, K::PointerUp, -1, {10, 20}},
        {first + 2, K::KeyUp, static_cast<int>(KeyCode::D)},
    };
    EXPECT_EQ(rec.events, want);
}

TEST_F(InputRecordingTest, AReplayFeedsEachEventInItsFrameAndLateOnesAtOnce) {
    // Removes the fixture's scripted source, so the replay is the only one feeding input; `script`
    // is not used from here on.
    Input::Service().ClearSources();
    InputRecording r;
    using K = RecordedInput::Kind;
    // The last finished frame, so the three frames below are now + 1, now + 2 and now + 3.
    const int now = engine.time().frameCount;
    r.events = {
        {now - 5, K::KeyDown, static_cast<int>(KeyCode::Space)},  // before the replay began
        {now + 2, K::PointerDown, -1, {5, 6}},
        {now + 2, K::PointerMove, -1, {7, 8}},
        {now + 3, K::KeyUp, static_cast<int>(KeyCode::Space)},
    };
    auto& replay = static_cast<ReplayInput&>(Input::Service().AddSource(std::make_unique<ReplayInput>(r)));
    Frame();  // now + 1
    // The key press is dated now - 5. Its frame has passed, so it comes in the first frame the
    // replay feeds instead of being lost.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(Input::pointerEvents().empty());
    Frame();
    // Both events of now + 2 arrive in one frame and in order, which is why the mouse ends at the
    // later position, (7, 8).
    ASSERT_EQ(Input::pointerEvents().size(), 2u);
    EXPECT_EQ(Input::mousePosition(), (Vector2{7, 8}));
    // The key release at now + 3 is still waiting.
    EXPECT_FALSE(replay.finished());
    Frame();
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_TRUE(replay.finished());
}
