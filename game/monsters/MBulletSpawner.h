#pragma once
// A shooting monster's launcher: every spawnCd seconds of game time (standing still while the
// battle is paused) a fan of trackCount projectiles, angel degrees apart, aimed at where the
// hero is at that moment. Its numbers are the weapon record of the monster projectile, read as
// they are (monsters have no weapon bonuses).
//
// The volley timer is the launcher's own count of game time, advanced by its monster's frame in
// the monster manager's step: no timer object or closure per shooter, nothing allocated per
// volley, and after a long frame at most one volley (the skipped ones are dropped, the phase
// is kept). A monster keeps its launcher from one life in the pool to the next and prepares it
// again at each setup, which starts the timer afresh.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace engine {
class GameObject;
}

namespace ostra {

class MonsterBase;
class TBulletInfo;
enum class BulletType : int32_t;

class MBulletSpawner {
public:
    /// Degrees between neighbouring projectiles of a volley.
    static constexpr float angel = 15;
    /// Where the projectile template is looked for.
    static constexpr const char* TemplatePath = "Prefab/Bullet/MonsterPoint";

    /// The repeating volley timer on game time.
    struct VolleyTimer {
        float interval = 0;
        float elapsed = 0;
        bool running = false;
    };

    explicit MBulletSpawner(BulletType bulletType);
    virtual ~MBulletSpawner() = default;

    engine::Ref<MonsterBase> Owner;
    BulletType bType;
    engine::Ref<engine::GameObject> bulletTemplate;
    VolleyTimer timer;

    /// Takes the owner, loads the template (once) and starts the volley timer; a record that is
    /// missing or has no positive interval logs once per battle and fires nothing.
    virtual void Prepare(MonsterBase* owner);
    /// One volley: the fan aimed at the hero.
    virtual void Spawn();
    /// One projectile flying along `dir`; null without a template or a pool.
    virtual engine::GameObject* SpawnOne(engine::Vector2 dir);
    virtual void OnSpawnOne(engine::GameObject* bullet, engine::Vector2 dir);
    virtual void Recycle(engine::GameObject* bullet);
    /// The record's spawnCd; 0 without a record.
    virtual float GetIntervalTime();
    virtual void CancelTimer() { timer.running = false; }

    /// Advances the volley timer by `dt` seconds of game time: at most one volley.
    void Tick(float dt);
    /// The direction of projectile `i` of a volley of `n` aimed along `aim`: aim turned by
    /// (i - n / 2) * angel degrees, counter-clockwise for positive steps.
    static engine::Vector2 FanDirection(engine::Vector2 aim, int i, int n);

protected:
    const TBulletInfo* Record() const;
};

}  // namespace ostra
