#pragma once
// One pooled copy with its bookkeeping. The counters are statistics; no game rule reads them.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <list>
#include <vector>

namespace ostra {

class IPoolable;
class ObjectPool;

/// A component of the copy that implements IPoolable, held weakly so that a component destroyed
/// on its own is skipped rather than called.
struct PoolableComponent {
    engine::Ref<engine::Component> component;
    IPoolable* poolable = nullptr;
};

class PooledObjectContainer {
public:
    ObjectPool* Pool = nullptr;
    engine::Ref<engine::GameObject> Object;
    std::vector<PoolableComponent> PoolingEnabledComponents;
    int Cycles = 0;
    int TimesSkipped = 0;
    int TimesSelected = 0;
    int Despawns = 0;
    int Spawns = 0;
    int ObjectId = 0;

    /// Its node in the pool's Items, so that a hand-out moves it last without a search.
    std::list<PooledObjectContainer>::iterator Node;
    /// Links of the pool's free list (copies put back and not yet handed out again).
    PooledObjectContainer* FreePrev = nullptr;
    PooledObjectContainer* FreeNext = nullptr;
    bool InFreeList = false;

    /// Calls Spawn() on every IPoolable component that still exists.
    void NotifySpawn() const;
    /// Calls Despawn() on every IPoolable component that still exists.
    void NotifyDespawn() const;
};

}  // namespace ostra
