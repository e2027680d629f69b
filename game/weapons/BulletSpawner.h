#pragma once
// The firing object of one carried weapon: counts the weapon's interval, starts volleys, spreads
// each volley's projectiles over a short random window and takes every projectile from the
// weapon's own pool. Weapon kinds derive from it (one class per kind, registered with
// OSTRA_BULLET_SPAWNER) and override where they aim, what a volley holds and which sound plays.
//
// Scale: the spawner keeps its pool (no search of the pooler's list per projectile), its pending
// projectiles in one vector whose storage stays, and a buffer of its own for nearest-monster
// queries, so a volley allocates nothing in steady state.

#include "game/data/BulletType.h"

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace ostra {

class BulletObject;
class ObjectPool;
class ObjectPooler;

/// One pending projectile of a started volley.
struct BulletCreateInfo {
    float passTime = 0;
    float waitTime = 0;
    BulletCreateInfo() = default;
    explicit BulletCreateInfo(float wait) : passTime(0), waitTime(wait) {}
    bool CheckCreate() const { return passTime >= waitTime; }
};

class BulletSpawner {
public:
    BulletType bulletType = BulletType::Point;
    /// The projectile template ("Prefab/Bullet/<Kind>"), loaded by Prepare.
    engine::Ref<engine::GameObject> projectileTemplate;
    /// Seconds since the last volley.
    float time = 0;
    bool isPause = false;
    std::vector<BulletCreateInfo> createInfos;

    explicit BulletSpawner(BulletType kind);
    virtual ~BulletSpawner();
    BulletSpawner(const BulletSpawner&) = delete;
    BulletSpawner& operator=(const BulletSpawner&) = delete;

    /// The hero's stat record of this kind, looked up afresh; null when not carried.
    BulletObject* BulletData() const;

    virtual void Prepare();
    virtual bool CheckSpawn();
    virtual void StartSpawn();
    virtual void StartSpawnOne();
    virtual engine::GameObject* SpawnOneGo(int spawnIndex = 1);
    virtual void OnSpawnOne(engine::GameObject* bulletGo, int spawnIndex);
    virtual void Pause();
    virtual void Resume();
    virtual void Recycle(engine::GameObject* go);
    virtual float GetIntervalTime();

    /// The per-frame step: volley timing and creation of the pending projectiles that are due.
    void Tick();
    /// Loads projectileTemplate; logs when there is none.
    void LoadProjectileTemplate();
    /// "Prefab/Bullet/" + the kind's name.
    std::string TemplatePath() const;

protected:
    /// The up to `count` monsters nearest to `position`, nearest first, in the spawner's own
    /// buffer (valid until the next query of this spawner).
    const std::vector<engine::GameObject*>& NearestMonsters(engine::Vector3 position, int count);
    /// The same around the hero object's position.
    const std::vector<engine::GameObject*>& NearestMonstersToHero(int count);
    /// Plays the kind's sound with the default exclusive time.
    static void PlaySound(const char* name);

private:
    ObjectPool* Pool();
    engine::Ref<ObjectPooler> pooler_;  // the pooler pool_ belongs to
    ObjectPool* pool_ = nullptr;
    size_t prepared_ = 0;  // copies of pool_ whose hit bookkeeping has its room
    void PrepareCopies(ObjectPool& pool);
    std::vector<engine::GameObject*> nearest_;
};

}  // namespace ostra
