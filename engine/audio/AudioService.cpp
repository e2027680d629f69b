/*
 * Keeps the clocks of playing and paused sources and drives the backend's voices from them.
 * Sources sit in `sources_` as raw pointers, and each one's `service_` points back while it is
 * listed, so the two must change together. Play, Pause, UnPause and Stop act at once; Advance runs
 * each frame, notices fields changed directly on a source, moves the clock and drops sources that
 * ended. StartVoice records what the voice was started with, and Advance and UnPause compare
 * against that record.
 */
#include "engine/audio/AudioService.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Config.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Clocks advance after the tweens, so a source started by a tween callback starts this frame.
constexpr int kAdvanceOrder = 1000;

// Mute wins over volume; a volume of 1.5 is applied as 1.
float GainOf(const AudioSource& s) { return s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f); }
}  // namespace

AudioDeviceOptions AudioDeviceOptions::FromConfig() {
    AudioDeviceOptions o;
    o.driver = Config::GetString("audio.driver", o.driver);
    o.frequency = Config::GetInt("audio.frequency", o.frequency);
    o.bufferFrames = Config::GetInt("audio.bufferFrames", o.bufferFrames);
    o.initialChannels = Config::GetInt("audio.channels", o.initialChannels);
    return o;
}

// A backend exists from construction on and Attach refuses null, so `backend_` is used without
// null checks.
AudioService::AudioService(Engine& engine) : engine_(engine), backend_(std::make_unique<NullAudioBackend>()) {
    hook_ = engine_.AddHook(
        FramePhase::Animation, [this] { Advance(); }, kAdvanceOrder);
}

AudioService::~AudioService() {
    // The hook captured `this`, so it must go before the service does.
    engine_.RemoveHook(hook_);
    for (AudioSource* s : sources_) {
        StopVoice(*s);
        s->state_ = AudioSource::State::Stopped;
        // Sources may outlive the service; a cleared pointer keeps their later Stop or destructor
        // from calling into it.
        s->service_ = nullptr;
    }
    sources_.clear();
}

bool AudioService::Attach(std::unique_ptr<AudioBackend> device) {
    if (!device) return false;
    SwitchBackend(std::move(device), true);
    return true;
}

void AudioService::CloseDevice() {
    if (deviceOpen_) SwitchBackend(std::make_unique<NullAudioBackend>(), false);
}

std::string_view AudioService::backendName() const { return backend_->name(); }

NullAudioBackend* AudioService::nullBackend() const {
    // The cast holds because `deviceOpen_` is false just while the null backend made here is
    // installed.
    return deviceOpen_ ? nullptr : static_cast<NullAudioBackend*>(backend_.get());
}

void AudioService::SwitchBackend(std::unique_ptr<AudioBackend> backend, bool device) {
    // Handles belong to the backend that issued them, so voices end on the old one before it is
    // replaced.
    for (AudioSource* s : sources_) StopVoice(*s);
    backend_ = std::move(backend);
    deviceOpen_ = device;
    // Sources carry on where their clocks are.
    for (AudioSource* s : sources_) {
        StartVoice(*s);
        // StartVoice always starts a sounding voice, so a paused source has to be held again.
        if (s->state_ == AudioSource::State::Paused && s->voice_) backend_->Pause(s->voice_);
    }
}

// Needs a clip, which AudioSource::Play has checked.
void AudioService::Play(AudioSource& s) {
    if (s.state_ != AudioSource::State::Stopped) {
        StopVoice(s);
        // The negated test also catches NaN. With a 2 s clip, 1.5 is kept while 2.0 starts over
        // from 0.
        s.time = 0;
    } else if (!(s.time >= 0 && s.time < s.clip->length())) {
        s.time = 0;
    }
    if (!s.service_) {
        s.service_ = this;
        sources_.push_back(&s);
    }
    s.state_ = AudioSource::State::Playing;
    // Started during a frame: that frame's time passed before the sound began.
    s.startedFrame_ = engine_.inFrame() ? engine_.time().frameCount : -1;
    StartVoice(s);
}

void AudioService::Pause(AudioSource& s) {
    if (s.state_ != AudioSource::State::Playing) return;
    s.state_ = AudioSource::State::Paused;
    if (s.voice_) backend_->Pause(s.voice_);
}

