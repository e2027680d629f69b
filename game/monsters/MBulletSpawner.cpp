/*
 * Turns a shooting monster's timer into volleys: Prepare arms the timer from the weapon record,
 * Tick counts it up, and when the interval is reached Spawn sends a fan of pooled projectiles
 * through SpawnOne. Prepare has to run first, because until then the timer is stopped and Tick
 * returns at once. Owner and timer belong to one launcher, while the template reference is shared.
 * The record is looked up again at each use, so its users check for null.
 */
#include "game/monsters/MBulletSpawner.h"

#include "game/base/OstraDebug.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooler.h"
#include "game/data/BulletTemplate.h"
#include "game/data/BulletType.h"
#include "game/framework/OrvResManager.h"
#include "game/monsters/MBulletController.h"
#include "game/monsters/MPointTrack.h"
#include "game/monsters/MonsterBase.h"
#include "game/monsters/MonsterManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace ostra {

MBulletSpawner::MBulletSpawner(BulletType bulletType) : bType(bulletType) {}

const TBulletInfo* MBulletSpawner::Record() const { return MonsterManager::GetMonsterBulletObject(bType); }

float MBulletSpawner::GetIntervalTime() {
    const TBulletInfo* record = Record();
    return record ? record->spawnCd() : 0.0f;
}

void MBulletSpawner::Prepare(MonsterBase* owner) {
    Owner = owner;
    MonsterManager* manager = MonsterManager::Instance();
    // Every launcher fires the one template: looked up once, not once per pooled monster.
    static engine::Ref<engine::GameObject> shared;
    if (!bulletTemplate) bulletTemplate = shared;
    if (!bulletTemplate) {
        // A failed load leaves shared null too, so a later Prepare tries again; ReportOnce guards
        // the log.
        OrvResManager* res = OrvResManager::Instance();
        bulletTemplate = res ? res->LoadTemplate(TemplatePath) : nullptr;
        shared = bulletTemplate;
        if (!bulletTemplate && manager && manager->ReportOnce("bullet-template"))
            OstraDebug::Error(std::string("加载子弹资源失败") + TemplatePath);
    }
    // Reset before the checks below, so an early return leaves the timer stopped and not running
    // on from the last life.
    timer = {};
    if (!Record()) {
        if (manager && manager->ReportOnce("bullet-record"))
            OstraDebug::Error("MBulletSpawner: no weapon record " + std::to_string(static_cast<int>(bType)) +
                              "; monsters fire nothing");
        return;
    }
    const float interval = GetIntervalTime();
    // Written as a negation so that NaN is refused too; a zero interval would make Tick fire every
    // frame and hand fmod a zero divisor.
    if (!(interval > 0)) {
        if (manager && manager->ReportOnce("bullet-interval"))
            OstraDebug::Error("MBulletSpawner: weapon record " + std::to_string(static_cast<int>(bType)) +
                              " has no positive spawnCd; monsters fire nothing");
        return;
    }
    timer.interval = interval;
    timer.running = true;
}

void MBulletSpawner::Tick(float dt) {
    if (!timer.running || !(dt > 0)) return;
    timer.elapsed += dt;
    if (timer.elapsed < timer.interval) return;
    // With interval 1, elapsed 0.9 and dt 2.5 the sum is 3.4; this leaves 2.4, and fmod then
    // leaves 0.4 toward the next volley.
    timer.elapsed -= timer.interval;
    // One volley per frame: a long frame does not fire the ones it skipped.
    if (timer.elapsed >= timer.interval) timer.elapsed = std::fmod(timer.elapsed, timer.interval);
    // Last, once the timer is settled: if the volley ends the monster and stops the timer, nothing
    // here overwrites that.
    Spawn();
}

// The integer division centres odd fans: n = 3 gives -15, 0 and 15 degrees, n = 4 gives -30, -15,
// 0 and 15. Turning keeps the length, so a unit aim gives unit directions.
engine::Vector2 MBulletSpawner::FanDirection(engine::Vector2 aim, int i, int n) {
    const int k = i - n / 2;
    const float rad = static_cast<float>(k) * angel * 3.14159265358979f / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    return {aim.x * c - aim.y * s, aim.x * s + aim.y * c};
}

void MBulletSpawner::Spawn() {
    const TBulletInfo* record = Record();
    MonsterBase* owner = Owner.Get();
    GameManager* game = GameManager::Instance();
    if (!record || !owner || !game) return;
    // A count of zero or less skips the loop and fires nothing.
    const int n = record->trackCount();
    const engine::Vector3 from = owner->transform()->position();
    const engine::Vector3 hero = game->GetPlayerPos();
    const engine::Vector2 to{hero.x - from.x, hero.y - from.y};
    const float d = to.magnitude();
    // A hero on the monster's own spot gives no direction: the fan flies along the x axis.
    const engine::Vector2 aim = d > 0 ? engine::Vector2{to.x / d, to.y / d} : engine::Vector2{1, 0};
    for (int i = 0; i < n; ++i) {
        SpawnOne(FanDirection(aim, i, n));
        if (!Owner) return;  // a projectile's setup may have ended the monster
    }
}

engine::GameObject* MBulletSpawner::SpawnOne(engine::Vector2 dir) {
    engine::GameObject* templ = bulletTemplate.Get();
    ObjectPooler* pooler = ObjectPooler::Instance();
    if (!templ || !pooler) return nullptr;
    engine::GameObject* bullet = pooler->Spawn(templ, {0, 0, 0}, engine::Quaternion::identity());
    if (!bullet) return nullptr;
    // Position and direction are set before InitData, which starts the track; until here the
    // projectile sits at the origin.
    OnSpawnOne(bullet, dir);
    if (auto* controller = bullet->GetComponent<MBulletController>())
        controller->InitData(BulletType::MonsterPoint);
    return bullet;
}

void MBulletSpawner::OnSpawnOne(engine::GameObject* bullet, engine::Vector2 dir) {
    MonsterBase* owner = Owner.Get();
    auto* track = bullet->GetComponent<MPointTrack>();
    if (!owner || !track) return;
    const engine::Vector3 p = owner->transform()->position();
    track->SetMonsterPos({p.x, p.y}, dir);
}

void MBulletSpawner::Recycle(engine::GameObject* bullet) {
    if (ObjectPooler* pooler = ObjectPooler::Instance()) pooler->Despawn(bullet);
}

}  // namespace ostra
