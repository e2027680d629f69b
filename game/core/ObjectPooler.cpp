/*
 * Hands out copies of templates and takes them back through pools found by template id. Spawn
 * finds or makes the pool, takes a free copy or adds one, then places, activates and notifies it;
 * Despawn notifies, deactivates and queues the copy again. Three structures refer to the same
 * container and must agree: Items owns it, the free queue links it, and map_ finds it by the
 * copy's id. Reset empties all three before it refills the pools.
 */
#include "game/core/ObjectPooler.h"

#include "game/core/IPoolable.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

#include <nlohmann/json.hpp>

namespace ostra {

ObjectPooler* ObjectPooler::Instance() { return instance_.Get(); }

void ObjectPooler::Awake() {
    instance_ = this;
    sceneListener_ = engine::SceneManager::AddSceneLoadedListener([this](engine::Scene&) {
        engine::Log::Info("Resetting Object Pools");
        Reset();
    });
}

// The listener captures this pooler, so it must be removed before the object goes. The instance is
// cleared only if it still points here, since a pooler awakened later may have replaced it.
void ObjectPooler::OnDestroy() {
    if (sceneListener_) engine::SceneManager::RemoveSceneLoadedListener(sceneListener_);
    sceneListener_ = 0;
    if (instance_.Get() == this) instance_ = nullptr;
}

ObjectPool* ObjectPooler::CreateObjectPool(engine::GameObject* prefab, int AmountToPool) {
    if (!prefab) {
        engine::Log::Error("ObjectPooler: cannot make a pool for a missing prefab");
        return nullptr;
    }
    if (ObjectPool* existing = GetPoolForTemplate(prefab->GetInstanceID())) return existing;
    auto pool = std::make_unique<ObjectPool>(prefab, prefab->name(), AmountToPool, true);
    // Taken now rather than at the first copy, so that a pool made with no copies is still found
    // again instead of being made anew at every call.
    pool->Initialize();
    engine::Log::Info("Dynamically creating pool for prefab " + prefab->name());
    for (int i = 0; i < AmountToPool; ++i)
        if (!CreatePooledObject(*pool)) break;
    // Containers hold raw pointers to their pool. These survive growth of the vector, which moves
    // only the owning pointers and not the pools.
    Pools.push_back(std::move(pool));
    return Pools.back().get();
}

ObjectPool* ObjectPooler::GetPoolForTemplate(int id) const {
    for (const auto& pool : Pools)
        if (pool->Id == id) return pool.get();
    return nullptr;
}

PooledObjectContainer* ObjectPooler::GetContainer(int objectId) const {
    auto it = map_.find(objectId);
    return it == map_.end() ? nullptr : it->second;
}

engine::GameObject* ObjectPooler::GetParentPoolObject(const std::string& name) {
    const std::string& wanted = name.empty() ? RootPoolName : name;
    if (engine::GameObject* found = engine::GameObject::Find(wanted)) return found;
    engine::GameObject* created = engine::GameObject::Create(wanted);
    if (wanted != RootPoolName)
        created->transform()->SetParent(GetParentPoolObject(RootPoolName)->transform());
    return created;
}

PooledObjectContainer* ObjectPooler::CreatePooledObject(ObjectPool& pool) {
    engine::GameObject* prefab = pool.ObjectToPool.Get();
    if (!prefab) {
        engine::Log::Error("Object pool entry '" + pool.PoolName + "' needs a prefab attached");
        return nullptr;
    }
    if (!pool.Initialized) pool.Initialize();
    engine::GameObject* parent = pool.ParentPoolObject.Get();
    if (!parent) {
        parent = GetParentPoolObject(pool.PoolName);
        pool.ParentPoolObject = parent;
    }
    engine::GameObject* copy = engine::Instantiate(prefab, parent->transform());
    if (!copy) {
        engine::Log::Error("Object pool entry '" + pool.PoolName + "' could not copy its prefab");
        return nullptr;
    }
    copy->SetActive(false);

    // The map entry and the queue links are raw pointers to this list node, so it must leave both
    // before it is erased.
    PooledObjectContainer& container = pool.Items.emplace_front();
    container.Node = pool.Items.begin();
    container.Object = copy;
    container.ObjectId = copy->GetInstanceID();
    container.Pool = &pool;
    // The IPoolable components are collected once, here; one added to the copy later gets no spawn
    // or despawn call.
    for (const auto& c : copy->components())
        if (auto* poolable = c->As<IPoolable>())
            container.PoolingEnabledComponents.push_back({c.get(), poolable});
    map_[container.ObjectId] = &container;
    // Made last, taken first: the search met the newest copy first when it was a walk of Items.
    pool.PushFree(container, true);
    pool.Created += 1;
    return &container;
}

// Each round unlinks the head before judging it, so the loop ends even when no queued copy is
// usable. With a destroyed, an active and an inactive copy queued in that order, the first is
// dropped, the second counted as skipped and the third returned.
PooledObjectContainer* ObjectPooler::FindFreePoolItem(ObjectPool& pool) {
    while (PooledObjectContainer* container = pool.FreeHead) {
        pool.UnlinkFree(*container);
        engine::GameObject* obj = container->Object.Get();
        // A copy whose destruction is pending dies at the end of the frame: it is as good as gone.
        if (!obj || obj->destroyQueued()) {
            DestroyContainer(pool, container->Node);
            continue;
        }
        if (obj->activeSelf()) {
            // Taken into use behind the pool's back; it rejoins the queue when put back.
            container->TimesSkipped += 1;
            continue;
        }
        container->TimesSelected += 1;
        pool.Items.splice(pool.Items.end(), pool.Items, container->Node);  // allocates nothing
        return container;
    }
    return nullptr;
}

engine::GameObject* ObjectPooler::Spawn(engine::GameObject* prefab, engine::Vector3 position) {
    return Spawn(prefab, position, engine::Quaternion::identity());
}

// If all 25 copies of a new pool are in use, the 26th spawn finds no free one and adds a copy, so
// Created becomes 26 and Expands 1.
engine::GameObject* ObjectPooler::Spawn(engine::GameObject* prefab, engine::Vector3 position,
                                        engine::Quaternion rotation) {
    ObjectPool* pool = CreateObjectPool(prefab, 25);
    if (!pool) return nullptr;
    PooledObjectContainer* container = FindFreePoolItem(*pool);
    if (container) {
        pool->Recycles += 1;
    } else if (pool->ShouldExpand) {
        container = CreatePooledObject(*pool);
        if (!container) return nullptr;
        pool->Expands += 1;
    } else {
        return nullptr;
    }
    container->Spawns += 1;
    RecycleItem(*container, position, rotation);
    return container->Object.Get();
}

// The copy is placed before it is activated, so code that runs on activation already sees the new
// position; the Spawn() callbacks come last, on the activated copy.
void ObjectPooler::RecycleItem(PooledObjectContainer& container, engine::Vector3 position,
                               engine::Quaternion rotation) {
    engine::GameObject* obj = container.Object.Get();
    if (!obj) return;
    obj->transform()->SetRotation(rotation);
    obj->transform()->SetPosition(position);
    obj->SetActive(true);
    container.Cycles += 1;
    container.NotifySpawn();
}

// The copy joins the queue only if it is inactive after the callbacks. Each call counts and
// notifies, but a copy already queued is not linked a second time.
void ObjectPooler::Despawn(engine::GameObject* obj) {
    if (!obj) return;
    const int id = obj->GetInstanceID();
    if (PooledObjectContainer* container = GetContainer(id)) {
        container->Despawns += 1;
        container->NotifyDespawn();
    }
    obj->SetActive(false);
    // Looked up again: the callbacks above may have reset the pools.
    if (PooledObjectContainer* container = GetContainer(id))
        if (container->Pool && container->Object.Get() == obj && !obj->activeSelf())
            container->Pool->PushFree(*container, false);
}

// The order matters: the id is read and the queue links are cut while the node still exists, and
// the erase comes last because it frees the container.
void ObjectPooler::DestroyContainer(ObjectPool& pool, std::list<PooledObjectContainer>::iterator where) {
    map_.erase(where->ObjectId);
    pool.UnlinkFree(*where);
    pool.Items.erase(where);
}

// The pools themselves survive, so pointers to them stay valid, but a container pointer taken
// before this call must not be used after it.
void ObjectPooler::Reset() {
    for (const auto& pool : Pools) {
        for (PooledObjectContainer& container : pool->Items) {
            if (engine::GameObject* obj = container.Object.Get()) engine::Destroy(obj);
            container.Object = nullptr;
            container.Pool = nullptr;
            container.PoolingEnabledComponents.clear();
        }
        // The queue is walked through the containers, so it must be cleared before Items frees
        // them.
        pool->ClearFree();
        pool->Items.clear();
        pool->ParentPoolObject = nullptr;
    }
    map_.clear();
    CreatePools();
}

// AmountToPool is the number of copies added, not a target: a pool that already held 10 copies
// with an amount of 10 would end with 20, which is why Reset empties the pools first.
void ObjectPooler::CreatePools() {
    for (const auto& pool : Pools)
        for (int i = 0; i < pool->AmountToPool; ++i)
            if (!CreatePooledObject(*pool)) break;  // logged once; the other pools still fill
}

void ObjectPooler::Reflect(engine::FieldTable<ObjectPooler>& t) {
    t.Field("RootPoolName", &ObjectPooler::RootPoolName);
    // Pools configured in a scene: [{"prefab": "Prefab/...", "name": "...", "amount": 10,
    // "expand": true}]. They fill at the scene's load; a copied pooler copies the configuration.
    engine::FieldInfo pools;
    pools.name = "Pools";
    pools.read = [](engine::Component& c, const nlohmann::json& j, engine::ReadContext& ctx) {
        auto& self = static_cast<ObjectPooler&>(c);
        // The keys are optional: an entry without amount and expand keeps 0 and true, so its pool
        // starts with no copies and grows on demand. The pool joins Pools only after its keys were
        // read, so a failed entry adds none.
        return engine::detail::ReadArray(j, ctx, [&](const nlohmann::json& e, size_t) {
            if (!e.is_object()) {
                ctx.Fail("expected a pool object {\"prefab\": ..., \"amount\": ...}");
                return false;
            }
            auto pool = std::make_unique<ObjectPool>();
            std::string path;
            bool isNull = false;
            if (e.contains("prefab")) {
                if (!engine::detail::ReadAssetPath(e["prefab"], path, isNull, ctx)) return false;
                if (!isNull) {
                    pool->ObjectToPool =
                        dynamic_cast<engine::GameObject*>(engine::detail::LoadAssetObject(path));
                    if (!pool->ObjectToPool) {
                        ctx.Fail("no template at \"" + path + "\"");
                        return false;
                    }
                }
            }
            if (e.contains("name") && !engine::detail::ReadValue(e["name"], pool->PoolName, ctx))
                return false;
            if (e.contains("amount") && !engine::detail::ReadValue(e["amount"], pool->AmountToPool, ctx))
                return false;
            if (e.contains("expand") && !engine::detail::ReadValue(e["expand"], pool->ShouldExpand, ctx))
                return false;
            self.Pools.push_back(std::move(pool));
            return true;
        });
    };
    // Only the configuration is taken over; copies, queue and counters stay with the source, whose
    // containers point back to its own pools.
    pools.copy = [](engine::Component& dst, const engine::Component& src, const engine::ObjectRemap&) {
        auto& to = static_cast<ObjectPooler&>(dst);
        to.Pools.clear();
        for (const auto& p : static_cast<const ObjectPooler&>(src).Pools)
            to.Pools.push_back(std::make_unique<ObjectPool>(p->ObjectToPool.Get(), p->PoolName,
                                                            p->AmountToPool, p->ShouldExpand));
    };
    t.Custom(std::move(pools));
}

}  // namespace ostra
