/*
 * Translates SDL's event queue into InputFeed calls and keeps the connected gamepads open. Each
 * Poll drains the queue: keys, text, mouse, fingers and gamepads go to the feed, quit and focus
 * changes go to the current engine, and window events go to listeners registered from outside.
 * Positions are flipped from SDL's y-down to the feed's y-up. The listener list is shared by the
 * whole process, while the open controllers belong to one source.
 */
#include "engine/input/SdlEvents.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// A function-local static is built on first use, so a listener can be registered before any source
// exists.
std::vector<std::pair<int, std::function<void(const void*)>>>& WindowListeners() {
    static std::vector<std::pair<int, std::function<void(const void*)>>> listeners;
    return listeners;
}

KeyCode FromSdl(SDL_Keycode k) {
    // SDL's letter codes are consecutive, as are the enum's, so an offset is enough: SDLK_c is 2
    // past SDLK_a and gives KeyCode::C. Digits and F-keys work the same way.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_BACKQUOTE: return KeyCode::BackQuote;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        // Poll drops None, so an unmapped key never reaches the feed.
        default: return KeyCode::None;
    }
}

// On false, out is left as it was, so the caller must test the result before using it.
bool FromSdl(Uint8 b, GamepadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: out = GamepadButton::A; return true;
        case SDL_CONTROLLER_BUTTON_B: out = GamepadButton::B; return true;
        case SDL_CONTROLLER_BUTTON_X: out = GamepadButton::X; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = GamepadButton::Y; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = GamepadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_START: out = GamepadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = GamepadButton::LeftShoulder; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = GamepadButton::RightShoulder; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = GamepadButton::LeftStick; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = GamepadButton::RightStick; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = GamepadButton::DPadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = GamepadButton::DPadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = GamepadButton::DPadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = GamepadButton::DPadRight; return true;
        default: return false;
    }
}

// Used to flip y: in a window 600 high, an SDL y of 100 becomes 500. An unknown window id gives
// height 0.
float WindowHeight(Uint32 windowId) {
    int w = 0, h = 0;
    if (SDL_Window* win = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(win, &w, &h);
    return static_cast<float>(h);
}

}  // namespace

struct SdlInputSource::Impl {
    // Handles opened by Poll and owned here; each is closed when its device is removed or when the
    // source is destroyed.
    std::vector<SDL_GameController*> controllers;
    // True only when the subsystems started, so that the destructor quits only what was started.
    bool ok = false;
};

SdlInputSource::SdlInputSource() : impl_(new Impl) {
    // SDL counts these starts, so each successful one needs its own SDL_QuitSubSystem. On failure
    // the source stays usable but Poll does nothing.
    impl_->ok = SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) == 0;
    if (!impl_->ok) Log::Warning(std::string("Input: SDL events are unavailable: ") + SDL_GetError());
}

SdlInputSource::~SdlInputSource() {
    // Controllers are closed before their subsystem is shut down.
    for (SDL_GameController* c : impl_->controllers) SDL_GameControllerClose(c);
    if (impl_->ok) SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    delete impl_;
}

