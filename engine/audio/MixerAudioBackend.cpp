/*
 * Plays voices on SDL_mixer channels. Open claims the single device and hands it to Impl, whose
 * destructor releases everything again. Start fetches the clip's decoded chunk, takes an idle
 * channel and, for a start offset, plays a view of the chunk instead of the whole. A handle is the
 * channel index plus one; the other calls look it up through ChannelOf and ignore handles that are
 * not busy. A channel stays busy until Stop, even when the mixer has finished its sound, so
 * handles stay with their voice.
 */
#include "engine/audio/MixerAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioService.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {
// SDL_mixer is one device per process; a second engine plays silently rather than sharing it.
bool g_deviceHeld = false;
}  // namespace

struct MixerAudioBackend::Impl {
    struct Decoded {
        Ref<AudioClip> clip;
        Mix_Chunk* chunk = nullptr;  // null: the clip could not be decoded (reported once)
    };
    struct Channel {
        bool busy = false;
        Mix_Chunk* base = nullptr;  // the clip's decoded chunk
        Mix_Chunk* view = nullptr;  // a chunk over part of `base` (or `owned`) for a start offset
        std::vector<Uint8> owned;
    };

    std::unordered_map<int, Decoded> decoded;  // by clip instance id
    // Indexed by mixer channel number, so its size must follow what Mix_AllocateChannels returns.
    std::vector<Channel> channels;
    int frequency = 44100;
    int frameBytes = 4;

    // Order matters: channels halt before their samples are freed, chunks go before the mixer
    // closes, and the flag drops last so that another Open finds the device released.
    ~Impl() {
        Mix_HaltChannel(-1);
        for (Channel& c : channels) ReleaseView(c);
        for (auto& [id, d] : decoded)
            if (d.chunk) Mix_FreeChunk(d.chunk);
        decoded.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_deviceHeld = false;
    }

    // The channel must have stopped playing: a view may point into `owned`, so it is freed before
    // the samples are.
    static void ReleaseView(Channel& c) {
        if (c.view) Mix_FreeChunk(c.view);  // a quick-loaded chunk does not own its samples
        c.view = nullptr;
        c.owned.clear();
        c.owned.shrink_to_fit();
    }

