#include "engine/physics/PairTable.h"

namespace engine {

uint32_t PairTable::Find(uint64_t key) const {
    if (entries_.empty()) return kNone;
    for (size_t i = Home(key);; i = (i + 1) & mask_) {
        const Entry& e = entries_[i];
        if (e.key == key) return e.value;
        if (e.key == kEmptyKey) return kNone;
    }
}

void PairTable::Set(uint64_t key, uint32_t value) {
    // Kept at most half full, so probe runs stay short and a free entry always exists.
    if ((count_ + 1) * 2 > entries_.size()) Grow();
    for (size_t i = Home(key);; i = (i + 1) & mask_) {
        Entry& e = entries_[i];
        if (e.key == key) {
            e.value = value;
            return;
        }
        if (e.key == kEmptyKey) {
            e.key = key;
            e.value = value;
            ++count_;
            return;
        }
    }
}

bool PairTable::Erase(uint64_t key) {
    if (entries_.empty()) return false;
    size_t i = Home(key);
    while (entries_[i].key != key) {
        if (entries_[i].key == kEmptyKey) return false;
        i = (i + 1) & mask_;
    }
    // Backward shift: pull later members of the probe run into the hole so that no tombstones
    // are needed and lookups stay exact.
    size_t hole = i;
    for (size_t j = (hole + 1) & mask_; entries_[j].key != kEmptyKey; j = (j + 1) & mask_) {
        size_t home = Home(entries_[j].key);
        // Move j into the hole unless its home lies cyclically in (hole, j].
        bool homeBetween = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
        if (!homeBetween) {
            entries_[hole] = entries_[j];
            hole = j;
        }
    }
    entries_[hole] = Entry{};
    --count_;
    return true;
}

void PairTable::Clear() {
    for (Entry& e : entries_) e = Entry{};
    count_ = 0;
}

void PairTable::Grow() {
    size_t capacity = entries_.empty() ? 64 : entries_.size() * 2;
    std::vector<Entry> old;
    old.swap(entries_);
    entries_.assign(capacity, Entry{});
    mask_ = capacity - 1;
    shift_ = 64;
    for (size_t c = capacity; c > 1; c >>= 1) --shift_;
    count_ = 0;
    for (const Entry& e : old)
        if (e.key != kEmptyKey) Set(e.key, e.value);
}

}  // namespace engine
