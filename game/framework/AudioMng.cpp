/*
 * Plays one looping music track and overlapping effects through audio sources added to the
 * manager's own object. Both kinds turn a bare name into a clip through one cache, and Init must
 * set the path prefixes before the first request. PlaySound takes an idle player or adds one and
 * notes when its clip ends; Update later stops that player and marks it idle again.
 */
#include "game/framework/AudioMng.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "game/framework/DateTimeUtil.h"
#include "game/framework/OrvResManager.h"

namespace ostra {
AudioMng* AudioMng::Instance() {
    if (instance_) return instance_.Get();
    if (!engine::Engine::CurrentOrNull()) return nullptr;
    engine::GameObject* go = engine::GameObject::Create("AudioMng");
    engine::DontDestroyOnLoad(go);
    instance_ = go->AddComponent<AudioMng>();
    go->AddComponent<engine::AudioListener>();
    return instance_.Get();
}

void AudioMng::Init(const std::string& musicPath_, const std::string& soundPath_) {
    musicPath = musicPath_;
    soundPath = soundPath_;
}

engine::AudioSource* AudioMng::MusicAudioSource() {
    if (!musicAudioSource) musicAudioSource = gameObject()->AddComponent<engine::AudioSource>();
    return musicAudioSource.Get();
}

engine::AudioClip* AudioMng::FetchAudioClip(const std::string& name, const std::string& audioFilePathName) {
    auto it = audioName2Clip.find(name);
    if (it != audioName2Clip.end()) return it->second.Get();
    engine::AudioClip* clip = OrvResManager::Instance()->LoadAudioClip(audioFilePathName);
    // Init does not clear the cache, so a name first looked up under another prefix keeps that
    // result, even a null one.
    audioName2Clip.emplace(name, clip);
    return clip;
}

void AudioMng::PlayMusic(const std::string& name) {
    // An unset optional equals no string, so the first request gets past this check.
    if (playingMusic == name) return;
    playingMusic = name;
    engine::AudioClip* clip = FetchAudioClip(name, musicPath + name);
    engine::AudioSource* source = MusicAudioSource();
    source->Stop();
    source->clip = clip;
    source->loop = true;
    source->Play();
}

void AudioMng::PauseMusic() { MusicAudioSource()->Pause(); }

void AudioMng::UnPauseMusic() { MusicAudioSource()->UnPause(); }

void AudioMng::SetMusicMute(bool isMute) { MusicAudioSource()->mute = isMute; }

void AudioMng::SetSoundMute(bool isMute) { isMuteSound = isMute; }

void AudioMng::PlaySound(const std::string& name, float exclusiveTime) {
    if (isMuteSound) return;
    int64_t now = DateTimeUtil::GetCurrentMillisecondsInUTC();
    auto next = soundName2NextPlayTime.find(name);
    if (next != soundName2NextPlayTime.end() && now < next->second) return;
    // Stamped before the clip lookup, so repeated requests for a missing clip are held back too.
    // With 0.5 at time 1000 the entry becomes 1500: a call at 1499 is dropped, one at 1500 goes
    // on.
    soundName2NextPlayTime[name] = now + static_cast<int64_t>(exclusiveTime * 1000.0f);

    // The path is made only when the cache has no entry for the name.
    auto cached = audioName2Clip.find(name);
    engine::AudioClip* clip =
        cached != audioName2Clip.end() ? cached->second.Get() : FetchAudioClip(name, soundPath + name);
    if (!clip) {
        // Nothing to hear and no length to wait for: no player is taken.
        engine::Log::Error("AudioMng.PlaySound: no clip \"" + soundPath + name + "\"");
        return;
    }
    EffectPlayer* slot = nullptr;
    for (EffectPlayer& p : effectPlayers_)
        if (!p.busy && p.source) {
            slot = &p;
            break;
        }
    // The pool grows only when no existing player is both idle and alive, so its size follows the
    // largest overlap of effects.
    if (!slot) {
        engine::AudioSource* made = gameObject()->AddComponent<engine::AudioSource>();
        if (!made) return;
        slot = &effectPlayers_.emplace_back();
        slot->source = made;
    }
    engine::AudioSource* player = slot->source.Get();
    slot->busy = true;
    slot->freeAt = engine::Time::time() + clip->length();
    // Update disables a player when it frees it, so a reused one must be enabled before Play.
    if (!player->enabled()) player->SetEnabled(true);
    player->clip = clip;
    player->loop = false;
    player->Play();
}

void AudioMng::Update() {
    const float now = engine::Time::time();
    for (EffectPlayer& p : effectPlayers_) {
        if (!p.busy) continue;
        engine::AudioSource* player = p.source.Get();
        // A player that is gone falls through, so its entry does not stay busy; PlaySound still
        // passes over it because its source is empty.
        if (player && now < p.freeAt) continue;
        p.busy = false;
        if (!player) continue;
        player->Stop();
        player->SetEnabled(false);
    }
}

}  // namespace ostra
