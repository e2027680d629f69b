/*
 * Turns frame time into launched projectiles in two stages. Tick counts up to the interval from
 * GetIntervalTime and has StartSpawn add pending entries to createInfos; the same Tick then ages
 * those entries and passes the due ones to SpawnOneGo. That takes a copy from the pool, lets the
 * weapon kind set it up through OnSpawnOne and only then calls the controller's InitData. Prepare
 * has to run first, since nothing is launched without projectileTemplate.
 */
#include "game/weapons/BulletSpawner.h"

#include "game/base/OstraDebug.h"
#include "game/core/GameManager.h"
#include "game/core/IMonsterManager.h"
#include "game/core/ObjectPooler.h"
#include "game/framework/AudioMng.h"
#include "game/framework/OrvResManager.h"
#include "game/hero/IMonsterFinder.h"
#include "game/weapons/BulletController.h"
#include "game/weapons/BulletDefines.h"
#include "game/weapons/BulletHelper.h"
#include "game/weapons/BulletObject.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace ostra {

BulletSpawner::BulletSpawner(BulletType kind) : bulletType(kind) {}

BulletSpawner::~BulletSpawner() = default;

BulletObject* BulletSpawner::BulletData() const { return BulletHelper::GetBullet(bulletType); }

std::string BulletSpawner::TemplatePath() const { return "Prefab/Bullet/" + ToString(bulletType); }

void BulletSpawner::Prepare() { LoadProjectileTemplate(); }

void BulletSpawner::LoadProjectileTemplate() {
    const std::string path = TemplatePath();
    OrvResManager* res = OrvResManager::Instance();
    engine::GameObject* loaded = res ? res->LoadTemplate(path) : nullptr;
    projectileTemplate = loaded;
    if (!loaded) OstraDebug::Error("加载子弹资源失败" + path);
}

// Veto for a whole volley: an override that returns false makes StartSpawn add nothing, while Tick
// still restarts the interval.
bool BulletSpawner::CheckSpawn() { return true; }

void BulletSpawner::StartSpawn() {
    if (!CheckSpawn()) return;
    BulletObject* data = BulletData();
    if (!data) return;
    const int32_t count = data->FTrackCount();
    for (int32_t i = 0; i < count; ++i) StartSpawnOne();
}

void BulletSpawner::StartSpawnOne() {
    BulletObject* data = BulletData();
    const float window = data ? data->spawnOnceTime : 0.0f;
    createInfos.emplace_back(engine::Random::Range(0.0f, window));
}

void BulletSpawner::Tick() {
    if (isPause) return;
    const float interval = GetIntervalTime();
    // The negated test stops NaN as well as zero and negatives. Pending projectiles then wait too,
    // as their ageing comes below.
    if (!(interval > 0)) return;
    const float dt = engine::Time::deltaTime();
    time += dt;
    if (time >= interval) {
        StartSpawn();
        // The overshoot is dropped, not carried over: with an interval of 1 s, 0.98 plus a frame
        // of 0.05 fires at 1.03 and counting restarts from 0.
        time = 0;
    }
    // Backwards, so that erasing entry i leaves the indices still to visit unchanged. Entries
    // StartSpawn has just added already receive this frame's dt.
    for (int i = static_cast<int>(createInfos.size()) - 1; i >= 0; --i) {
        // A projectile's preparation may run game code; read the list again each turn.
        if (i >= static_cast<int>(createInfos.size())) continue;
        BulletCreateInfo& pending = createInfos[static_cast<size_t>(i)];
        pending.passTime += dt;
        if (!pending.CheckCreate()) continue;
        const int n = static_cast<int>(createInfos.size());
        // Erased before the launch, because the launch may run code that changes createInfos. The
        // reference pending must not be used from here on.
        createInfos.erase(createInfos.begin() + i);
        // The index counts from the end of the list as it stood before the erase: of three
        // entries, a due one at i = 1 gets 3 - 1 = 2, and one at i = 2 gets 1.
        SpawnOneGo(n - i);
    }
}

ObjectPool* BulletSpawner::Pool() {
    ObjectPooler* pooler = ObjectPooler::Instance();
    if (!pooler) return nullptr;
    engine::GameObject* tmpl = projectileTemplate.Get();
    if (!tmpl) return nullptr;
    // pool_ is a bare pointer that belongs to one pooler, so a different pooler instance means
    // fetching it again. prepared_ then returns to 0 so that the new pool's copies all count as
    // unseen.
    if (pooler_.Get() != pooler || !pool_) {
        pooler_ = pooler;
        pool_ = pooler->CreateObjectPool(tmpl, 25);
        prepared_ = 0;
    }
    return pool_;
}

