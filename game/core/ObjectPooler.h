#pragma once
// The scene's pool manager: one pool per template, copies handed out and put back instead of
// being created and destroyed. Pools grow on demand up to the largest number of copies in use at
// once and are emptied and refilled by Reset(), which also runs on every scene load.
//
// Hand-out and put-back create nothing when a free copy exists: finding a template's pool walks
// the list of pools (a handful), a free copy is the head of the pool's free queue (O(1), however
// many copies are in use), and the object-to-container lookup of a put-back is a hash lookup.
// A copy is free from its creation or its Despawn until it is handed out again: a copy that is
// only deactivated, not put back, stays out of use.

#include "game/core/ObjectPool.h"
#include "game/core/PooledObjectContainer.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ostra {

class ObjectPooler : public engine::Component {
    OSTRA_COMPONENT(ObjectPooler, engine::Component)
public:
    /// The scene's pooler, or null when there is none.
    static ObjectPooler* Instance();

    /// Name of the root object under which every pool's parent hangs; set in the scene.
    std::string RootPoolName = "ObjectPools";
    /// Every pool in creation order (the scene may configure some in advance).
    std::vector<std::unique_ptr<ObjectPool>> Pools;
    /// Unique id of each pooled copy -> its container.
    const std::unordered_map<int, PooledObjectContainer*>& Map() const { return map_; }

    /// The pool of `prefab`; made and filled with `AmountToPool` copies when there is none
    /// (an existing pool is returned unchanged, whatever the amount). Null for a null template.
    ObjectPool* CreateObjectPool(engine::GameObject* prefab, int AmountToPool);
    /// An activated copy of `prefab` at `position`, with no rotation.
    engine::GameObject* Spawn(engine::GameObject* prefab, engine::Vector3 position);
    /// An activated copy of `prefab` at `position` with `rotation`; a template without a pool
    /// gets one of 25 copies. Null only when the pool may not grow and has no free copy.
    engine::GameObject* Spawn(engine::GameObject* prefab, engine::Vector3 position,
                              engine::Quaternion rotation);
    /// Puts an object back: its IPoolable components hear Despawn(), then it is deactivated. An
    /// object that no pool made is only deactivated.
    void Despawn(engine::GameObject* obj);
    /// Destroys every copy and refills every pool ever made with its initial number of copies.
    void Reset();

    /// The first pool whose template has unique id `id`, or null.
    ObjectPool* GetPoolForTemplate(int id) const;
    /// The container of the pooled copy with unique id `objectId`, or null.
    PooledObjectContainer* GetContainer(int objectId) const;
    /// The active object of that name (empty: the root), created when missing; pool parents hang
    /// under the root.
    engine::GameObject* GetParentPoolObject(const std::string& name);
    /// Adds one deactivated copy to the front of `pool`; null (logged) when the pool has no
    /// template.
    PooledObjectContainer* CreatePooledObject(ObjectPool& pool);
    /// The next free copy: the head of the pool's free queue, moved to the back of Items.
    /// Destroyed copies met on the way are dropped, copies activated behind the pool's back are
    /// passed over (counted in TimesSkipped). Null when none is free.
    PooledObjectContainer* FindFreePoolItem(ObjectPool& pool);
    /// Places and activates a copy, then tells its IPoolable components.
    static void RecycleItem(PooledObjectContainer& container, engine::Vector3 position,
                            engine::Quaternion rotation);
    /// Drops a container from the pool's list and from the map; `where` must be its node.
    void DestroyContainer(ObjectPool& pool, std::list<PooledObjectContainer>::iterator where);
    /// Fills every pool with its `AmountToPool` copies.
    void CreatePools();

    static void Reflect(engine::FieldTable<ObjectPooler>& t);
    void Awake() override;
    void OnDestroy() override;

private:
    std::unordered_map<int, PooledObjectContainer*> map_;
    int sceneListener_ = 0;
    static inline engine::Ref<ObjectPooler> instance_;
};

}  // namespace ostra