void SdlInputSource::Poll(InputFeed& feed) {
    if (!impl_->ok) return;
    SDL_Event e;
    // Everything queued since the last poll is handled in this frame, in SDL's order.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // Only a request: the loop goes on and the remaining events are still delivered.
                if (Engine* eng = Engine::CurrentOrNull()) eng->RequestQuit();
                break;
            case SDL_WINDOWEVENT: {
                // Iterates over a copy, so a listener may add or remove listeners while it runs.
                // One removed during the round is still called in it if its turn has not come.
                auto listeners = WindowListeners();
                for (auto& [id, fn] : listeners) fn(&e);
                // The game hears of a focus change as a phone app would: a battle pauses itself.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                    if (Engine* eng = Engine::CurrentOrNull())
                        eng->SendApplicationFocus(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                KeyCode k = FromSdl(e.key.keysym.sym);
                if (k == KeyCode::None) break;
                if (e.type == SDL_KEYDOWN) {
                    // Key repeats are passed on too; InputService sees that the key is already
                    // held and reports no new press.
                    feed.KeyDown(k);
                    // The window layer handles F11 itself; tell it through the same channel.
                    if (k == KeyCode::F11 && !e.key.repeat) {
                        auto listeners = WindowListeners();
                        for (auto& [id, fn] : listeners) fn(&e);
                    }
                } else {
                    feed.KeyUp(k);
                }
                break;
            }
            case SDL_TEXTINPUT: feed.Text(e.text.text); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the finger events report it
                Vector2 p{static_cast<float>(e.button.x),
                          WindowHeight(e.button.windowID) - static_cast<float>(e.button.y)};
                // The left button travels as pointer -1 and InputService derives Mouse0 from it;
                // sending a key as well would report it twice. Right becomes Mouse1, any other
                // button Mouse2.
                if (e.button.button == SDL_BUTTON_LEFT) {
                    feed.Pointer(
                        {e.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down : PointerEvent::Kind::Up,
                         -1, p});
                } else {
                    KeyCode k = e.button.button == SDL_BUTTON_RIGHT ? KeyCode::Mouse1 : KeyCode::Mouse2;
                    if (e.type == SDL_MOUSEBUTTONDOWN)
                        feed.KeyDown(k);
                    else
                        feed.KeyUp(k);
                }
                break;
            }
            case SDL_MOUSEMOTION: {
                // SDL can also report touches as mouse events; these are skipped because the
                // finger cases deliver the same touch.
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                Vector2 p{static_cast<float>(e.motion.x),
                          WindowHeight(e.motion.windowID) - static_cast<float>(e.motion.y)};
                feed.Pointer({PointerEvent::Kind::Move, -1, p});
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // Finger coordinates are 0..1 over the window with y down.
                int w = 0, h = 0;
                // The size comes from the window with mouse focus, or else the one with keyboard
                // focus. With neither, the size stays 0 and the position is (0, 0).
                if (SDL_Window* win = SDL_GetMouseFocus() ? SDL_GetMouseFocus() : SDL_GetKeyboardFocus())
                    SDL_GetWindowSize(win, &w, &h);
                // In an 800 by 600 window, a touch at (0.25, 0.25) becomes (200, 450).
                Vector2 p{e.tfinger.x * static_cast<float>(w), (1.0f - e.tfinger.y) * static_cast<float>(h)};
                auto kind = e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                            : e.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                                     : PointerEvent::Kind::Move;
                // Masking to 31 bits keeps the id from going negative, since a negative pointer id
                // means the mouse.
                feed.Pointer({kind, static_cast<int>(e.tfinger.fingerId & 0x7fffffff), p});
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                // For this event, which is a device index, the form SDL_GameControllerOpen takes.
                // SDL also sends it for gamepads already plugged in at start.
                if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                    impl_->controllers.push_back(c);
                    Log::Info(std::string("Input: gamepad connected: ") +
                              (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?"));
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED: {
                auto& cs = impl_->controllers;
                auto it = std::find_if(cs.begin(), cs.end(), [&](SDL_GameController* c) {
                    // On removal, which is an instance id instead, so it is compared with the id
                    // of each open controller.
                    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == e.cdevice.which;
                });
                // There may be no match, for example when opening the device had failed.
                if (it != cs.end()) {
                    SDL_GameControllerClose(*it);
                    cs.erase(it);
                }
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                // SDL's range is -32768 to 32767, so the lowest value lands just below -1;
                // InputService clamps it.
                float v = static_cast<float>(e.caxis.value) / 32767.0f;
                GamepadAxis a;
                switch (e.caxis.axis) {
                    case SDL_CONTROLLER_AXIS_LEFTX: a = GamepadAxis::LeftX; break;
                    case SDL_CONTROLLER_AXIS_LEFTY: a = GamepadAxis::LeftY; break;
                    case SDL_CONTROLLER_AXIS_RIGHTX: a = GamepadAxis::RightX; break;
                    case SDL_CONTROLLER_AXIS_RIGHTY: a = GamepadAxis::RightY; break;
                    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: a = GamepadAxis::TriggerLeft; break;
                    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: a = GamepadAxis::TriggerRight; break;
                    // continue goes on to the next event. A break would leave only the inner
                    // switch and reach the feed call with a never set.
                    default: continue;
                }
                feed.GamepadAxisValue(a, v);
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                GamepadButton b;
                if (FromSdl(e.cbutton.button, b))
                    feed.GamepadButtonState(b, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            }
            default: break;
        }
    }
}

bool SdlInputSource::Rumble(float strength, float seconds) {
    bool any = false;
    // Maps 0..1 to the full 16-bit range, so 0.5 gives 32767. The clamp keeps the conversion
    // within that range, and both motors get the same value.
    Uint16 s = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xFFFF);
    for (SDL_GameController* c : impl_->controllers)
        any = SDL_GameControllerRumble(c, s, s, static_cast<Uint32>(seconds * 1000)) == 0 || any;
    return any;
}

int SdlInputSource::AddWindowListener(std::function<void(const void*)> listener) {
    // Ids start at 1 and are not reused after a removal, so an old id cannot remove a newer
    // listener.
    static int next = 0;
    WindowListeners().emplace_back(++next, std::move(listener));
    return next;
}

void SdlInputSource::RemoveWindowListener(int id) {
    auto& l = WindowListeners();
    // An id that is not in the list changes nothing.
    l.erase(std::remove_if(l.begin(), l.end(), [id](const auto& p) { return p.first == id; }), l.end());
}

}  // namespace engine
