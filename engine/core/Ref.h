#pragma once
// Weak reference to an engine object: reads null once the object is destroyed. O(1), no
// ownership, no allocation; copying one is copying two integers.

#include "engine/core/Object.h"

#include <cstddef>
#include <type_traits>

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: null converts implicitly, as with pointers
    Ref(T* p) {             // NOLINT: so do live objects
        if (p) {
            const Object* o = p;
            slot_ = o->slotIndex();
            generation_ = o->slotGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT: upcasts are implicit

    /// The object, or null when it was destroyed or never set.
    T* Get() const {
        const detail::Slot& s = detail::Slots()[slot_];
        return s.generation == generation_ && s.ptr ? static_cast<T*>(s.ptr) : nullptr;
    }
    /// Whether this refers to `live`, an object known to exist, read from the object alone:
    /// unlike `Get() == live` it does not look in the slot table (a cache miss per call where
    /// many references are checked against objects in hand).
    bool RefersTo(const T* live) const {
        if (!live || slot_ == 0) return false;
        const Object* o = live;
        return o->slotIndex() == slot_ && o->slotGeneration() == generation_;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    operator T*() const { return Get(); }  // NOLINT: reads like a pointer
    void Reset() {
        slot_ = 0;
        generation_ = 0;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
