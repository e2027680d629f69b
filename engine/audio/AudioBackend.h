#pragma once
// What actually makes sound. The AudioService keeps every source's clock and tells a backend
// only when a voice starts, changes gain, pauses, resumes or stops, so that the null backend
// and the mixer agree on time by construction.

#include <string_view>

namespace engine {

class AudioClip;

/// One voice to start: a clip from `offset` seconds, once or looping, at `gain` (0..1).
struct VoiceStart {
    const AudioClip* clip = nullptr;
    float offset = 0;
    bool loop = false;
    float gain = 1;
    /// Instance id of the source, for records and messages.
    int sourceId = 0;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// A short name for logs ("null", "SDL_mixer").
    virtual std::string_view name() const = 0;
    /// Starts a voice; its handle (> 0), or 0 when it cannot sound (the clock still runs).
    virtual int Start(const VoiceStart& voice) = 0;
    /// Changes a voice's gain (0 silences it without stopping it).
    virtual void SetGain(int voice, float gain) = 0;
    /// Holds a voice at its position.
    virtual void Pause(int voice) = 0;
    /// Continues a held voice.
    virtual void Resume(int voice) = 0;
    /// Ends a voice; its handle may be reused afterwards.
    virtual void Stop(int voice) = 0;
};

}  // namespace engine
