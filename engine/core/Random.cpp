#include "engine/core/Random.h"

namespace engine {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void RandomSource::InitState(uint64_t seed) {
    s_[0] = SplitMix(seed);
    s_[1] = SplitMix(seed);
    if (s_[0] == 0 && s_[1] == 0) s_[1] = 1;
}

uint32_t RandomSource::NextUInt() {
    // xoroshiro128+: small, fast and the same everywhere; the high bits are the good ones.
    uint64_t a = s_[0], b = s_[1];
    uint64_t result = a + b;
    b ^= a;
    s_[0] = Rotl(a, 24) ^ b ^ (b << 16);
    s_[1] = Rotl(b, 37);
    return static_cast<uint32_t>(result >> 32);
}

float RandomSource::value() {
    // 24 bits over 2^24 - 1 steps, so both 0 and 1 can come out.
    return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f);
}

float RandomSource::Range(float min, float max) {
    if (max < min) return min;
    float v = min + (max - min) * value();
    return v > max ? max : v;
}

int RandomSource::Range(int min, int max) {
    if (max <= min) return min;
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    // Rejection keeps every value equally likely.
    uint32_t limit = UINT32_MAX - UINT32_MAX % span;
    uint32_t r;
    do r = NextUInt();
    while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + r % span);
}

namespace Random {
RandomSource& Source() {
    static RandomSource source;
    return source;
}
}  // namespace Random

}  // namespace engine
