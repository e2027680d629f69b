#pragma once
// Weighted random choice of indices, for picking among offers that carry weights.

#include <cstdint>
#include <vector>

namespace ostra {

class RandomHelper {
public:
    /// `count` indices into the weights `list`, drawn so that heavier weights tend to come
    /// first; weight 0 always comes last. With `seed` -1 a fresh seed is drawn; any other seed
    /// gives the same answer every time. When `count` <= 0 or the list is shorter than `count`
    /// the list itself is answered unchanged (not indices).
    static std::vector<int32_t> GetRandomList(const std::vector<int32_t>& list, int count, int seed = -1);
    /// Four bytes of the system's cryptographic random source as a signed integer.
    static int32_t GetRandomSeed();
};

}  // namespace ostra
