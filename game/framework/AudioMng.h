#pragma once
// The framework's one sound manager: a looping background music track and any number of short
// overlapping effects, each named by a bare clip name that Init's prefixes turn into resource
// paths. Clips are cached by that bare name (a music track and an effect of the same name share
// one entry, misses included). The same effect cannot start again within its exclusive time,
// measured on the corrected clock. Effects start muted until SetSoundMute(false); music mute
// belongs to the music player and keeps it running silently.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace ostra {

class AudioMng : public engine::Component {
    OSTRA_COMPONENT(AudioMng, engine::Component)
public:
    /// The manager; on first use a persistent object "AudioMng" is made with it and the scene's
    /// audio listener. Null only when no engine runs.
    static AudioMng* Instance();

    /// Stores the resource path prefixes of music and effects; nothing else.
    void Init(const std::string& musicPath, const std::string& soundPath);
    /// Switches the music to `name`, looping from its start. Asking for the music already
    /// requested does nothing: it is not restarted, and paused music stays paused.
    void PlayMusic(const std::string& name);
    /// Holds the music at its position.
    void PauseMusic();
    /// Continues the music from where it was held.
    void UnPauseMusic();
    /// Silences (or not) the music player; muted music keeps running.
    void SetMusicMute(bool isMute);
    /// Suppresses (or allows) every later effect.
    void SetSoundMute(bool isMute);
    /// Starts the effect `name` on a player of its own, unless effects are muted or the same
    /// effect started less than `exclusiveTime` seconds ago. Returns at once; the player is
    /// switched off after the clip's length of scaled game time and kept for a later effect, so
    /// that a stream of effects (a crowd dying) adds no component or task per sound.
    void PlaySound(const std::string& name, float exclusiveTime = 0.02f);
    /// The clip cached under `name`, loaded from `audioFilePathName` on a miss (a miss is cached
    /// too, as null).
    engine::AudioClip* FetchAudioClip(const std::string& name, const std::string& audioFilePathName);
    /// The music player, added to this object on first use.
    engine::AudioSource* MusicAudioSource();

    std::unordered_map<std::string, engine::Ref<engine::AudioClip>> audioName2Clip;
    engine::Ref<engine::AudioSource> musicAudioSource;
    bool isMuteSound = true;
    /// The music last asked for; none at first.
    std::optional<std::string> playingMusic;
    /// Per effect, the earliest time (ms since 1970-01-01 UTC, corrected clock) it may start again.
    std::unordered_map<std::string, int64_t> soundName2NextPlayTime;
    std::string musicPath;
    std::string soundPath;

    void Update() override;

private:
    /// An effect player: busy until `freeAt` seconds of game time, then switched off and free.
    struct EffectPlayer {
        engine::Ref<engine::AudioSource> source;
        float freeAt = 0;
        bool busy = false;
    };
    std::vector<EffectPlayer> effectPlayers_;
    static inline engine::Ref<AudioMng> instance_;
};

}  // namespace ostra
