#pragma once
// Sound through SDL_mixer: one mixer channel per sounding voice, channels added on demand, each
// clip decoded once into the device's format. A looping voice loops the decoded chunk inside
// the mixer, so music loops have no gap. SDL stays inside the .cpp.

#include "engine/audio/AudioBackend.h"

#include <memory>

namespace engine {

struct AudioDeviceOptions;

class MixerAudioBackend final : public AudioBackend {
public:
    /// Opens the device; null (after one warning saying why) when there is none or another
    /// engine holds it.
    static std::unique_ptr<MixerAudioBackend> Open(const AudioDeviceOptions& options);
    ~MixerAudioBackend() override;

    std::string_view name() const override { return "SDL_mixer"; }
    int Start(const VoiceStart& voice) override;
    void SetGain(int voice, float gain) override;
    void Pause(int voice) override;
    void Resume(int voice) override;
    void Stop(int voice) override;

    /// Mixer channels allocated so far.
    int channelCount() const;
    /// True while the mixer is still sending a voice's sound (it may end before our clock does).
    bool IsSounding(int voice) const;
    /// Seconds of sound the mixer decoded from a clip (decoding it now if needed); 0 when it
    /// cannot decode it.
    float DecodedSeconds(const AudioClip& clip);

private:
    struct Impl;
    explicit MixerAudioBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
