/*
 * Passes spawn and despawn on to the copy's components in stored order, testing the weak reference
 * before using the raw pointer.
 */
#include "game/core/PooledObjectContainer.h"

#include "game/core/IPoolable.h"

namespace ostra {

void PooledObjectContainer::NotifySpawn() const {
    for (const PoolableComponent& p : PoolingEnabledComponents)
        if (p.component) p.poolable->Spawn();
}

void PooledObjectContainer::NotifyDespawn() const {
    for (const PoolableComponent& p : PoolingEnabledComponents)
        if (p.component) p.poolable->Despawn();
}

}  // namespace ostra
