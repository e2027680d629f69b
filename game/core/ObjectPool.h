#pragma once
// One pool: a template and the deactivated copies made from it, kept in a list that the free-copy
// search walks round-robin.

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

    engine::Ref<engine::GameObject> ObjectToPool;
    std::string PoolName;
    int AmountToPool = 0;
    bool ShouldExpand = true;
    bool Initialized = false;
    int Id = 0;
    engine::Ref<engine::GameObject> ParentPoolObject;
    /// Every copy of the pool. Containers keep their address while nodes move within the list.
    std::list<PooledObjectContainer> Items;
    int Recycles = 0;
    int Created = 0;
    int Expands = 0;
};

}  // namespace ostra
