#pragma once
// List tools: slices, shuffles, random picks and growing. The random ones draw from the engine's
// seedable random source, like all game randomness: a run with the same seed shuffles alike.

#include "engine/core/Random.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace ostra {

class ListExtension {
public:
    /// The items from index `from` up to, not including, `to` (indices clamped to the list).
    template <class T>
    static std::vector<T> Slice(const std::vector<T>& source, int from, int to) {
        size_t f = Clamp(from, source.size());
        size_t t = Clamp(to, source.size());
        if (t <= f) return {};
        return std::vector<T>(source.begin() + static_cast<std::ptrdiff_t>(f),
                              source.begin() + static_cast<std::ptrdiff_t>(t));
    }
    /// The items from index `from` to the end.
    template <class T>
    static std::vector<T> Slice(const std::vector<T>& source, int from) {
        return Slice(source, from, static_cast<int>(source.size()));
    }
    /// Shuffles in place: every order is equally likely.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            int k = Generator().Range(0, n);
            --n;
            std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
        }
    }
    /// `elementsCount` items (at most all of them) in random order, none twice.
    template <class T>
    static std::vector<T> GetRandomElements(const std::vector<T>& list, int elementsCount) {
        std::vector<std::pair<uint64_t, size_t>> keyed;
        keyed.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i) {
            uint64_t key = (static_cast<uint64_t>(Generator().NextUInt()) << 32) | Generator().NextUInt();
            keyed.emplace_back(key, i);
        }
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        size_t n = std::min(list.size(), static_cast<size_t>(std::max(elementsCount, 0)));
        std::vector<T> out;
        out.reserve(n);
        for (size_t i = 0; i < n; ++i) out.push_back(list[keyed[i].second]);
        return out;
    }
    /// Appends default items until the list holds `size`; never shortens it.
    template <class T>
    static void Resize(std::vector<T>& list, int size) {
        while (static_cast<int>(list.size()) < size) list.emplace_back();
    }

    /// The shared generator (seeded from the clock on first use).
    static engine::RandomSource& Generator();

private:
    static size_t Clamp(int index, size_t size) {
        return index < 0 ? 0 : std::min(static_cast<size_t>(index), size);
    }
};

}  // namespace ostra
