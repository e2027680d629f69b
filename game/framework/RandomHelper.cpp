#include "game/framework/RandomHelper.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Crypto.h"

#include <algorithm>
#include <string>
#include <utility>

namespace ostra {

std::vector<int32_t> RandomHelper::GetRandomList(const std::vector<int32_t>& list, int count, int seed) {
    if (count <= 0 || static_cast<int>(list.size()) < count) return list;
    int64_t total = 0;
    for (int32_t w : list) total += w;
    if (seed == -1) seed = GetRandomSeed();
    engine::RandomSource rng(static_cast<uint64_t>(static_cast<uint32_t>(seed)));

    // Scores are 64-bit: a weight near the int32 limit plus a draw would overflow 32 bits.
    auto draw = [&]() -> int64_t {
        if (total <= 0) return 0;
        if (total <= INT32_MAX) return rng.Range(0, static_cast<int>(total));
        uint64_t wide = (static_cast<uint64_t>(rng.NextUInt()) << 32) | rng.NextUInt();
        return static_cast<int64_t>(wide % static_cast<uint64_t>(total));
    };
    std::vector<std::pair<int32_t, int64_t>> scored;
    scored.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        int64_t score = list[i] == 0 ? 0 : list[i] + draw() + 1;
        scored.emplace_back(static_cast<int32_t>(i), score);
    }
    std::stable_sort(scored.begin(), scored.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::vector<int32_t> out;
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) out.push_back(scored[static_cast<size_t>(i)].first);
    return out;
}

int32_t RandomHelper::GetRandomSeed() {
    std::string bytes;
    if (!engine::Crypto::RandomBytes(4, bytes) || bytes.size() != 4) {
        engine::Log::Warning(
            "RandomHelper: no cryptographic random bytes; seeding from the game's random source");
        return static_cast<int32_t>(engine::Random::Source().NextUInt());
    }
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[static_cast<size_t>(i)]);
    return static_cast<int32_t>(v);
}

}  // namespace ostra
