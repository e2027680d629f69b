/*
 * Feeds recorded events up to the current frame; without an engine, the frame counts as 0.
 */
#include "engine/input/ReplayInput.h"

namespace engine {

void ReplayInput::Poll(InputFeed& feed) {
    const int frame = Engine::CurrentOrNull() ? Engine::Current().time().frameCount : 0;
    const auto& events = recording_.events;
    while (next_ < events.size() && events[next_].frame <= frame) events[next_++].Feed(feed);
}

}  // namespace engine
