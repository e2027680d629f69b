/*
 * Feeds scripted key, pointer and stick events into the input service and checks what game code
 * reads back frame by frame. The fixture registers one scripted source; a test queues events on
 * it, and they show in the Input getters after the next Frame(). Edge states such as GetKeyDown
 * last one frame, so the number of Frame() calls between checks matters.
 */
#include "support/EngineFixture.h"

#include "engine/input/Input.h"

using namespace engine;
using ostra_test::EngineFixture;

namespace {
class InputTest : public EngineFixture {
protected:
    ScriptedInput* script = nullptr;
    void SetUp() override {
        // The service takes ownership of the source; script just borrows it to queue events.
        script = static_cast<ScriptedInput*>(&Input::Service().AddSource(std::make_unique<ScriptedInput>()));
    }
};
}  // namespace

TEST_F(InputTest, KeyStateHeldDownAndUpEachForTheirFrame) {
    script->Press(KeyCode::Space);
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space)) << "down is for one frame only";
    script->Press(KeyCode::Space);  // a repeat while held is not a new press
    Frame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
    script->Release(KeyCode::Space);
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    Frame();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Space));
}

TEST_F(InputTest, PointerEventsAreQueuedInOrderForOneFrameAndMoveTheMouse) {
    script->PointerDown({10, 20});
    script->PointerMove({15, 25});
    // Id 0 marks a finger: its {100, 200} is queued third, but the mouse stays at {15, 25}.
    script->PointerDown({100, 200}, 0);
    Frame();
    const auto& ev = Input::pointerEvents();
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].kind, PointerEvent::Kind::Down);
    EXPECT_EQ(ev[1].kind, PointerEvent::Kind::Move);
    EXPECT_EQ(ev[2].pointerId, 0);
    EXPECT_EQ(Input::mousePosition(), (Vector2{15, 25})) << "fingers do not move the mouse";
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse0));
    Frame();
    EXPECT_TRUE(Input::pointerEvents().empty());
}

TEST_F(InputTest, AxesCombineKeysAndStickWithADeadZone) {
    script->Press(KeyCode::D);
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1.0f);
    script->Release(KeyCode::D);
    script->Next([](InputFeed& f) {
        f.GamepadAxisValue(GamepadAxis::LeftX, 0.1f);
        // The raw -0.8 comes back as +0.8: the sign flips and the dead zone does not rescale the
        // value.
        f.GamepadAxisValue(GamepadAxis::LeftY, -0.8f);
    });
    Frame();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f) << "inside the dead zone";
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.8f) << "stick up is positive";
    // The first Frame() below reaches frameCount + 1, too early for the key; the second reaches +
    // 2.
    script->At(engine.time().frameCount + 2, [](InputFeed& f) { f.KeyDown(KeyCode::LeftArrow); });
    Frame();
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftArrow));
    Frame();
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftArrow));
}
