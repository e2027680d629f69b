#pragma once
// The one seedable random source. Float ranges include both ends; integer ranges include the
// lower bound and exclude the upper. The sequence depends only on the seed, on every platform.

#include <cstdint>

namespace engine {

class RandomSource {
public:
    explicit RandomSource(uint64_t seed = 0x5eed) { InitState(seed); }
    /// Restarts the sequence from `seed`.
    void InitState(uint64_t seed);
    /// Next raw 32 random bits.
    uint32_t NextUInt();
    /// A float in [0, 1], both ends included.
    float value();
    /// A float in [min, max], both ends included; min when max < min.
    float Range(float min, float max);
    /// An int in [min, max); min when max <= min.
    int Range(int min, int max);

private:
    uint64_t s_[2];
};

/// The engine's shared source, as game code reaches it.
namespace Random {
RandomSource& Source();
inline void InitState(uint64_t seed) { Source().InitState(seed); }
inline float value() { return Source().value(); }
inline float Range(float min, float max) { return Source().Range(min, max); }
inline int Range(int min, int max) { return Source().Range(min, max); }
}  // namespace Random

}  // namespace engine
