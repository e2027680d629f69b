#pragma once
// The shipped game scene with its real hero loader, monster manager and weapon model: the hero
// is loaded from its template (controller, centre point, upkeep), monsters come from their pools
// and projectiles from theirs. Only the screens and the award draw are stand-ins (hero_test's).

#include "game/hero/HeroWorld.h"

#include "game/core/ObjectPooler.h"
#include "game/data/BulletTemplate.h"
#include "game/data/MonsterCreateNodeTemplate.h"
#include "game/monsters/MonsterBase.h"
#include "game/monsters/MonsterManager.h"
#include "game/weapons/BulletController.h"
#include "game/weapons/BulletHelper.h"
#include "game/weapons/BulletInfo.h"
#include "game/weapons/BulletObject.h"
#include "game/weapons/BulletSpawner.h"
#include "game/weapons/BulletTimerQueue.h"
#include "game/weapons/BulletTrack.h"
#include "game/weapons/BulletWeaponModel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <string>
#include <vector>

namespace weapons_test {

/// One weapon record's columns, for tests that write their own weapon table.
struct WeaponRow {
    int id;
    float spawnCd = 1, speed = 1, duration = 0;
    int scale = 1, trackCount = 1;
    float spawnOnceTime = 0;
    int hurtType = 1;
    float hurtCd = 0;
    int hurtCount = 0;
    float damage = 10;
    int buffType = 0;
    float buffValue = 0;
};

class WeaponWorld : public hero_test::HeroWorld {
protected:
    void SetUp() override {
        HeroWorld::SetUp();
        if (HasFatalFailure()) return;
        ostra::IBulletFactory::Set(&ostra::BulletWeaponModel::Shared());
        manager = ostra::MonsterManager::Instance();
        ASSERT_TRUE(manager);
        game->monsterManager = manager;
    }

    /// Enters a battle with `kind` as the hero; the hero stands at the origin facing left, has
    /// hit points to spare and carries only its starting weapon (or none with `bare`).
    /// No monster arrives on its own: every monster is one the test made.
    void EnterWith(ostra::RoleType kind, bool bare = false) {
        Replace<ostra::MonsterCreateNodeTemplate>(R"({"records": []})");
        Enter(kind);
        Hero().hp = 1000000;
        Hero().hpMax = 1000000;
        if (bare) {
            Logic()->bulletsInfo.clear();
            Hero().LockAllBullet();
        }
    }
    /// The hero carries `kind` (firing from the next frame on); its stat record.
    ostra::BulletObject* Carry(ostra::BulletType kind) {
        Logic()->AddBullet(kind);
        return ostra::BulletHelper::GetBullet(kind);
    }
    ostra::BulletSpawner* SpawnerOf(ostra::BulletType kind) {
        ostra::BulletInfo* info = ostra::BulletHelper::GetBulletInfo(kind);
        return info ? info->spawner.get() : nullptr;
    }

    void UseWeapons(const std::vector<WeaponRow>& rows) {
        std::string t = R"({"records": [)";
        for (size_t i = 0; i < rows.size(); ++i) {
            const WeaponRow& r = rows[i];
            t += (i ? "," : "") + std::string(R"({"id": )") + std::to_string(r.id) +
                 R"(, "tips": "", "name": 0, "desc": "", "icon": "", "spawnCd": )" +
                 hero_test::Num(r.spawnCd) + R"(, "speed": )" + hero_test::Num(r.speed) +
                 R"(, "duration": )" + hero_test::Num(r.duration) + R"(, "scale": )" +
                 std::to_string(r.scale) + R"(, "trackCount": )" + std::to_string(r.trackCount) +
                 R"(, "spawnOnceTime": )" + hero_test::Num(r.spawnOnceTime) + R"(, "hurtType": )" +
                 std::to_string(r.hurtType) + R"(, "hurtCd": )" + hero_test::Num(r.hurtCd) +
                 R"(, "hurtCount": )" + std::to_string(r.hurtCount) + R"(, "damage": )" +
                 hero_test::Num(r.damage) + R"(, "buffType": )" + std::to_string(r.buffType) +
                 R"(, "buffValue": )" + hero_test::Num(r.buffValue) + "}";
        }
        Replace<ostra::BulletTemplate>(t + "]}");
    }

    /// A living monster of record `id` at `at`, with hit points to spare unless `hp` says.
    ostra::MonsterBase* Monster(engine::Vector3 at, int hp = 1000000, int id = 1) {
        engine::GameObject* go = manager->CreateMonsterInPos(id, at);
        ostra::MonsterBase* m = go ? go->GetComponent<ostra::MonsterBase>() : nullptr;
        if (m) {
            m->HP = hp;
            m->Speed = 0;
        }
        return m;
    }

    /// Takes one projectile of `kind` from its spawner now (spawn index `index`).
    ostra::BulletController* Launch(ostra::BulletType kind, int index = 1) {
        ostra::BulletSpawner* s = SpawnerOf(kind);
        engine::GameObject* go = s ? s->SpawnOneGo(index) : nullptr;
        return go ? go->GetComponent<ostra::BulletController>() : nullptr;
    }

    /// The projectiles of `s`'s template in play.
    size_t InFlightOf(const ostra::BulletSpawner& s) {
        ostra::ObjectPooler* pooler = ostra::ObjectPooler::Instance();
        ostra::ObjectPool* pool = pooler && s.projectileTemplate
                                      ? pooler->GetPoolForTemplate(s.projectileTemplate->GetInstanceID())
                                      : nullptr;
        size_t n = 0;
        if (pool)
            for (auto& item : pool->Items) n += item.Object && item.Object->activeSelf();
        return n;
    }
    /// The projectiles of `kind` in play (active copies of its template's pool).
    std::vector<ostra::BulletController*> InFlight(ostra::BulletType kind) {
        std::vector<ostra::BulletController*> out;
        ostra::BulletSpawner* s = SpawnerOf(kind);
        ostra::ObjectPooler* pooler = ostra::ObjectPooler::Instance();
        if (!s || !s->projectileTemplate || !pooler) return out;
        ostra::ObjectPool* pool = pooler->GetPoolForTemplate(s->projectileTemplate->GetInstanceID());
        if (!pool) return out;
        for (auto& item : pool->Items)
            if (engine::GameObject* go = item.Object.Get(); go && go->activeSelf())
                out.push_back(go->GetComponent<ostra::BulletController>());
        return out;
    }

    engine::Vector3 Centre() { return ostra::BulletHelper::CenterPosition(); }
    static engine::Vector3 Pos(const engine::Component* c) { return c->transform()->position(); }

    ostra::MonsterManager* manager = nullptr;
};

}  // namespace weapons_test
