#pragma once
// One pool: a template and the deactivated copies made from it. Besides the list of every copy,
// the free copies are linked in a queue through their containers, so a hand-out takes the first
// of them in O(1) however many copies are in use: fresh copies join at its front (taken first,
// as they were made last) and copies put back at its back (the copy free the longest goes next,
// which is the round-robin order the copies come back in).

#include "game/core/PooledObjectContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

#include <list>
#include <string>

namespace ostra {

class ObjectPool {
public:
    ObjectPool() = default;
    ObjectPool(engine::GameObject* objectToPool, std::string poolName, int amountToPool,
               bool expandable = true);
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    /// Takes the template's unique id, when there is a template.
    void Initialize();

    /// Links a container at the front or back of the free queue; nothing when already in it.
    void PushFree(PooledObjectContainer& container, bool atFront);
    /// Unlinks a container from the free queue; nothing when not in it.
    void UnlinkFree(PooledObjectContainer& container);
    /// Forgets the free queue (the containers are being dropped).
    void ClearFree();

    engine::Ref<engine::GameObject> ObjectToPool;
    std::string PoolName;
    int AmountToPool = 0;
    bool ShouldExpand = true;
    bool Initialized = false;
    int Id = 0;
    engine::Ref<engine::GameObject> ParentPoolObject;
    /// Every copy of the pool. Containers keep their address while nodes move within the list.
    std::list<PooledObjectContainer> Items;
    /// The free-copy queue (null when empty); maintained by the pooler.
    PooledObjectContainer* FreeHead = nullptr;
    PooledObjectContainer* FreeTail = nullptr;
    int Recycles = 0;
    int Created = 0;
    int Expands = 0;
};

}  // namespace ostra
