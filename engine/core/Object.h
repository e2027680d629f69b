#pragma once
// Base of everything with an identity: scene objects, components and loaded assets.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Object;

namespace detail {
/// One entry of the weak-reference table. A slot is reused after its object dies, with a new
/// generation, so a stale reference reads null in O(1) without owning anything.
struct Slot {
    Object* ptr = nullptr;
    uint32_t generation = 0;
};
/// The process-wide slot table; index 0 is never used, so a default reference is null.
std::vector<Slot>& Slots();
}  // namespace detail

class Object {
public:
    virtual ~Object();
    // Objects are packed into the engine's object heap (ObjectHeap.h); the size passed to
    // delete is the whole object's, as the destructor is virtual.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Unique for the life of the process, from 1, never reused.
    int GetInstanceID() const { return instanceId_; }
    /// A game object's or an asset's own name; a component's is its object's. Kept by the
    /// kinds that have one, so that components, thousands of which a step reads, stay small.
    virtual const std::string& name() const = 0;
    virtual void SetName(std::string n) = 0;

    uint32_t slotIndex() const { return slot_; }
    uint32_t slotGeneration() const { return generation_; }

protected:
    Object();

private:
    friend struct ObjectOps;
    // Makes every reference to this object read null now, before its memory goes (see
    // DestroyImmediate); the destructor does it for objects that never went through that.
    void ReleaseSlot();

    int instanceId_;
    uint32_t slot_;
    uint32_t generation_;
};

}  // namespace engine
