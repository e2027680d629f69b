#include "game/core/ObjectPool.h"

namespace ostra {

ObjectPool::ObjectPool(engine::GameObject* objectToPool, std::string poolName, int amountToPool,
                       bool expandable)
    : ObjectToPool(objectToPool),
      PoolName(std::move(poolName)),
      AmountToPool(amountToPool),
      ShouldExpand(expandable) {}

void ObjectPool::Initialize() {
    engine::GameObject* prefab = ObjectToPool.Get();
    if (!prefab) return;
    Id = prefab->GetInstanceID();
    Initialized = true;
}

}  // namespace ostra
