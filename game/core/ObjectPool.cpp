/*
 * Keeps a pool's free copies in a doubly linked queue whose links live in the containers, so
 * joining and leaving need no allocation or search. InFreeList tells whether a container is
 * linked, which keeps a repeated push from breaking the chain. FreeHead and FreeTail are null
 * together when the queue is empty.
 */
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

void ObjectPool::PushFree(PooledObjectContainer& c, bool atFront) {
    if (c.InFreeList) return;
    c.InFreeList = true;
    if (!FreeHead) {
        c.FreePrev = c.FreeNext = nullptr;
        FreeHead = FreeTail = &c;
    } else if (atFront) {
        c.FreePrev = nullptr;
        c.FreeNext = FreeHead;
        FreeHead->FreePrev = &c;
        FreeHead = &c;
    } else {
        c.FreeNext = nullptr;
        c.FreePrev = FreeTail;
        FreeTail->FreeNext = &c;
        FreeTail = &c;
    }
}

// A missing neighbour marks an end of the queue. Unlinking A from A, B, C makes B the head and
// clears B's FreePrev.
void ObjectPool::UnlinkFree(PooledObjectContainer& c) {
    if (!c.InFreeList) return;
    (c.FreePrev ? c.FreePrev->FreeNext : FreeHead) = c.FreeNext;
    (c.FreeNext ? c.FreeNext->FreePrev : FreeTail) = c.FreePrev;
    c.FreePrev = c.FreeNext = nullptr;
    c.InFreeList = false;
}

void ObjectPool::ClearFree() {
    for (PooledObjectContainer* c = FreeHead; c;) {
        PooledObjectContainer* next = c->FreeNext;
        c->FreePrev = c->FreeNext = nullptr;
        c->InFreeList = false;
        c = next;
    }
    FreeHead = FreeTail = nullptr;
}

}  // namespace ostra
