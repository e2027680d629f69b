#pragma once
// Tiny asset files written by the framework tests into a temporary assets root.

#include <cstdint>
#include <string>

namespace ostra_test {

/// A 4 x 4 red PNG.
inline std::string TinyPng() {
    static const char bytes[] =
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x04\x00\x00\x00\x04\x08"
        "\x06\x00"
        "\x00\x00\xa9\xf1\x9e\x7e\x00\x00\x00\x12\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\xf0\x1f\x19\x33\x90"
        "\x2e\x00"
        "\x00\x3c\x40\x1f\xe1\xe0\x81\x77\xb4\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
    return std::string(bytes, sizeof(bytes) - 1);
}

/// An atlas file over TinyPng() ("NAME.png") with one 2 x 2 frame per name.
inline std::string TinyAtlasJson(const std::string& image, std::initializer_list<const char*> frames) {
    std::string out = "{\"image\": \"" + image + "\", \"frames\": [";
    int i = 0;
    for (const char* f : frames) {
        out += std::string(i ? "," : "") + "{\"name\": \"" + f + "\", \"x\": " + std::to_string((i % 2) * 2) +
               ", \"y\": " + std::to_string((i / 2 % 2) * 2) + ", \"w\": 2, \"h\": 2}";
        ++i;
    }
    return out + "]}";
}

/// A mono 16-bit PCM WAV of silence lasting `seconds`.
inline std::string SilentWav(float seconds, uint32_t rate = 8000) {
    uint32_t frames = static_cast<uint32_t>(seconds * static_cast<float>(rate) + 0.5f);
    uint32_t dataBytes = frames * 2;
    std::string w;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) w.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        w.push_back(static_cast<char>(v & 0xff));
        w.push_back(static_cast<char>(v >> 8));
    };
    w += "RIFF";
    u32(36 + dataBytes);
    w += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    w += "data";
    u32(dataBytes);
    w.append(dataBytes, '\0');
    return w;
}

}  // namespace ostra_test
