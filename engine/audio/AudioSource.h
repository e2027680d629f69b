#pragma once
// Plays one clip. The position `time` runs on real time while the source plays: the time scale
// does not pause sound (a paused battle still hears its effects end); Pause does. A muted
// source keeps running silently, so unmuting continues at the later position. A source that
// does not loop stops by itself at the clip's end and goes back to time 0.

#include "engine/core/Component.h"

namespace engine {

class AudioClip;
class AudioService;

class AudioSource : public Component {
    OSTRA_COMPONENT(AudioSource, Component)
public:
    static void Reflect(FieldTable<AudioSource>& t);

    AudioClip* clip = nullptr;
    bool loop = false;
    /// 0..1; values outside are clamped when applied.
    float volume = 1.0f;
    bool mute = false;
    /// Starts playing whenever the source becomes active and enabled.
    bool playOnAwake = false;
    /// Playback position in seconds. Writing it while playing or paused seeks.
    float time = 0.0f;

    /// Starts the clip: from `time` when stopped, from the beginning when already playing or
    /// paused. Nothing happens without a clip.
    void Play();
    /// Holds the position; UnPause continues from it.
    void Pause();
    /// Continues a paused source; does nothing otherwise.
    void UnPause();
    /// Stops and rewinds to 0.
    void Stop();
    /// True while playing and not paused (a muted source is playing).
    bool isPlaying() const { return state_ == State::Playing; }
    /// True between Pause and UnPause.
    bool isPaused() const { return state_ == State::Paused; }
    /// The backend's handle of this source's voice; 0 when stopped or silent.
    int voice() const { return voice_; }

    void OnEnable() override;
    void OnDisable() override;
    ~AudioSource() override;

private:
    friend class AudioService;
    enum class State { Stopped, Playing, Paused };

    State state_ = State::Stopped;
    AudioService* service_ = nullptr;  // set while playing or paused
    int voice_ = 0;                    // the backend's handle; 0 when it could not play
    const AudioClip* voiceClip_ = nullptr;
    float voiceLength_ = 0;  // read once at start: the clip may be unloaded while we play
    bool voiceLoop_ = false;
    float appliedGain_ = -1;
    float lastTime_ = 0;     // `time` as the service last left it, to notice seeks
    int startedFrame_ = -1;  // frame in which Play ran, which does not advance the clock
};

}  // namespace engine
