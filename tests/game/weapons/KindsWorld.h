#pragma once
// The weapon world for the frost ray, poison, arrow, black shadow, fear eddy, chain lightning
// and devil fire: the hero carries only the kind under test, no stage node brings monsters of
// its own (every monster is one a test placed), and the kind's weapon record is the test's.

#include "game/weapons/WeaponWorld.h"

#include "game/core/GameManager.h"
#include "game/core/ObjectPooler.h"
#include "game/data/MonsterCreateNodeTemplate.h"
#include "game/hero/RoleController.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"

#include <cmath>
#include <vector>

namespace kinds_test {

using ostra::BulletType;

/// A weapon record's columns without its id (the kind under test gives it).
struct Row {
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

class KindsWorld : public weapons_test::WeaponWorld {
protected:
    void SetUp() override {
        WeaponWorld::SetUp();
        if (HasFatalFailure()) return;
        // The stage's first node would start at once; this one never does.
        Replace<ostra::MonsterCreateNodeTemplate>(
            R"({"records": [{"id": 101, "startTime": 100000, "endTime": 100001, "minSpeed": 0, )"
            R"("maxSpeed": 0, "monsterId": 1}]})");
        EnterWith(ostra::RoleType::Warrior, /*bare=*/true);
        // No hero-wide rates: every effective value is the test's weapon record and own rates.
        ostra::RoleData& r = Hero();
        r.bSpeedRate = r.bScaleRate = r.bDurationRate = r.bDamageRate = r.bCdRate = r.bBuffRate = 0;
        r.bTrackCount = 0;
    }

    /// The hero carries `kind` with the weapon record `row` (its id is set to the kind).
    ostra::BulletObject* CarryAs(BulletType kind, const Row& r) {
        UseWeapons({{static_cast<int>(kind), r.spawnCd, r.speed, r.duration, r.scale, r.trackCount,
                     r.spawnOnceTime, r.hurtType, r.hurtCd, r.hurtCount, r.damage, r.buffType, r.buffValue}});
        return Carry(kind);
    }

    void Face(engine::Vector2 facing) { Controller()->forward = facing; }
    void MoveHero(engine::Vector3 to) { Controller()->transform()->SetPosition(to); }
    engine::Vector3 HeroPos() { return ostra::BulletHelper::RolePosition(); }

    /// Times `monster` has been hit by `damage` a hit, from the hit points it was given.
    static int Hits(const ostra::MonsterBase* monster, int damage = 10, int hp = 1000000) {
        return (hp - monster->HP) / damage;
    }

    /// Runs frames of `dt` for `seconds` (rounded to whole frames).
    void Run(float seconds, float dt) {
        const int n = static_cast<int>(std::lround(seconds / dt));
        Frames(n, dt);
    }
};

/// Near-equality of positions in the plane.
inline bool Near(engine::Vector3 a, engine::Vector3 b, float eps = 1e-4f) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps;
}

}  // namespace kinds_test
