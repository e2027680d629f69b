/*
 * Collects what the sources report into one per-frame state that game code queries. PollSources
 * clears the per-frame parts, then each source calls back through the InputFeed methods, which
 * update held state, derive press and release edges and, while a recording is set, append the
 * event through Note. Held keys, axes and the mouse position carry over between frames.
 * ScriptedInput is a source that replays queued callbacks into the same feed.
 */
#include "engine/input/Input.h"

#include "engine/input/InputRecording.h"

#include <algorithm>
#include <cmath>

namespace engine {

InputService::InputService(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddHook(
        FramePhase::Input, [this] { PollSources(); }, 0);
}

// The hook's lambda captures this, so it must go before the service does.
InputService::~InputService() { engine_.RemoveHook(hook_); }

InputSource& InputService::AddSource(std::unique_ptr<InputSource> source) {
    // The vector holds pointers, so the returned reference survives later additions; ClearSources
    // ends it.
    sources_.push_back(std::move(source));
    return *sources_.back();
}

void InputService::ClearSources() { sources_.clear(); }

void InputService::PollSources() {
    down_.reset();
    up_.reset();
    buttonsDown_.reset();
    pointers_.clear();
    text_.clear();
    for (auto& s : sources_) s->Poll(*this);
}

void InputService::Note(const RecordedInput& e) {
    // Needs a non-null recording_. Callers pass frame 0, which is replaced here.
    RecordedInput& added = recording_->events.emplace_back(e);
    added.frame = engine_.time().frameCount;
}

void InputService::KeyDown(KeyCode key) {
    if (recording_) Note({0, RecordedInput::Kind::KeyDown, static_cast<int>(key)});
    size_t i = Index(key);
    if (!held_.test(i)) down_.set(i);  // key repeat is not a new press
    held_.set(i);
}

void InputService::KeyUp(KeyCode key) {
    if (recording_) Note({0, RecordedInput::Kind::KeyUp, static_cast<int>(key)});
    size_t i = Index(key);
    // A press and release within one poll leaves both edges set and the key not held; releasing a
    // key that is not held sets no edge.
    if (held_.test(i)) up_.set(i);
    held_.reset(i);
}

void InputService::Pointer(const PointerEvent& e) {
    if (recording_) {
        using K = RecordedInput::Kind;
        const K kind = e.kind == PointerEvent::Kind::Down   ? K::PointerDown
                       : e.kind == PointerEvent::Kind::Move ? K::PointerMove
                                                            : K::PointerUp;
        Note({0, kind, e.pointerId, e.position});
    }
    pointers_.push_back(e);
    if (e.pointerId < 0) {
        mousePosition_ = e.position;
        // The mouse button follows from the pointer event, so it is not recorded twice.
        InputRecording* recording = recording_;
        recording_ = nullptr;
        if (e.kind == PointerEvent::Kind::Down) KeyDown(KeyCode::Mouse0);
        if (e.kind == PointerEvent::Kind::Up) KeyUp(KeyCode::Mouse0);
        recording_ = recording;
    }
}

void InputService::Text(const std::string& utf8) {
    if (recording_) {
        RecordedInput e{0, RecordedInput::Kind::Text};
        e.text = utf8;
        Note(e);
    }
    text_ += utf8;
}

void InputService::GamepadAxisValue(GamepadAxis axis, float value) {
    // Clamped before recording, so the stored value stays in the -1..1 that the file reader
    // accepts.
    value = std::clamp(value, -1.0f, 1.0f);
    if (recording_) Note({0, RecordedInput::Kind::Axis, static_cast<int>(axis), {}, value});
    axes_[static_cast<int>(axis)] = value;
}

void InputService::GamepadButtonState(GamepadButton button, bool down) {
    if (recording_) Note({0, RecordedInput::Kind::Button, static_cast<int>(button), {}, down ? 1.0f : 0.0f});
    size_t i = static_cast<size_t>(button);
    if (down && !buttons_.test(i)) buttonsDown_.set(i);
    buttons_.set(i, down);
}

float InputService::GetAxis(const std::string& name) const {
    constexpr float kDeadZone = 0.2f;
    // Drift such as 0.15 counts as 0, while 0.2 and above passes unscaled.
    auto stick = [](float v) { return std::fabs(v) < kDeadZone ? 0.0f : v; };
    float v = 0;
    if (name == "Horizontal") {
        v += (GetKey(KeyCode::RightArrow) || GetKey(KeyCode::D)) ? 1.0f : 0.0f;
        v -= (GetKey(KeyCode::LeftArrow) || GetKey(KeyCode::A)) ? 1.0f : 0.0f;
        v += stick(gamepadAxis(GamepadAxis::LeftX));
        v += gamepadButton(GamepadButton::DPadRight) ? 1.0f : 0.0f;
        v -= gamepadButton(GamepadButton::DPadLeft) ? 1.0f : 0.0f;
    } else if (name == "Vertical") {
        v += (GetKey(KeyCode::UpArrow) || GetKey(KeyCode::W)) ? 1.0f : 0.0f;
        v -= (GetKey(KeyCode::DownArrow) || GetKey(KeyCode::S)) ? 1.0f : 0.0f;
        v -= stick(gamepadAxis(GamepadAxis::LeftY));  // stick y grows downwards
        v += gamepadButton(GamepadButton::DPadUp) ? 1.0f : 0.0f;
        v -= gamepadButton(GamepadButton::DPadDown) ? 1.0f : 0.0f;
    }
    // Inputs add up, so D with the stick at 0.5 gives 1.5, cut to 1, and A with D cancels to 0. An
    // unknown name gives 0.
    return std::clamp(v, -1.0f, 1.0f);
}

bool InputService::Rumble(float strength, float seconds) {
    bool any = false;
    // The call stands left of the ||, so a success does not keep later sources from being asked.
    for (auto& s : sources_) any = s->Rumble(strength, seconds) || any;
    return any;
}

void ScriptedInput::At(int frame, Action action) { timed_.emplace_back(frame, std::move(action)); }

void ScriptedInput::Next(Action action) { next_.push_back(std::move(action)); }

void ScriptedInput::Poll(InputFeed& feed) {
    std::vector<Action> now;
    // Swapped out first, so an action that calls Next queues for the following poll instead of
    // growing the list being walked.
    now.swap(next_);
    for (auto& a : now) a(feed);
    int frame = Engine::CurrentOrNull() ? Engine::Current().time().frameCount : 0;
    // Actions for the same frame run in the order they were queued; an action may queue more.
    std::vector<std::pair<int, Action>> pending;
    pending.swap(timed_);
    for (auto& [f, a] : pending) {
        // Overdue actions run too: at frame 10, one set for frame 8 runs now.
        if (f <= frame)
            a(feed);
        else
            timed_.emplace_back(f, std::move(a));
    }
}

namespace Input {
InputService& Service() { return Engine::Current().Service<InputService>(); }
}  // namespace Input

}  // namespace engine
