/*
 * Checks whether a source may play and passes its requests to the audio service that keeps its
 * clock and voice. `service_` is null while the source is stopped, so Pause and UnPause then do
 * nothing, and Play finds the service through the current engine.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Log.h"

namespace engine {

void AudioSource::Reflect(FieldTable<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("volume", &AudioSource::volume)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("time", &AudioSource::time);
}

void AudioSource::Play() {
    if (!clip) return;  // an empty clip is silence, not a fault
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource: cannot play \"" + name() + "\" while it is inactive or disabled");
        return;
    }
    // A source still playing or paused stays with the service that lists it, whichever engine is
    // current.
    AudioService* svc = service_;
    if (!svc) {
        Engine* eng = Engine::CurrentOrNull();
        if (!eng) {
            Log::Error("AudioSource: no engine to play \"" + name() + "\" in");
            return;
        }
        svc = &eng->Service<AudioService>();
    }
    svc->Play(*this);
}

void AudioSource::Pause() {
    if (service_) service_->Pause(*this);
}

void AudioSource::UnPause() {
    if (service_) service_->UnPause(*this);
}

void AudioSource::Stop() {
    if (service_)
        service_->Stop(*this);
    else
        time = 0;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    // A disabled source is silent and forgets where it was, as a stopped one does.
    if (service_) service_->Stop(*this);
}

AudioSource::~AudioSource() {
    // The service lists raw pointers; without this its next Advance would read a destroyed source.
    if (service_) service_->Detach(*this);
}

}  // namespace engine
