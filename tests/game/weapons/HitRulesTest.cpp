// The hit rules of a projectile against real monsters: Once and Interval with and without a
// monster limit, the per-monster clock, a monster taken again from its pool, colliders tagged
// "monster" without a monster, the status effect, and bookkeeping that does not grow with every
// monster ever touched. Contacts are handed to the rules directly (OnColliderSuccess) except in
// the test of the contact relay, which goes through the physics layer.
#include "WeaponWorld.h"

#include "game/core/ObjectPooler.h"
#include "game/monsters/BuffObject.h"
#include "game/weapons/BulletColliderController.h"
#include "game/weapons/BulletHelper.h"

#include "engine/core/Objects.h"
#include "engine/physics/CircleCollider2D.h"

#include <map>
#include <vector>

using namespace ostra;
using weapons_test::WeaponRow;
using weapons_test::WeaponWorld;

namespace {

constexpr int kHp = 1000000;
constexpr int kDamage = 10;

class HitRules : public WeaponWorld {
protected:
    /// A Point projectile of the given rules at the hero's centre, which no monster touches
    /// unless the test says so (monsters stand 8 units away and do not walk).
    BulletController* Projectile(int hurtType, int hurtCount, float hurtCd = 0, int buffType = 0) {
        UseWeapons({{.id = 1,
                     .spawnCd = 100,
                     .duration = 0,
                     .trackCount = 1,
                     .hurtType = hurtType,
                     .hurtCd = hurtCd,
                     .hurtCount = hurtCount,
                     .damage = kDamage,
                     .buffType = buffType,
                     .buffValue = 1}});
        EnterWith(RoleType::Warrior, true);
        Carry(BulletType::Point);
        Hero().bDamageRate = 0;
        return Launch(BulletType::Point);
    }
    MonsterBase* Far(int i, int hp = kHp) {
        const float a = 0.6f * static_cast<float>(i);
        return Monster({8 * std::cos(a), 8 * std::sin(a), 0}, hp);
    }
    static int Hits(const MonsterBase* m) { return (kHp - m->HP) / kDamage; }
};

}  // namespace