    Mix_Chunk* ChunkFor(const AudioClip& clip) {
        // A failed decode is cached as null as well, so a bad clip is neither decoded nor reported
        // again.
        if (auto it = decoded.find(clip.GetInstanceID()); it != decoded.end()) return it->second.chunk;
        ForgetUnloadedClips();
        SDL_RWops* rw = SDL_RWFromConstMem(clip.encoded().data(), static_cast<int>(clip.encoded().size()));
        // Despite its name this call also reads OGG; it converts to the device's format and closes
        // `rw`.
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk)
            Log::Error("Audio: cannot decode clip \"" + clip.name() + "\" (" + Mix_GetError() +
                       "); it plays silently");
        decoded[clip.GetInstanceID()] = Decoded{Ref<AudioClip>(const_cast<AudioClip*>(&clip)), chunk};
        return chunk;
    }

    // Decoded sound of clips that were unloaded is freed once no channel still plays it.
    void ForgetUnloadedClips() {
        for (auto it = decoded.begin(); it != decoded.end();) {
            Mix_Chunk* chunk = it->second.chunk;
            // Busy channels have a non-null base, so the entry of a failed decode never counts as
            // in use.
            bool inUse = std::any_of(channels.begin(), channels.end(),
                                     [&](const Channel& c) { return c.busy && c.base == chunk; });
            if (!it->second.clip && !inUse) {
                if (chunk) Mix_FreeChunk(chunk);
                it = decoded.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Takes the lowest idle channel, otherwise doubles the pool: 16 busy channels grow to 32 and
    // index 16, the first new one, is returned. Gives -1 when the mixer allocates no more.
    int FreeChannel() {
        for (size_t i = 0; i < channels.size(); ++i)
            if (!channels[i].busy) return static_cast<int>(i);
        const int had = static_cast<int>(channels.size());
        const int want = std::max(8, had * 2);
        const int got = Mix_AllocateChannels(want);
        if (got <= had) return -1;
        channels.resize(got);
        return had;
    }

    Channel* ChannelOf(int voice) {
        // Handle 0 becomes -1 and is rejected with the other out-of-range values.
        const int ch = voice - 1;
        return ch >= 0 && ch < static_cast<int>(channels.size()) && channels[ch].busy ? &channels[ch]
                                                                                      : nullptr;
    }
};

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(const AudioDeviceOptions& options) {
    if (g_deviceHeld) {
        Log::Warning("Audio: the sound device is already in use by another engine; this one plays silently");
        return nullptr;
    }
    // The override priority beats the environment variable; the hint is reset after initialisation
    // so it does not affect later ones.
    if (!options.driver.empty())
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, options.driver.c_str(), SDL_HINT_OVERRIDE);
    const bool sdlAudio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (!options.driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!sdlAudio) {
        Log::Warning(std::string("Audio: no sound device (") + SDL_GetError() + "); playing silently");
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);  // without it only OGG clips fail, and each says so when decoded
    if (Mix_OpenAudio(options.frequency, AUDIO_S16SYS, 2, options.bufferFrames) != 0) {
        Log::Warning(std::string("Audio: cannot open the sound device (") + Mix_GetError() +
                     "); playing silently");
        // Undoes the steps taken so far, since no Impl exists yet to do it.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    g_deviceHeld = true;
    auto impl = std::make_unique<Impl>();
    Uint16 format = AUDIO_S16SYS;
    int channels = 2;
    // The device may have opened with other values than requested, and offsets and lengths are
    // computed from the real ones. 16-bit stereo gives 4 bytes a frame; the floor of 1 prevents
    // division by zero.
    Mix_QuerySpec(&impl->frequency, &format, &channels);
    impl->frameBytes = std::max(1, SDL_AUDIO_BITSIZE(format) / 8 * channels);
    impl->channels.resize(std::max(1, Mix_AllocateChannels(std::max(1, options.initialChannels))));
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info("Audio: SDL_mixer on " + std::string(driver ? driver : "?") + " at " +
              std::to_string(impl->frequency) + " Hz");
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(std::move(impl)));
}

MixerAudioBackend::MixerAudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here because destroying the unique_ptr needs the complete Impl.
MixerAudioBackend::~MixerAudioBackend() = default;

int MixerAudioBackend::Start(const VoiceStart& v) {
    if (!v.clip) return 0;
    Mix_Chunk* chunk = impl_->ChunkFor(*v.clip);
    if (!chunk) return 0;
    const int ch = impl_->FreeChannel();
    if (ch < 0) {
        Log::Error("Audio: no mixer channel free for \"" + v.clip->name() + "\"");
        return 0;
    }
    // Taken after FreeChannel, which may resize the vector and would leave an earlier reference
    // dangling.
    Impl::Channel& c = impl_->channels[ch];
    c.base = chunk;
    Mix_Chunk* play = chunk;
    const Uint32 frames = chunk->alen / impl_->frameBytes;
    // Counted in whole frames so a cut never splits the channels: 0.5 s at 44100 Hz is frame
    // 22050, byte 88200 with 4-byte frames.
    const auto at = static_cast<Uint32>(std::clamp(
        std::floor(static_cast<double>(v.offset) * impl_->frequency), 0.0, static_cast<double>(frames)));
    if (at > 0 && at < frames) {
        const Uint32 cut = at * impl_->frameBytes;
        if (v.loop) {
            // Looping from a point inside: the rotated samples loop as seamlessly as the whole.
            c.owned.assign(chunk->abuf + cut, chunk->abuf + chunk->alen);
            c.owned.insert(c.owned.end(), chunk->abuf, chunk->abuf + cut);
            c.view = Mix_QuickLoad_RAW(c.owned.data(), static_cast<Uint32>(c.owned.size()));
        } else {
            // Borrows the chunk's samples without copying; `base` keeps ForgetUnloadedClips from
            // freeing them meanwhile.
            c.view = Mix_QuickLoad_RAW(chunk->abuf + cut, chunk->alen - cut);
        }
        if (c.view) play = c.view;
    }
    // Set before playing, or the first samples would sound at the volume left by the channel's
    // previous voice. A gain of 0.5 maps to 64 of 128.
    Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(v.gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(ch, play, v.loop ? -1 : 0) < 0) {
        Log::Error("Audio: cannot play \"" + v.clip->name() + "\" (" + Mix_GetError() + ")");
        // `busy` is still false, so dropping the view is enough to leave the channel available.
        Impl::ReleaseView(c);
        return 0;
    }
    c.busy = true;
    // Shifted by one because 0 means no voice.
    return ch + 1;
}

void MixerAudioBackend::SetGain(int voice, float gain) {
    if (impl_->ChannelOf(voice))
        Mix_Volume(voice - 1, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void MixerAudioBackend::Pause(int voice) {
    if (impl_->ChannelOf(voice)) Mix_Pause(voice - 1);
}

void MixerAudioBackend::Resume(int voice) {
    if (impl_->ChannelOf(voice)) Mix_Resume(voice - 1);
}

void MixerAudioBackend::Stop(int voice) {
    Impl::Channel* c = impl_->ChannelOf(voice);
    if (!c) return;
    // The mixer may be reading the view's samples, so it halts before they are released.
    Mix_HaltChannel(voice - 1);
    Impl::ReleaseView(*c);
    c->base = nullptr;
    c->busy = false;
}

int MixerAudioBackend::channelCount() const { return static_cast<int>(impl_->channels.size()); }

bool MixerAudioBackend::IsSounding(int voice) const {
    // Mix_Playing also counts paused channels, hence the separate test.
    return impl_->ChannelOf(voice) && Mix_Playing(voice - 1) && !Mix_Paused(voice - 1);
}

float MixerAudioBackend::DecodedSeconds(const AudioClip& clip) {
    Mix_Chunk* chunk = impl_->ChunkFor(clip);
    if (!chunk || impl_->frequency <= 0) return 0;
    // 176400 bytes at 4 per frame are 44100 frames, or 1 s at 44100 Hz.
    return static_cast<float>(static_cast<double>(chunk->alen / impl_->frameBytes) / impl_->frequency);
}

}  // namespace engine
