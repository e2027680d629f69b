#pragma once
// A sound asset: the encoded bytes of a WAV or OGG file plus what was learnt from decoding them
// (rate, channels, sample frames). Backends decode the bytes into their own form on first play,
// so loading a clip never needs an audio device.

#include "engine/resources/Resources.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AudioClip : public Asset {
public:
    enum class Format { Wav, Ogg };

    /// Reads a clip from the bytes of a WAV or OGG file; null (after an error naming `source`)
    /// when they are not a sound we can play. `name` becomes the clip's name.
    static std::unique_ptr<AudioClip> FromMemory(std::string bytes, std::string name,
                                                 std::string_view source);

    /// Seconds of sound, from the decoded sample count.
    float length() const {
        return frequency_ > 0 ? static_cast<float>(static_cast<double>(samples_) / frequency_) : 0.0f;
    }
    /// Sample frames per second.
    int frequency() const { return frequency_; }
    /// Interleaved channels (1 mono, 2 stereo).
    int channels() const { return channels_; }
    /// Sample frames (one value per channel each) in the whole clip.
    int64_t samples() const { return samples_; }
    /// The container the bytes are in.
    Format format() const { return format_; }
    /// The file's bytes, for backends that decode them.
    const std::string& encoded() const { return encoded_; }

private:
    AudioClip() = default;

    std::string encoded_;
    Format format_ = Format::Wav;
    int frequency_ = 0;
    int channels_ = 0;
    int64_t samples_ = 0;
};

}  // namespace engine
