/*
 * Puts together the RIFF header, the format chunk and the samples in one string, with each number
 * written low byte first whatever the host's byte order. A WavShape supplies the values, and the
 * size fields are worked out from it before any sample is written.
 */
#pragma once
// Builds WAV files in memory for the audio tests: a quiet square wave, so a decoder that drops
// or repeats samples changes the count.

#include <cstdint>
#include <string>

namespace ostra_test {

struct WavShape {
    int frequency = 8000;
    int channels = 1;
    int bits = 16;       // 8, 16 or 32 (32 is IEEE float)
    int64_t frames = 0;  // sample frames
};

inline std::string WavBytes(const WavShape& w) {
    const int bytesPerSample = w.bits / 8;
    const uint32_t dataBytes = static_cast<uint32_t>(w.frames * w.channels * bytesPerSample);
    std::string out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>(v >> 8));
    };
    out += "RIFF";
    // The 36 covers what lies between this field and the samples: 4 bytes of WAVE, 24 of format
    // chunk and 8 of data chunk header.
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    // Format code 3 marks IEEE float samples, 1 plain integer PCM.
    u16(w.bits == 32 ? 3 : 1);
    u16(static_cast<uint16_t>(w.channels));
    u32(static_cast<uint32_t>(w.frequency));
    u32(static_cast<uint32_t>(w.frequency * w.channels * bytesPerSample));
    u16(static_cast<uint16_t>(w.channels * bytesPerSample));
    u16(static_cast<uint16_t>(w.bits));
    out += "data";
    u32(dataBytes);
    for (int64_t f = 0; f < w.frames; ++f) {
        // Twenty frames high, then twenty low: frame 19 is high, 20 is low and 40 is high again.
        const bool high = (f / 20) % 2 == 0;
        for (int c = 0; c < w.channels; ++c) {
            if (w.bits == 8) {
                // 8-bit WAV samples are unsigned around 128, so these lie 12 above and 12 below
                // silence.
                out.push_back(static_cast<char>(high ? 140 : 116));
            } else if (w.bits == 16) {
                u16(static_cast<uint16_t>(high ? 3000 : -3000));
            } else {
                float v = high ? 0.1f : -0.1f;
                uint32_t bitsOf;
                static_assert(sizeof bitsOf == sizeof v);
                __builtin_memcpy(&bitsOf, &v, sizeof v);
                u32(bitsOf);
            }
        }
    }
    return out;
}

}  // namespace ostra_test
