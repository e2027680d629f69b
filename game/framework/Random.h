#pragma once
// A small reproducible generator (a linear congruence over doubles): the same seed gives the
// same sequence on every device, independent of the engine's random source.

#include <cmath>
#include <utility>
#include <vector>

namespace Orvane {

class Random {
public:
    explicit Random(int seed = 0) : Seed(seed) {}

    double Seed;

    /// The next value in [0, 1).
    double rnd() {
        Seed = std::fabs(std::fmod(Seed * 9301.0 + 49297.0, 233280.0));
        return Seed / 233280.0;
    }
    /// An integer from `lower` to `upper`, both included.
    int Range(int lower, int upper) {
        return lower + static_cast<int>(std::floor(rnd() * (static_cast<double>(upper) - lower + 1)));
    }
    /// Shuffles `list` in place (each position swapped with one at or after it); returns it.
    template <class T>
    std::vector<T>& Shuffle(std::vector<T>& list) {
        int count = static_cast<int>(list.size());
        for (int i = 0; i < count; ++i) {
            int j = Range(i, count - 1);
            std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
        }
        return list;
    }
};

}  // namespace Orvane
