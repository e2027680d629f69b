/*
 * Turns the bytes of a sound file into a clip, recognising the container from its leading bytes
 * and measuring rate, channels and length. WAV data is decoded once and the samples dropped; OGG
 * is measured by walking its pages. Both ways fill the same small result or give a reason, which
 * FromMemory logs before returning null. The resource loader just reads the file, derives a name
 * and hands over to FromMemory, so both routes apply the same checks.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"

#include <SDL.h>

#include <cstring>

namespace engine {
namespace {

// The size test comes first, so input shorter than the magic gives false.
bool HasPrefix(const std::string& bytes, const char* magic, size_t at = 0) {
    size_t n = std::strlen(magic);
    return bytes.size() >= at + n && bytes.compare(at, n, magic) == 0;
}

// Little-endian whatever the host's order: 44 AC 00 00 gives 0x44 + (0xAC << 8) = 44100. The top
// byte is cast first because shifting it as an int could reach the sign bit.
uint32_t ReadU32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint64_t ReadU64(const unsigned char* p) {
    return ReadU32(p) | (static_cast<uint64_t>(ReadU32(p + 4)) << 32);
}

struct Decoded {
    int frequency = 0;
    int channels = 0;
    int64_t samples = 0;
};

// SDL's decoder handles every WAV flavour the mixer can play (PCM, float, ADPCM), so what it
// accepts here is what will sound later.
bool DecodeWav(const std::string& bytes, Decoded& out, std::string& why) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        why = SDL_GetError();
        return false;
    }
    SDL_AudioSpec format;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close `rw` itself, on failure too, so no path here frees it.
    if (!SDL_LoadWAV_RW(rw, 1, &format, &buffer, &length)) {
        why = SDL_GetError();
        return false;
    }
    // Bytes for one sample of every channel: 16-bit stereo gives 16 / 8 * 2 = 4, so 176400 decoded
    // bytes are 44100 frames.
    const int frameBytes = SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels;
    SDL_FreeWAV(buffer);
    if (frameBytes <= 0 || format.freq <= 0) {
        why = "no sample format";
        return false;
    }
    out.frequency = format.freq;
    out.channels = format.channels;
    out.samples = length / frameBytes;
    return true;
}

// A Vorbis stream's last granule position is its decoded sample count, and the identification
// header carries the rate and channels, so the pages tell the length without decoding audio.
bool ScanOgg(const std::string& bytes, Decoded& out, std::string& why) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    size_t pos = 0;
    bool haveSerial = false;
    uint32_t serial = 0;
    int64_t lastGranule = -1;
    // A page is 27 fixed header bytes, a table of segment sizes and the body; a shorter remainder
    // ends the walk.
    while (pos + 27 <= size) {
        if (std::memcmp(data + pos, "OggS", 4) != 0 || data[pos + 4] != 0) {
            why = "broken page at byte " + std::to_string(pos);
            return false;
        }
        const uint64_t granule = ReadU64(data + pos + 6);
        const uint32_t pageSerial = ReadU32(data + pos + 14);
        const size_t segments = data[pos + 26];
        if (pos + 27 + segments > size) break;
        size_t body = 0;
        // The body is the sum of the table: segments of 255, 255 and 10 make 520 bytes.
        for (size_t i = 0; i < segments; ++i) body += data[pos + 27 + i];
        const size_t bodyAt = pos + 27 + segments;
        if (bodyAt + body > size) {
            why = "truncated page at byte " + std::to_string(pos);
            return false;
        }
        if (!haveSerial) {
            // The first page holds the identification header of the first logical stream.
            if (body < 30 || data[bodyAt] != 1 || std::memcmp(data + bodyAt + 1, "vorbis", 6) != 0) {
                why = "not a Vorbis stream";
                return false;
            }
            out.channels = data[bodyAt + 11];
            out.frequency = static_cast<int>(ReadU32(data + bodyAt + 12));
            serial = pageSerial;
            haveSerial = true;
        } else if (pageSerial == serial && granule != ~0ull) {
            // A granule of all ones means no packet ends on the page, so the earlier position
            // stands.
            lastGranule = static_cast<int64_t>(granule);
        }
        pos = bodyAt + body;
    }
    if (!haveSerial || out.channels <= 0 || out.frequency <= 0) {
        why = "no Vorbis header";
        return false;
    }
    if (lastGranule < 0) {
        why = "no audio pages";
        return false;
    }
    out.samples = lastGranule;
    return true;
}

std::unique_ptr<Object> LoadClipFile(const std::string& file, const std::string& resourcePath) {
    std::string bytes;
    if (!FileSystem::ReadAllText(file, bytes)) {
        Log::Error("AudioClip: cannot read " + file);
        return nullptr;
    }
    // "sfx/hit" gives "hit". Without a slash, npos + 1 wraps to 0 and the whole path is the name.
    std::string name = resourcePath.substr(resourcePath.find_last_of('/') + 1);
    return AudioClip::FromMemory(std::move(bytes), std::move(name), file);
}

// Runs during static initialisation. The extension merely selects the loader; the format comes
// from the bytes.
const bool registered = [] {
    Resources::RegisterLoader(".wav", 0, LoadClipFile);
    Resources::RegisterLoader(".ogg", 0, LoadClipFile);
    return true;
}();

}  // namespace

std::unique_ptr<AudioClip> AudioClip::FromMemory(std::string bytes, std::string name,
                                                 std::string_view source) {
    (void)registered;
    Decoded d;
    std::string why;
    Format format;
    bool ok = false;
    if (HasPrefix(bytes, "RIFF") && HasPrefix(bytes, "WAVE", 8)) {
        format = Format::Wav;
        ok = DecodeWav(bytes, d, why);
    } else if (HasPrefix(bytes, "OggS")) {
        format = Format::Ogg;
        ok = ScanOgg(bytes, d, why);
    } else {
        format = Format::Wav;
        why = "neither WAV nor OGG";
    }
    if (!ok) {
        Log::Error("AudioClip: " + std::string(source) + " is not a playable sound (" + why + ")");
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<AudioClip> clip(new AudioClip());
    clip->SetName(std::move(name));
    clip->encoded_ = std::move(bytes);
    clip->format_ = format;
    clip->frequency_ = d.frequency;
    clip->channels_ = d.channels;
    clip->samples_ = d.samples;
    return clip;
}

}  // namespace engine
