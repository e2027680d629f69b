#pragma once
// Implemented by components of pooled objects that want to know when their object is handed out
// (placed and activated) and put back (about to be deactivated). A component derives from both
// engine::Component and IPoolable; the pool finds it on the copy's own object.

namespace ostra {

class IPoolable {
public:
    virtual ~IPoolable() = default;
    /// The object has just been placed and activated.
    virtual void Spawn() = 0;
    /// The object is about to be deactivated.
    virtual void Despawn() = 0;
};

}  // namespace ostra
