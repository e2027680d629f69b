#pragma once
// Keyboard, mouse, touch and gamepad state for one frame. Sources (the SDL event pump when
// playing, a script in tests and headless play) feed it in the Input phase at hook order 0,
// before the UI event system (order 100) reads the pointer events.

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

#include <bitset>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class InputRecording;
struct RecordedInput;

/// A press, move or release of the mouse or a finger. Positions are window pixels with the
/// origin at the bottom-left and y up. The mouse is pointer -1; fingers count from 0.
struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Down;
    int pointerId = -1;
    Vector2 position;
};

/// What a source may do to this frame's input.
class InputFeed {
public:
    virtual ~InputFeed() = default;
    virtual void KeyDown(KeyCode key) = 0;
    virtual void KeyUp(KeyCode key) = 0;
    virtual void Pointer(const PointerEvent& e) = 0;
    virtual void Text(const std::string& utf8) = 0;
    virtual void GamepadAxisValue(GamepadAxis axis, float value) = 0;
    virtual void GamepadButtonState(GamepadButton button, bool down) = 0;
};

/// Something that produces input once per frame.
class InputSource {
public:
    virtual ~InputSource() = default;
    /// Feeds this frame's events.
    virtual void Poll(InputFeed& feed) = 0;
    /// Starts a gamepad rumble of `seconds` at `strength` (0..1); false when nothing can rumble.
    virtual bool Rumble(float /*strength*/, float /*seconds*/) { return false; }
};

/// The per-engine input state; game code reads it through the Input functions below.
class InputService final : public EngineService, private InputFeed {
public:
    explicit InputService(Engine& engine);
    ~InputService() override;

    /// Adds a source; sources poll in the order added.
    InputSource& AddSource(std::unique_ptr<InputSource> source);
    void ClearSources();

    bool GetKey(KeyCode k) const { return held_.test(Index(k)); }
    bool GetKeyDown(KeyCode k) const { return down_.test(Index(k)); }
    bool GetKeyUp(KeyCode k) const { return up_.test(Index(k)); }
    const std::vector<PointerEvent>& pointerEvents() const { return pointers_; }
    Vector2 mousePosition() const { return mousePosition_; }
    const std::string& inputString() const { return text_; }
    float gamepadAxis(GamepadAxis a) const { return axes_[static_cast<int>(a)]; }
    bool gamepadButton(GamepadButton b) const { return buttons_.test(static_cast<size_t>(b)); }
    bool gamepadButtonDown(GamepadButton b) const { return buttonsDown_.test(static_cast<size_t>(b)); }
    /// "Horizontal" or "Vertical" in [-1, 1]: arrow keys, WASD and the left stick.
    float GetAxis(const std::string& name) const;
    bool Rumble(float strength, float seconds);

    /// Runs the sources now (normally the frame loop does it).
    void PollSources();

    /// Appends every event the sources feed from now on to `recording`, with its frame count;
    /// null stops. The recording must outlive its use here.
    void Record(InputRecording* recording) { recording_ = recording; }

private:
    static size_t Index(KeyCode k) { return static_cast<size_t>(k); }
    void KeyDown(KeyCode key) override;
    void KeyUp(KeyCode key) override;
    void Pointer(const PointerEvent& e) override;
    void Text(const std::string& utf8) override;
    void GamepadAxisValue(GamepadAxis axis, float value) override;
    void GamepadButtonState(GamepadButton button, bool down) override;

    void Note(const RecordedInput& e);

    Engine& engine_;
    int hook_ = 0;
    InputRecording* recording_ = nullptr;
    std::vector<std::unique_ptr<InputSource>> sources_;
    std::bitset<static_cast<size_t>(KeyCode::Count)> held_, down_, up_;
    std::vector<PointerEvent> pointers_;
    Vector2 mousePosition_;
    std::string text_;
    float axes_[static_cast<int>(GamepadAxis::Count)] = {};
    std::bitset<static_cast<size_t>(GamepadButton::Count)> buttons_, buttonsDown_;
};

/// A scripted source: actions queued for given frames (by the engine's frame count) or for the
/// next frame. For tests and headless play.
class ScriptedInput final : public InputSource {
public:
    using Action = std::function<void(InputFeed&)>;
    /// Runs `action` in the frame whose frame count is `frame`.
    void At(int frame, Action action);
    /// Runs `action` in the next frame.
    void Next(Action action);
    void Press(KeyCode key) {
        Next([key](InputFeed& f) { f.KeyDown(key); });
    }
    void Release(KeyCode key) {
        Next([key](InputFeed& f) { f.KeyUp(key); });
    }
    void PointerDown(Vector2 pos, int id = -1) {
        Next([=](InputFeed& f) { f.Pointer({PointerEvent::Kind::Down, id, pos}); });
    }
    void PointerMove(Vector2 pos, int id = -1) {
        Next([=](InputFeed& f) { f.Pointer({PointerEvent::Kind::Move, id, pos}); });
    }
    void PointerUp(Vector2 pos, int id = -1) {
        Next([=](InputFeed& f) { f.Pointer({PointerEvent::Kind::Up, id, pos}); });
    }
    bool empty() const { return timed_.empty() && next_.empty(); }
    void Poll(InputFeed& feed) override;

private:
    std::vector<std::pair<int, Action>> timed_;
    std::vector<Action> next_;
};

namespace Input {
/// The current engine's input (made on first use).
InputService& Service();
inline bool GetKey(KeyCode k) { return Service().GetKey(k); }
inline bool GetKeyDown(KeyCode k) { return Service().GetKeyDown(k); }
inline bool GetKeyUp(KeyCode k) { return Service().GetKeyUp(k); }
inline const std::vector<PointerEvent>& pointerEvents() { return Service().pointerEvents(); }
inline Vector2 mousePosition() { return Service().mousePosition(); }
inline const std::string& inputString() { return Service().inputString(); }
inline float GetAxis(const std::string& name) { return Service().GetAxis(name); }
inline float GetGamepadAxis(GamepadAxis a) { return Service().gamepadAxis(a); }
inline bool GetGamepadButton(GamepadButton b) { return Service().gamepadButton(b); }
inline bool GetGamepadButtonDown(GamepadButton b) { return Service().gamepadButtonDown(b); }
/// One-shot vibration; a gamepad rumble on desktop. False when nothing can vibrate.
inline bool Vibrate(float seconds = 0.2f, float strength = 0.6f) {
    return Service().Rumble(strength, seconds);
}
}  // namespace Input

}  // namespace engine
