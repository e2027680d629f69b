#include "engine/core/Object.h"

#include "engine/core/ObjectHeap.h"

namespace engine {
namespace detail {
// Both tables are leaked on purpose: assets cached in other statics may die after them at exit,
// and their destructors still release their slots.
std::vector<Slot>& Slots() {
    static auto* slots = new std::vector<Slot>(1);
    return *slots;
}
namespace {
std::vector<uint32_t>& FreeSlots() {
    static auto* free = new std::vector<uint32_t>();
    return *free;
}
int NextInstanceId() {
    static int next = 0;
    return ++next;
}
}  // namespace
}  // namespace detail

Object::Object() : instanceId_(detail::NextInstanceId()) {
    auto& slots = detail::Slots();
    auto& free = detail::FreeSlots();
    if (!free.empty()) {
        slot_ = free.back();
        free.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    detail::Slot& s = slots[slot_];
    s.ptr = this;
    generation_ = ++s.generation;
}

void* Object::operator new(std::size_t size) { return detail::AllocateObject(size); }
void Object::operator delete(void* p, std::size_t size) noexcept { detail::FreeObject(p, size); }

Object::~Object() { ReleaseSlot(); }

void Object::ReleaseSlot() {
    if (slot_ == 0) return;
    detail::Slot& s = detail::Slots()[slot_];
    s.ptr = nullptr;
    ++s.generation;  // every outstanding reference now reads null
    detail::FreeSlots().push_back(slot_);
    // Slot 0 is never used: a reference made from this object from now on is null too.
    slot_ = 0;
    generation_ = 0;
}

}  // namespace engine