// Returns null when there is no template, no pool or no copy to be had, or when the projectile is
// destroyed during OnSpawnOne. Both branches call OnSpawnOne before InitData, so a direction or
// target list from the weapon kind is in place when the controller takes over.
engine::GameObject* BulletSpawner::SpawnOneGo(int spawnIndex) {
    if (!projectileTemplate) return nullptr;
    if (BulletReference::enabled) {
        // The pooler's list of pools searched for the template, then its copies from the first
        // for one that is free.
        ObjectPooler* pooler = ObjectPooler::Instance();
        ObjectPool* pool = pooler ? pooler->CreateObjectPool(projectileTemplate.Get(), 25) : nullptr;
        if (!pool) return nullptr;
        PooledObjectContainer* free = nullptr;
        for (PooledObjectContainer& c : pool->Items)
            if (engine::GameObject* o = c.Object.Get(); o && !o->activeSelf()) {
                free = &c;
                break;
            }
        if (!free) free = pooler->CreatePooledObject(*pool);
        if (!free) return nullptr;
        ObjectPooler::RecycleItem(*free, engine::Vector3{}, engine::Quaternion::identity());
        engine::GameObject* go = free->Object.Get();
        if (!go) return nullptr;
        engine::Ref<engine::GameObject> keep = go;
        OnSpawnOne(go, spawnIndex);
        if (!keep) return nullptr;
        if (BulletController* controller = keep->GetComponent<BulletController>())
            controller->InitData(bulletType);
        return keep.Get();
    }
    ObjectPool* pool = Pool();
    ObjectPooler* pooler = pooler_.Get();
    if (!pool || !pooler) return nullptr;
    if (pool->Items.size() != prepared_) PrepareCopies(*pool);
    PooledObjectContainer* container = pooler->FindFreePoolItem(*pool);
    if (container) {
        pool->Recycles += 1;
    } else if (pool->ShouldExpand) {
        container = pooler->CreatePooledObject(*pool);
        if (!container) return nullptr;
        pool->Expands += 1;
    } else {
        return nullptr;
    }
    container->Spawns += 1;
    ObjectPooler::RecycleItem(*container, engine::Vector3{}, engine::Quaternion::identity());
    engine::GameObject* go = container->Object.Get();
    if (!go) return nullptr;
    // Held by Ref because an OnSpawnOne override may destroy the object, which a raw pointer would
    // not show.
    engine::Ref<engine::GameObject> keep = go;
    OnSpawnOne(go, spawnIndex);
    go = keep.Get();
    if (!go) return nullptr;
    if (BulletController* controller = go->GetComponent<BulletController>()) controller->InitData(bulletType);
    return keep.Get();
}

// Copies added to the pool since the last look (a pool grown, or filled up front) get their hit
// bookkeeping's room now, at the pool's growth, instead of at their first launch, which may come
// long after in a battle whose shots in flight swing widely.
void BulletSpawner::PrepareCopies(ObjectPool& pool) {
    // New copies stand at the front of the pool's list until first taken.
    size_t fresh = pool.Items.size() > prepared_ ? pool.Items.size() - prepared_ : pool.Items.size();
    // With 25 copies seen and 30 now, fresh is 5 and only the first five are visited. If the list
    // shrank, fresh is its whole size.
    prepared_ = pool.Items.size();
    const BulletObject* data = BulletData();
    for (auto it = pool.Items.begin(); it != pool.Items.end() && fresh > 0; ++it, --fresh) {
        engine::GameObject* go = it->Object.Get();
        if (!go || go->activeSelf()) continue;
        if (BulletController* controller = go->GetComponent<BulletController>()) controller->MakeRoom(data);
    }
}

void BulletSpawner::OnSpawnOne(engine::GameObject*, int) {}

void BulletSpawner::Pause() { isPause = true; }

void BulletSpawner::Resume() { isPause = false; }

void BulletSpawner::Recycle(engine::GameObject* go) {
    if (!go) return;
    if (ObjectPooler* pooler = ObjectPooler::Instance()) pooler->Despawn(go);
}

float BulletSpawner::GetIntervalTime() {
    BulletObject* data = BulletData();
    return data ? data->FCd() : 0.0f;
}

// The list is empty when count is 0 or below, when there is no manager, or when the manager does
// not implement IMonsterFinder. NearestMonstersToHero fills the same buffer, so finish with one
// result, or copy it, before asking again.
const std::vector<engine::GameObject*>& BulletSpawner::NearestMonsters(engine::Vector3 position, int count) {
    nearest_.clear();
    GameManager* game = GameManager::Instance();
    IMonsterManager* manager = game ? game->monsterManager.Get() : nullptr;
    auto* finder = dynamic_cast<IMonsterFinder*>(manager);
    if (finder && count > 0) {
        if (BulletReference::enabled) {
            std::vector<engine::GameObject*> fresh;
            finder->FindNearestMosnter(position, count, fresh);
            nearest_ = std::move(fresh);
        } else {
            finder->FindNearestMosnter(position, count, nearest_);
        }
    }
    return nearest_;
}

const std::vector<engine::GameObject*>& BulletSpawner::NearestMonstersToHero(int count) {
    return NearestMonsters(BulletHelper::RolePosition(), count);
}

void BulletSpawner::PlaySound(const char* name) {
    if (AudioMng* audio = AudioMng::Instance()) audio->PlaySound(name);
}

}  // namespace ostra
