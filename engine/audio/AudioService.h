#pragma once
// The per-engine sound mixer: owns the backend and advances the clock of every playing source
// once per frame on real (unscaled) time. It starts on the null backend; app/ alone chooses and
// opens a device backend (MixerAudioBackend::Open) and attaches it. No device (or no audio
// driver) keeps the null backend: sound is optional.

#include "engine/core/Engine.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioBackend;
class AudioSource;
class NullAudioBackend;

/// Settings for opening the sound device.
struct AudioDeviceOptions {
    /// SDL audio driver ("pulseaudio", "alsa", "dummy"...); empty lets SDL choose.
    std::string driver;
    int frequency = 44100;
    /// Sample frames per device buffer: smaller answers sooner, larger is safer from gaps.
    int bufferFrames = 1024;
    /// Mixer channels to start with; more are added when every one is busy.
    int initialChannels = 16;

    /// The defaults above overridden by the settings audio.driver, audio.frequency,
    /// audio.bufferFrames and audio.channels.
    static AudioDeviceOptions FromConfig();
};

class AudioService final : public EngineService {
public:
    explicit AudioService(Engine& engine);
    ~AudioService() override;

    /// The current engine's audio service.
    static AudioService& Current() { return Engine::Current().Service<AudioService>(); }

    /// Moves playing sources onto `device`, an opened device backend. False for null (the
    /// device could not be opened, which its Open logged): the current backend then stays.
    bool Attach(std::unique_ptr<AudioBackend> device);
    /// Closes the device and goes back to the null backend; sources keep playing on the clock.
    void CloseDevice();
    /// True when sound goes to a real device.
    bool deviceOpen() const { return deviceOpen_; }
    /// The backend's name ("null", "SDL_mixer").
    std::string_view backendName() const;
    /// The backend in use.
    AudioBackend& backend() const { return *backend_; }
    /// The recording backend while no device is open; null otherwise.
    NullAudioBackend* nullBackend() const;
    /// Sources playing or paused now.
    int activeSourceCount() const { return static_cast<int>(sources_.size()); }

private:
    friend class AudioSource;
    void Play(AudioSource& source);
    void Pause(AudioSource& source);
    void UnPause(AudioSource& source);
    void Stop(AudioSource& source);
    void Detach(AudioSource& source);
    void StartVoice(AudioSource& source);
    void StopVoice(AudioSource& source);
    void Advance();
    void SwitchBackend(std::unique_ptr<AudioBackend> backend, bool device);

    Engine& engine_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;  // playing or paused
    int hook_ = 0;
    bool deviceOpen_ = false;
};

}  // namespace engine
