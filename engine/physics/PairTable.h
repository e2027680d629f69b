#pragma once
// A flat hash table from a 64-bit key to a 32-bit value (open addressing, linear probing,
// backward-shift deletion). The physics world keys its touching pairs with it; it allocates
// only when it grows, so steady play allocates nothing.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class PairTable {
public:
    static constexpr uint32_t kNone = UINT32_MAX;
    /// The key reserved for empty entries; never insert it.
    static constexpr uint64_t kEmptyKey = UINT64_MAX;

    /// The value stored for `key`, or kNone.
    uint32_t Find(uint64_t key) const;
    /// Stores `value` for `key`, replacing an earlier value.
    void Set(uint64_t key, uint32_t value);
    /// Removes `key`; false when it was not there.
    bool Erase(uint64_t key);
    /// Removes every entry, keeping the storage.
    void Clear();
    size_t size() const { return count_; }

    /// The key of an unordered pair of 32-bit ids (the smaller id first).
    static uint64_t PairKey(uint32_t a, uint32_t b) {
        return a < b ? (uint64_t{a} << 32) | b : (uint64_t{b} << 32) | a;
    }

private:
    struct Entry {
        uint64_t key = kEmptyKey;
        uint32_t value = 0;
    };
    size_t Home(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_); }
    void Grow();

    std::vector<Entry> entries_;
    size_t count_ = 0;
    size_t mask_ = 0;
    int shift_ = 64;
};

}  // namespace engine
