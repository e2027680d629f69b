#pragma once
// Plays an input recording back as the run's only source: each frame it feeds the events
// recorded in that frame, in their order. Events of frames already past (a replay attached
// late) come at once, so none is lost.

#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"

#include <cstddef>

namespace engine {

class ReplayInput final : public InputSource {
public:
    explicit ReplayInput(InputRecording recording) : recording_(std::move(recording)) {}

    void Poll(InputFeed& feed) override;
    /// True once every event was fed.
    bool finished() const { return next_ >= recording_.events.size(); }
    const InputRecording& recording() const { return recording_; }

private:
    InputRecording recording_;
    size_t next_ = 0;
};

}  // namespace engine