TEST_F(HitRules, ContactSequencesHurtAndUseUpAsTheRulesSay) {
    struct Case {
        const char* what;
        int hurtType, hurtCount;
        const char* contacts;  // monsters touched in order, all in one step
        std::map<char, int> hits;
        BulletUnitState state;
    } cases[] = {
        {"Once, limit 1: a second monster in the same step is spared",
         1,
         1,
         "AB",
         {{'A', 1}, {'B', 0}},
         BulletUnitState::Disabled},
        {"Once, limit 3, staying on its first monster", 1, 3, "AA", {{'A', 1}}, BulletUnitState::Disabled},
        {"Once, limit 3, three monsters",
         1,
         3,
         "ABC",
         {{'A', 1}, {'B', 1}, {'C', 1}},
         BulletUnitState::Disabled},
        {"Once, no limit, new monsters only",
         1,
         0,
         "ABCD",
         {{'A', 1}, {'B', 1}, {'C', 1}, {'D', 1}},
         BulletUnitState::Idle},
        {"Once, no limit, one it hurt already", 1, 0, "ABA", {{'A', 1}, {'B', 1}}, BulletUnitState::Disabled},
        {"Interval, limit 2: a third monster is spared, contacts never use it up",
         2,
         2,
         "ABCAB",
         {{'A', 1}, {'B', 1}, {'C', 0}},
         BulletUnitState::Idle},
        {"Interval, no limit, before its cooldown", 2, 0, "AAB", {{'A', 1}, {'B', 1}}, BulletUnitState::Idle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BulletController* p = Projectile(c.hurtType, c.hurtCount, 1.0f);
        ASSERT_TRUE(p);
        std::map<char, MonsterBase*> monsters;
        int i = 0;
        for (const char* k = c.contacts; *k; ++k)
            if (!monsters.count(*k)) monsters[*k] = Far(i++);
        for (const char* k = c.contacts; *k; ++k) p->OnColliderSuccess(monsters[*k]);
        for (auto [name, expected] : c.hits) EXPECT_EQ(Hits(monsters[name]), expected) << name;
        EXPECT_EQ(p->state, c.state);
    }
}

TEST_F(HitRules, AnIntervalProjectileRestingOnAMonsterHurtsItEveryCooldown) {
    struct Case {
        float hurtCd, rest, dt;
        int hits;
    } cases[] = {
        {0.5f, 1.2f, 0.125f, 3},  // at 0, 0.5 and 1.0
        {0.5f, 1.2f, 0.05f, 3},
        {0.25f, 1.0f, 0.125f, 4},  // at 0, 0.25, 0.5, 0.75
        {1.0f, 0.9f, 0.125f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hurtCd " << c.hurtCd << " dt " << c.dt);
        BulletController* p = Projectile(2, 0, c.hurtCd);
        ASSERT_TRUE(p);
        MonsterBase* m = Far(0);
        for (float t = 0; t < c.rest - 1e-4f; t += c.dt) {
            p->OnColliderSuccess(m);
            Frame(c.dt);
        }
        EXPECT_EQ(Hits(m), c.hits);
        EXPECT_EQ(p->state, BulletUnitState::Idle);
    }
}

TEST_F(HitRules, AMonsterBackAfterItsCooldownIsHurtAtOnceAndTheClockRunsWhileItIsAway) {
    BulletController* p = Projectile(2, 2, 0.5f);
    ASSERT_TRUE(p);
    MonsterBase* a = Far(0);
    p->OnColliderSuccess(a);
    Frames(3, 0.25f);  // away for 0.75 s
    p->OnColliderSuccess(a);
    EXPECT_EQ(Hits(a), 2);
    p->OnColliderSuccess(a);
    EXPECT_EQ(Hits(a), 2);
}

TEST_F(HitRules, AMonsterTakenAgainFromItsPoolIsANewMonster) {
    BulletController* p = Projectile(1, 0);
    ASSERT_TRUE(p);
    MonsterBase* a = Far(0);
    p->OnColliderSuccess(a);
    a->Spawn();  // what its pool does when it hands the object out again
    p->OnColliderSuccess(a);
    EXPECT_EQ(Hits(a), 2);
    EXPECT_EQ(p->state, BulletUnitState::Idle);
}

TEST_F(HitRules, OnlyMonstersAreHurtThroughTheContactRelay) {
    BulletController* p = Projectile(1, 0);
    ASSERT_TRUE(p);
    // Tagged "monster" but no monster on it: ignored.
    engine::GameObject* decoy = engine::GameObject::Create("Decoy");
    decoy->SetTag("monster");
    auto* decoyCollider = decoy->AddComponent<engine::CircleCollider2D>();
    p->OnBulletStay(decoyCollider);
    // A monster's collider on an object without the tag: ignored too.
    MonsterBase* untagged = Far(1);
    untagged->gameObject()->SetTag("Untagged");
    p->OnBulletStay(untagged->GetComponent<engine::Collider2D>());
    MonsterBase* m = Far(0);
    p->OnBulletStay(m->GetComponent<engine::Collider2D>());
    EXPECT_EQ(Hits(untagged), 0);
    EXPECT_EQ(Hits(m), 1);
    EXPECT_EQ(p->hurtMonsters.size(), 1u);
    EXPECT_EQ(p->state, BulletUnitState::Idle);
}

TEST_F(HitRules, TheStayReportOfThePhysicsLayerHurtsAMonsterUnderTheProjectile) {
    BulletController* p = Projectile(2, 0, 0.5f);
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->colliderController);
    EXPECT_TRUE(p->colliderController->onTriggerStay);
    MonsterBase* m = Monster(Pos(p));
    // 0.6 s of contact in 0.02 s physics steps: hurt at once and again after 0.5 s.
    for (int i = 0; i < 30; ++i) {
        m->transform()->SetPosition(Pos(p));
        Frame(0.02f);
    }
    EXPECT_EQ(Hits(m), 2);
}

// Through the physics layer a lasting contact keeps the hurt time in its memo and skips its
// look-ups while the cooldown runs: it must hurt at the same steps as the rule told directly,
// also when the cooldown changes in flight (an award) either way.
TEST_F(HitRules, ALastingContactHurtsAtTheSameStepsAsTheRuleToldDirectly) {
    struct Case {
        float hurtCd;
        int changeAt;  // the step at which the cooldown becomes `later` (-1: never)
        float later;
        int hurtCount;
    } cases[] = {{0.5f, -1, 0, 0},      {0.1f, -1, 0, 0},    {0.02f, -1, 0, 0},
                 {0.3f, -1, 0, 0},      {1.0f, 10, 0.1f, 0}, {0.1f, 12, 1.0f, 0},
                 {0.25f, 30, 0.04f, 0}, {0.1f, 12, 1.0f, 3}, {1.0f, 10, 0.1f, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "hurtCd " << c.hurtCd << " then " << c.later << " at "
                                        << c.changeAt << ", limit " << c.hurtCount);
        BulletController* viaPhysics = Projectile(2, c.hurtCount, c.hurtCd);
        BulletController* direct = Launch(BulletType::Point);
        ASSERT_TRUE(viaPhysics && direct && direct != viaPhysics);
        direct->GetComponentInChildren<engine::Collider2D>()->SetEnabled(false);
        MonsterBase* touched = Monster(Pos(viaPhysics));
        MonsterBase* told = Far(0);
        std::vector<int> a, b;
        for (int i = 0; i < 80; ++i) {
            if (i == c.changeAt) BulletHelper::GetBullet(BulletType::Point)->hurtCd = c.later;
            touched->transform()->SetPosition(Pos(viaPhysics));
            direct->OnColliderSuccess(told);
            Frame(0.02f);
            a.push_back(Hits(touched));
            b.push_back(Hits(told));
        }
        EXPECT_EQ(a, b);
        EXPECT_GT(Hits(touched), 1);
    }
}

TEST_F(HitRules, TheStatusEffectGoesOnlyOnAMonsterThatSurvivesTheHit) {
    BulletController* p = Projectile(1, 0, 0, /*Frozen*/ 1);
    ASSERT_TRUE(p);
    MonsterBase* tough = Far(0);
    MonsterBase* weak = Far(1, kDamage);
    p->OnColliderSuccess(tough);
    p->OnColliderSuccess(weak);
    EXPECT_TRUE(tough->buffObjects.count(BuffType::Frozen));
    EXPECT_TRUE(weak->bDeath);
    EXPECT_FALSE(weak->buffObjects.count(BuffType::Frozen));
    // A projectile without an effect puts none.
    BulletController* plain = Projectile(1, 0);
    MonsterBase* other = Far(2);
    plain->OnColliderSuccess(other);
    EXPECT_FALSE(other->buffObjects.count(BuffType::Frozen));
}

TEST_F(HitRules, AUsedUpProjectileHurtsNothingMore) {
    BulletController* p = Projectile(2, 0, 0.25f);
    ASSERT_TRUE(p);
    MonsterBase* a = Far(0);
    p->SetDisabled();
    p->OnColliderSuccess(a);
    EXPECT_EQ(Hits(a), 0);
    EXPECT_FALSE(p->CheckHurt());
}

TEST_F(HitRules, TheBookkeepingForgetsWhatCanNoLongerChangeAnAnswer) {
    struct Case {
        const char* what;
        int hurtType, hurtCount;
        float hurtCd;
        bool reuse;  // the monsters are taken again from their pool after the contacts
        size_t kept;
    } cases[] = {
        {"Interval, no limit: forgotten once the cooldown has passed", 2, 0, 0.25f, false, 0},
        {"Once, no limit: kept while the monsters live that life", 1, 0, 0, false, 60},
        {"Once, no limit: forgotten when they are taken again", 1, 0, 0, true, 0},
        {"Interval, limit: every counted monster stays counted", 2, 60, 0.25f, true, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BulletController* p = Projectile(c.hurtType, c.hurtCount, c.hurtCd);
        ASSERT_TRUE(p);
        std::vector<MonsterBase*> crowd;
        for (int i = 0; i < 60; ++i) crowd.push_back(Far(i));
        for (MonsterBase* m : crowd) p->OnColliderSuccess(m);
        EXPECT_EQ(p->hurtMonsters.size(), 60u);
        if (c.reuse)
            for (MonsterBase* m : crowd) m->Spawn();
        Frames(2, 0.25f);
        EXPECT_EQ(p->hurtMonsters.size(), c.kept);
        // Whatever was forgotten, a monster hurt once is hurt again only as the rules allow.
        p->OnColliderSuccess(crowd[0]);
        EXPECT_EQ(Hits(crowd[0]), c.hurtType == 2 || c.reuse ? 2 : 1);
    }
}

// A shot without a monster limit lying in a churning crowd: every frame it touches a shifting
// part of 90 monsters, forgets those whose cooldown has passed and sees some come back from
// their pool, so its entries are added, dropped and moved all the time. Each contact must hurt
// exactly as the rule says of that monster alone.
TEST_F(HitRules, AShotInAChurningCrowdHurtsEachMonsterByItsOwnClock) {
    for (const int hurtType : {1, 2}) {
        SCOPED_TRACE(hurtType == 1 ? "Once" : "Interval");
        BulletController* p = Projectile(hurtType, 0, 0.25f);
        ASSERT_TRUE(p);
        std::vector<MonsterBase*> crowd;
        for (int i = 0; i < 90; ++i) crowd.push_back(Far(i));
        // Frames since each monster's last hurt in its present life (-1: not hurt in it).
        std::vector<int> since(crowd.size(), -1);
        int mismatches = 0, hurts = 0;
        const engine::Vector3 home = Pos(p);
        for (int frame = 0; frame < 40 && mismatches < 5; ++frame) {
            ASSERT_TRUE(p->CheckHurt());
            for (size_t i = 0; i < crowd.size(); ++i) {
                if ((static_cast<int>(i) + frame) % 13 == 0) {
                    crowd[i]->Spawn();  // a new monster in the old object
                    since[i] = -1;
                }
                if ((static_cast<int>(i) * 7 + frame * 3) % 5 >= 2) continue;
                // Once: touching a counted monster of the same life again would use the shot up.
                if (hurtType == 1 && since[i] >= 0) continue;
                const int before = crowd[i]->HP;
                p->OnColliderSuccess(crowd[i]);
                const bool hurt = crowd[i]->HP < before;
                // Interval: 0.1 s frames against a 0.25 s cooldown, so again after 3 frames.
                const bool expected = since[i] < 0 || (hurtType == 2 && since[i] >= 3);
                if (hurt != expected) {
                    ++mismatches;
                    ADD_FAILURE() << "frame " << frame << " monster " << i << " hurt " << hurt;
                }
                if (hurt) since[i] = 0;
                hurts += hurt;
            }
            Frame(0.1f);
            p->transform()->SetPosition(home);  // kept off the crowd: only the contacts above count
            for (int& s : since)
                if (s >= 0) ++s;
        }
        EXPECT_GT(hurts, 90);
    }
}

// Past 16 counted monsters a look-up goes through a table by address. A list that shrinks below
// that (entries forgotten, or the copy launched again from its pool) and grows back to the size
// its table last had must not have the old table answer: its slots are stale, and whether a
// counted monster is then found depends on where the heap put the monsters. A look-up of every
// counted monster must find each one in its place.
TEST_F(HitRules, ALookUpAfterTheCountedMonstersShrankAndGrewBackFindsEveryOne) {
    struct Case {
        const char* what;
        bool relaunch;  // shrunk by a new launch of the copy, else by forgetting monsters
    } cases[] = {
        {"monsters taken again from their pool, forgotten as the frame passes", false},
        {"the copy launched again from its pool", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Once without a limit: a monster back from its pool is hurt and takes its old entry's
        // place, so a look-up of it at 16 makes the table without adding an entry.
        BulletController* p = Projectile(1, 0);
        ASSERT_TRUE(p);
        const engine::Vector3 home = Pos(p);
        std::vector<MonsterBase*> counted;
        for (int i = 0; i < 16; ++i) {
            counted.push_back(Far(i));
            p->OnColliderSuccess(counted.back());
        }
        counted[0]->Spawn();
        p->OnColliderSuccess(counted[0]);
        ASSERT_EQ(p->hurtMonsters.size(), 16u);
        if (c.relaunch) {
            p->FinishStop();
            bool again = false;  // the pool hands the copy out again once the others are out
            for (int k = 0; k < 64 && !again; ++k) again = Launch(BulletType::Point) == p;
            ASSERT_TRUE(again);
            counted.clear();
        } else {
            for (size_t i = 1; i < counted.size(); ++i) counted[i]->Spawn();
            for (int f = 0; f < 20 && p->hurtMonsters.size() > 1; ++f) {
                Frame(0.1f);
                p->transform()->SetPosition(home);  // kept off the crowd: only these contacts count
            }
            ASSERT_EQ(p->hurtMonsters.size(), 1u);
            counted.resize(1);
        }
        for (int i = 16; counted.size() < 16; ++i) {
            counted.push_back(Far(i));
            p->OnColliderSuccess(counted.back());
        }
        ASSERT_EQ(p->hurtMonsters.size(), 16u);
        // All 16 come back from their pool: each is hurt once as a new monster in its old place.
        std::vector<int> before;
        for (MonsterBase* m : counted) {
            before.push_back(Hits(m));
            m->Spawn();
        }
        for (MonsterBase* m : counted) p->OnColliderSuccess(m);
        for (size_t i = 0; i < counted.size(); ++i) EXPECT_EQ(Hits(counted[i]), before[i] + 1) << i;
        EXPECT_EQ(p->hurtMonsters.size(), 16u) << "a counted monster was missed and counted again";
        EXPECT_EQ(p->state, BulletUnitState::Idle);
        // And of the same life, touching one again uses the shot up.
        const int last = Hits(counted.back());
        p->OnColliderSuccess(counted.back());
        EXPECT_EQ(Hits(counted.back()), last);
        EXPECT_EQ(p->state, BulletUnitState::Disabled);
    }
}
