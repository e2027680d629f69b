#pragma once
// The SDL event pump: the only place that calls SDL_PollEvent. It turns keyboard, mouse, touch,
// text and game-controller events into input, asks the engine to quit on a close request, and
// hands window events to listeners (the window renderer). Include SDL only in .cpp files; the
// listener receives an opaque `const void*` that is an `const SDL_Event*`.

#include "engine/input/Input.h"

#include <functional>

namespace engine {

class SdlInputSource final : public InputSource {
public:
    /// Initialises SDL's event, game-controller and haptic parts (video is the renderer's).
    SdlInputSource();
    ~SdlInputSource() override;
    void Poll(InputFeed& feed) override;
    bool Rumble(float strength, float seconds) override;

    /// Called for every SDL window event (`event` is a `const SDL_Event*`); returns an id.
    static int AddWindowListener(std::function<void(const void* event)> listener);
    static void RemoveWindowListener(int id);

private:
    struct Impl;
    Impl* impl_;
};

}  // namespace engine