void AudioService::UnPause(AudioSource& s) {
    if (s.state_ != AudioSource::State::Paused) return;
    s.state_ = AudioSource::State::Playing;
    s.startedFrame_ = engine_.inFrame() ? engine_.time().frameCount : -1;
    if (s.clip != s.voiceClip_ || s.time != s.lastTime_ || s.loop != s.voiceLoop_) {
        // Changed while held: start again from what the fields say now.
        StopVoice(s);
        if (!s.clip) {
            Stop(s);
            return;
        }
        StartVoice(s);
    } else if (s.voice_) {
        backend_->Resume(s.voice_);
    }
}

void AudioService::Stop(AudioSource& s) {
    // Detach ends by clearing `service_`, so the source must not be expected in the list
    // afterwards.
    StopVoice(s);
    s.state_ = AudioSource::State::Stopped;
    s.time = 0;
    Detach(s);
}

// Fills the gap with the last entry, so list order changes; it must not run while Advance walks
// the list. State and time are left alone.
void AudioService::Detach(AudioSource& s) {
    StopVoice(s);
    auto it = std::find(sources_.begin(), sources_.end(), &s);
    if (it != sources_.end()) {
        *it = sources_.back();
        sources_.pop_back();
    }
    s.service_ = nullptr;
}

void AudioService::StartVoice(AudioSource& s) {
    s.voiceClip_ = s.clip;
    s.voiceLength_ = s.clip ? s.clip->length() : 0;
    s.voiceLoop_ = s.loop;
    // Brings the position into 0..length, NaN becoming 0: 5 s in a 3 s clip becomes 3. `lastTime_`
    // is taken after this, or the correction would look like a seek.
    if (!(s.time >= 0)) s.time = 0;
    s.time = std::min(s.time, s.voiceLength_);
    s.lastTime_ = s.time;
    s.appliedGain_ = GainOf(s);
    s.voice_ =
        s.clip ? backend_->Start(VoiceStart{s.clip, s.time, s.loop, s.appliedGain_, s.GetInstanceID()}) : 0;
}

// Zeroing the handle makes repeated calls harmless and keeps a reused handle from being stopped by
// its former owner.
void AudioService::StopVoice(AudioSource& s) {
    if (s.voice_) backend_->Stop(s.voice_);
    s.voice_ = 0;
}

void AudioService::Advance() {
    // Sound keeps real time: neither the time scale nor the frame-time cap holds it back.
    const float dt = engine_.time().unscaledDeltaTime;
    const int frame = engine_.time().frameCount;
    // Survivors move down to index `keep`, which keeps their order and never overtakes `i`.
    size_t keep = 0;
    for (size_t i = 0; i < sources_.size(); ++i) {
        AudioSource& s = *sources_[i];
        bool ended = false;
        if (s.clip != s.voiceClip_) {
            // A new clip needs a Play; the old one is not heard under the new name.
            StopVoice(s);
            ended = true;
        } else {
            const float gain = GainOf(s);
            // Also reaches paused sources, so a voice resumes at the current gain.
            if (gain != s.appliedGain_) {
                s.appliedGain_ = gain;
                if (s.voice_) backend_->SetGain(s.voice_, gain);
            }
            if (s.state_ == AudioSource::State::Playing) {
                if (s.time != s.lastTime_ || s.loop != s.voiceLoop_) {
                    StopVoice(s);  // seeked, or looping switched: restart the voice there
                    StartVoice(s);
                }
                // A source played or resumed in this frame gets no step: with 0.016 s frames, one
                // started from 0 in frame 10 reaches 0.016 in frame 11.
                if (s.startedFrame_ != frame) s.time += dt;
                if (s.time >= s.voiceLength_) {
                    if (s.loop && s.voiceLength_ > 0) {
                        // The voice loops by itself, so only the clock wraps: 1.99 + 0.02 in a 2 s
                        // clip gives 0.01. Zero length ends instead, since fmod by 0 is NaN.
                        s.time = std::fmod(s.time, s.voiceLength_);
                    } else {
                        StopVoice(s);
                        ended = true;
                    }
                }
                s.lastTime_ = s.time;
            }
        }
        if (ended) {
            s.state_ = AudioSource::State::Stopped;
            s.time = 0;
            s.service_ = nullptr;
        } else {
            sources_[keep++] = &s;
        }
    }
    sources_.resize(keep);
}

}  // namespace engine
