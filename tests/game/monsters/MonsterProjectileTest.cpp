// Monster projectiles on the shipped scene, templates and weapon record: the fan and where it
// starts, the volley timer at several frame times and through a pause, the one hit on the hero,
// the lifetime and the delayed return to the pool, a copy taken again, and the records that
// make a launcher fire nothing.

#include "MonsterWorld.h"

#include "game/core/ObjectPooler.h"
#include "game/data/BulletTemplate.h"
#include "game/data/BulletType.h"
#include "game/hero/RoleManager.h"
#include "game/monsters/MBulletController.h"
#include "game/monsters/MBulletSpawner.h"
#include "game/monsters/MPointTrack.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

using namespace ostra;
using engine::Vector2;
using engine::Vector3;
using monsters_test::MonsterWorld;

namespace {

constexpr int kShooter = 26;  // Mushroom_1: its record names the monster projectile
constexpr float kDt = 1.0f / 64;

// Changes the monster projectile's weapon record for one test and puts it back after.
class BulletRecordEdit {
public:
    BulletRecordEdit() {
        record_ = const_cast<TBulletInfo*>(MonsterManager::GetMonsterBulletObject(BulletType::MonsterPoint));
        if (record_) saved_ = *record_;
    }
    ~BulletRecordEdit() {
        if (record_) *record_ = saved_;
    }
    bool ok() const { return record_ != nullptr; }
    BulletRecordEdit& Set(std::string_view column, DataCell value) {
        if (record_) monsters_test::SetColumn(*record_, column, std::move(value));
        return *this;
    }
    const TBulletInfo& record() const { return *record_; }

private:
    TBulletInfo* record_ = nullptr;
    TBulletInfo saved_{};
};

class MonsterShots : public MonsterWorld {
protected:
    // A battle with no creation nodes and no boss: only the monsters a test makes.
    void SetUp() override {
        MonsterWorld::SetUp();
        if (HasFatalFailure()) return;
        EnterStage(0, {10, 0, 0});
        level->InitEndlessGameInfo();
        game->state = GameState::Gaming;
        edit = std::make_unique<BulletRecordEdit>();
        ASSERT_TRUE(edit->ok()) << "the weapon table has the monster projectile's record";
    }
    void TearDown() override {
        edit.reset();
        MonsterWorld::TearDown();
    }
    MonsterBase* Shooter(Vector3 at) {
        MonsterBase* m = Create(kShooter, at);
        if (m) m->Speed = 0;  // stands where it is put
        return m;
    }
    // The projectiles in flight (active copies of the template), in no promised order.
    std::vector<MBulletController*> Flying() const {
        std::vector<MBulletController*> out;
        ObjectPooler* pooler = ObjectPooler::Instance();
        engine::GameObject* templ = nullptr;
        for (const auto& pool : pooler->Pools)
            if (pool->PoolName == "MonsterPoint") templ = pool->ObjectToPool.Get();
        if (!templ) return out;
        for (const auto& c : pooler->GetPoolForTemplate(templ->GetInstanceID())->Items)
            if (c.Object && c.Object->activeSelf())
                out.push_back(c.Object->GetComponent<MBulletController>());
        return out;
    }
    int Shots() const {
        int n = 0;
        for (const auto& pool : ObjectPooler::Instance()->Pools)
            if (pool->PoolName == "MonsterPoint")
                for (const auto& c : pool->Items) n += c.Spawns;
        return n;
    }
    // A collider the monsters and their projectiles take for the hero.
    engine::CircleCollider2D* HeroCollider() {
        engine::GameObject* root = engine::GameObject::Create("HeroRoot");
        root->SetTag("Player");
        engine::GameObject* body = engine::GameObject::Create("HeroBody", root->transform());
        return body->AddComponent<engine::CircleCollider2D>();
    }
    std::unique_ptr<BulletRecordEdit> edit;
};

float AngleOf(Vector2 v) { return std::atan2(v.y, v.x) * 180.0f / 3.14159265f; }

}  // namespace

TEST_F(MonsterShots, AVolleyIsAFanAimedAtTheHeroStartingTwoUnitsOutAndOneUp) {
    struct Case {
        int trackCount;
        std::vector<float> angles;  // about the direction to the hero
    };
    const Case cases[] = {
        {1, {0}}, {2, {-15, 0}}, {3, {-15, 0, 15}}, {4, {-30, -15, 0, 15}}, {5, {-30, -15, 0, 15, 30}},
        {0, {}},
    };
    const Vector3 at{4, 3, 0};  // the hero at (10, 0): aim of -26.57 degrees
    const Vector2 aim{6 / std::sqrt(45.0f), -3 / std::sqrt(45.0f)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trackCount);
        edit->Set("trackCount", c.trackCount).Set("spawnCd", 1.0f).Set("duration", 0.0f);
        MonsterBase* m = Shooter(at);
        ASSERT_TRUE(m && m->bulletSpawner);
        const int before = static_cast<int>(Flying().size());
        m->bulletSpawner->Spawn();
        std::vector<MBulletController*> shots = Flying();
        ASSERT_EQ(static_cast<int>(shots.size()) - before, c.trackCount);
        std::vector<float> got;
        for (MBulletController* b : shots) {
            ASSERT_TRUE(b && b->track);
            if (b->duration != 0 || !b->track->CanMove() || b->track->ExistTime() != 0) continue;  // older
            const Vector2 d = b->track->Dir();
            EXPECT_NEAR(d.magnitude(), 1, 1e-5f);
            got.push_back(std::round(AngleOf(d) - AngleOf(aim)));
            const Vector3 p = b->transform()->position();
            EXPECT_NEAR(p.x, at.x + 2 * d.x, 1e-4f);
            EXPECT_NEAR(p.y, at.y + 2 * d.y + 1, 1e-4f);
            EXPECT_EQ(b->state, MBulletController::BulletUnitState::Idle);
        }
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, c.angles);
        // Spent at once, so the next case counts only its own.
        for (MBulletController* b : shots) {
            b->track->StopMove();
            ObjectPooler::Instance()->Despawn(b->gameObject());
        }
        manager->KillMonster(m->gameObject());
    }
}

TEST_F(MonsterShots, VolleysComeEverySpawnCdOfGameTimeAtMostOnePerFrame) {
    engine::Time::SetMaximumDeltaTime(10);
    struct Case {
        float dt;
        int frames;
        int volleys;
    };
    // spawnCd 3: the first volley one interval after setup; a frame longer than the interval
    // still fires one volley.
    const Case cases[] = {
        {kDt, 64 * 3 - 1, 0}, {kDt, 64 * 3, 1}, {0.25f, 48, 4}, {1.0f, 9, 3}, {3.5f, 4, 4}, {7.0f, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dt << " x " << c.frames);
        edit->Set("trackCount", 1).Set("spawnCd", 3.0f).Set("duration", 0.0f);
        MonsterBase* m = Shooter({0, 0, 0});
        ASSERT_TRUE(m);
        const int before = Shots();
        Frames(c.frames, c.dt);
        EXPECT_EQ(Shots() - before, c.volleys);
        manager->KillMonster(m->gameObject());
        Frame(kDt);
    }
}

TEST_F(MonsterShots, APauseHoldsTheVolleyTimerAndTheProjectiles) {
    edit->Set("trackCount", 1).Set("spawnCd", 1.0f).Set("duration", 0.0f);
    MonsterBase* m = Shooter({0, 0, 0});
    ASSERT_TRUE(m);
    Frames(64, kDt);
    ASSERT_EQ(Flying().size(), 1u);
    MBulletController* shot = Flying()[0];
    const Vector3 p = shot->transform()->position();
    game->PauseGame();
    Frames(64 * 5, kDt);
    EXPECT_EQ(Shots(), 1);
    EXPECT_EQ(shot->transform()->position().x, p.x);
    game->ResumeGame();
    Frames(32, kDt);
    EXPECT_NEAR(shot->transform()->position().x - p.x, 0.5f * shot->track->Dir().x, 1e-3f)
        << "one unit per second of game time";
    Frames(32, kDt);
    EXPECT_EQ(Shots(), 2);
}

TEST_F(MonsterShots, AHitOnTheHeroHurtsOnceAndTheShotLeaves0_2sLater) {
    struct Case {
        const char* name;
        float damage;
        float hurtCd;
        bool enter;  // the contact begins (else it only lasts, as after a shot made on the hero)
        int stays;   // steps of contact reported after that
        int hits;    // hurts the hero takes
    };
    const Case cases[] = {
        {"enter, damage truncated", 5.9f, 1, true, 0, 1},
        {"enter then a long stay: in flight no longer", 5, 1, true, 200, 1},
        {"stay only, hurtCd 0 counts as 1", 5, 0, false, 49, 0},
        {"stay only, hurtCd 0 counts as 1, 1 s", 5, 0, false, 50, 1},
        {"stay only, hurtCd 0.5", 5, 0.5f, false, 25, 1},
        {"stay only, hurtCd 0.5, then spent", 5, 0.5f, false, 200, 1},
    };
    engine::CircleCollider2D* hero = HeroCollider();
    RoleData& data = DataMng::Instance()->RoleData;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit->Set("trackCount", 1)
            .Set("spawnCd", 100.0f)
            .Set("duration", 0.0f)
            .Set("damage", c.damage)
            .Set("hurtCd", c.hurtCd);
        MonsterBase* m = Shooter({0, 0, 0});
        ASSERT_TRUE(m);
        engine::GameObject* go = m->bulletSpawner->SpawnOne({1, 0});
        ASSERT_TRUE(go);
        auto* shot = go->GetComponent<MBulletController>();
        EXPECT_FLOAT_EQ(shot->hurtCd, c.hurtCd > 0 ? c.hurtCd : 1.0f);
        const int hp = data.hp;
        if (c.enter) shot->OnTriggerEnter2D(hero);
        for (int i = 0; i < c.stays; ++i) shot->OnTriggerStay2D(hero);
        EXPECT_EQ(hp - data.hp, c.hits * static_cast<int>(c.damage));
        if (c.hits == 0) {
            EXPECT_EQ(shot->state, MBulletController::BulletUnitState::Idle);
        } else {
            EXPECT_EQ(shot->state, MBulletController::BulletUnitState::Disabled);
            // It flies on for 0.2 s of real time, then is stopped and put back.
            Frame(kDt);
            const float x = go->transform()->position().x;
            Frames(11, kDt);
            EXPECT_TRUE(go->activeSelf()) << "0.19 s after";
            EXPECT_GT(go->transform()->position().x, x);
            Frames(2, kDt);
            EXPECT_FALSE(go->activeSelf()) << "0.22 s after";
            EXPECT_FALSE(shot->track->CanMove());
        }
        ObjectPooler::Instance()->Despawn(go);
        manager->KillMonster(m->gameObject());
    }
    // Not the hero: a collider whose object has no parent, whatever its tag.
    engine::GameObject* loose = engine::GameObject::Create("Loose");
    loose->SetTag("Player");
    auto* looseCollider = loose->AddComponent<engine::CircleCollider2D>();
    MonsterBase* m = Shooter({0, 0, 0});
    auto* shot = m->bulletSpawner->SpawnOne({1, 0})->GetComponent<MBulletController>();
    const int hp = data.hp;
    shot->OnTriggerEnter2D(looseCollider);
    EXPECT_EQ(data.hp, hp);
    EXPECT_EQ(shot->state, MBulletController::BulletUnitState::Idle);
}

TEST_F(MonsterShots, ALifetimeSpendsTheShotAndZeroMeansNone) {
    struct Case {
        float duration;
        float spentAt;  // < 0: never within the test
    };
    const Case cases[] = {{4, 4}, {0.5f, 0.5f}, {0, -1}, {-1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        edit->Set("trackCount", 1).Set("spawnCd", 100.0f).Set("duration", c.duration);
        MonsterBase* m = Shooter({0, 0, 0});
        engine::GameObject* go = m->bulletSpawner->SpawnOne({0, 1});
        ASSERT_TRUE(go);
        auto* shot = go->GetComponent<MBulletController>();
        const int until = 64 * 6;
        int spentFrame = -1, goneFrame = -1;
        for (int f = 1; f <= until && goneFrame < 0; ++f) {
            Frame(kDt);
            if (spentFrame < 0 && shot->state == MBulletController::BulletUnitState::Disabled) spentFrame = f;
            if (!go->activeSelf()) goneFrame = f;
        }
        if (c.spentAt < 0) {
            EXPECT_EQ(spentFrame, -1);
            EXPECT_TRUE(go->activeSelf());
            ObjectPooler::Instance()->Despawn(go);
        } else {
            EXPECT_EQ(spentFrame, static_cast<int>(c.spentAt * 64));
            EXPECT_NEAR((goneFrame - spentFrame) * kDt, MBulletController::StopDelay, kDt + 1e-4f);
        }
        manager->KillMonster(m->gameObject());
    }
}

TEST_F(MonsterShots, ACopyTakenAgainStartsCleanAndAResetBeforeTheReturnLeavesNothingBehind) {
    edit->Set("trackCount", 1).Set("spawnCd", 100.0f).Set("duration", 0.0f).Set("hurtCd", 1.0f);
    engine::CircleCollider2D* hero = HeroCollider();
    MonsterBase* m = Shooter({0, 0, 0});
    engine::GameObject* go = m->bulletSpawner->SpawnOne({1, 0});
    auto* shot = go->GetComponent<MBulletController>();
    for (int i = 0; i < 30; ++i) shot->OnTriggerStay2D(hero);  // 0.6 s toward the next hit
    EXPECT_GT(shot->lastHurtTime, 0.5f);
    shot->OnTriggerEnter2D(hero);
    Frame(kDt);
    EXPECT_TRUE(shot->StopPending());
    // Put back early and taken again: no count, no pending return, flying again.
    ObjectPooler::Instance()->Despawn(go);
    engine::GameObject* again = nullptr;
    for (int i = 0; i < 60 && again != go; ++i) again = m->bulletSpawner->SpawnOne({0, 1});
    ASSERT_EQ(again, go);
    EXPECT_EQ(shot->lastHurtTime, 0);
    EXPECT_FALSE(shot->StopPending());
    EXPECT_EQ(shot->state, MBulletController::BulletUnitState::Idle);
    Frames(64, kDt);
    EXPECT_TRUE(go->activeSelf()) << "the old return did not put the new flight away";

    // Spent, then the pools are reset before its return is due.
    engine::Ref<engine::GameObject> old = go;
    shot->OnTriggerEnter2D(hero);
    Frame(kDt);
    ObjectPooler::Instance()->Reset();
    Frames(32, kDt);
    EXPECT_FALSE(old);
    for (MBulletController* b : Flying()) EXPECT_FALSE(b->StopPending());
}

TEST_F(MonsterShots, ADyingOrPutAwayMonsterFiresNoMore) {
    edit->Set("trackCount", 1).Set("spawnCd", 0.5f).Set("duration", 0.0f);
    MonsterBase* dying = Shooter({0, 0, 0});
    MonsterBase* putAway = Shooter({0, 5, 0});
    Frames(32, kDt);
    EXPECT_EQ(Shots(), 2);
    dying->GetHurt(1000000);
    manager->KillMonster(putAway->gameObject());
    Frames(64 * 3, kDt);
    EXPECT_EQ(Shots(), 2);
}

TEST_F(MonsterShots, AWeaponThatCannotFireLogsOnceAndFiresNothing) {
    struct Case {
        const char* name;
        float spawnCd;
        bool record;
        const char* line;
    };
    const Case cases[] = {
        {"spawnCd 0", 0, true, "no positive spawnCd"},
        {"spawnCd below 0", -2, true, "no positive spawnCd"},
        {"no weapon record", 3, false, "no weapon record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->InitMonsterPools();  // a new battle: its own report
        edit->Set("trackCount", 3).Set("spawnCd", c.spawnCd);
        engine::LogCapture log;
        std::vector<std::unique_ptr<MBulletSpawner>> launchers;
        const int before = Shots();
        for (int i = 0; i < 4; ++i) {
            MonsterBase* m = Shooter({static_cast<float>(i), 0, 0});
            ASSERT_TRUE(m);
            if (c.record) continue;
            // A launcher of a kind without a record, in the monster's place.
            m->bulletSpawner = std::make_unique<MBulletSpawner>(static_cast<BulletType>(999));
            m->bulletSpawner->Prepare(m);
        }
        Frames(64 * 4, kDt);
        EXPECT_EQ(Shots(), before);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, c.line), 1);
        manager->ClearMonsterInfo();
    }
}

TEST_F(MonsterShots, TheFanDirectionsTurnCounterClockwiseFromTheAim) {
    struct Case {
        Vector2 aim;
        int i, n;
        Vector2 want;
    };
    const float s = std::sin(15 * 3.14159265f / 180), co = std::cos(15 * 3.14159265f / 180);
    const Case cases[] = {
        {{1, 0}, 0, 1, {1, 0}},
        {{1, 0}, 2, 3, {co, s}},
        {{1, 0}, 0, 3, {co, -s}},
        {{0, 1}, 2, 3, {-s, co}},
        {{1, 0}, 0, 4, {std::cos(0.5236f), -std::sin(0.5236f)}},
        {{0, 0}, 1, 3, {0, 0}},
    };
    for (const Case& c : cases) {
        const Vector2 d = MBulletSpawner::FanDirection(c.aim, c.i, c.n);
        EXPECT_NEAR(d.x, c.want.x, 1e-4f) << c.i << "/" << c.n;
        EXPECT_NEAR(d.y, c.want.y, 1e-4f) << c.i << "/" << c.n;
    }
}

TEST_F(MonsterShots, AShotReachingTheShippedHeroHurtsItOnceThroughTheTriggerWorld) {
    // The scene's own hero loader and template, and the projectile's own layer.
    auto* loader = engine::FindObjectOfType<RoleManager>();
    ASSERT_TRUE(loader);
    game->roleManager = loader;
    game->EnterGame(0);
    Frame(0);
    level->InitEndlessGameInfo();  // no creation nodes: only this monster
    game->state = GameState::Gaming;
    engine::GameObject* hero = loader->RoleObject();
    ASSERT_TRUE(hero);
    RoleData& data = DataMng::Instance()->RoleData;
    // Regeneration clamps to the maximum: start there, so that only the hit moves the count.
    data.hp = data.GetCurMaxHp();
    const int full = data.hp;
    ASSERT_GT(full, 7);
    edit->Set("trackCount", 1).Set("spawnCd", 100.0f).Set("duration", 0.0f).Set("damage", 7.0f);
    const Vector3 h = hero->transform()->position();
    // Far enough that the monster itself never touches the hero; its shot starts 2 units out
    // along (1, 0) and 1 up, one unit short of the hero, and flies into it.
    MonsterBase* m = Shooter({h.x - 3, h.y - 1, 0});
    ASSERT_TRUE(m);
    engine::GameObject* shot = m->bulletSpawner->SpawnOne({1, 0});
    ASSERT_TRUE(shot);
    Frames(64, kDt);  // a second: it meets the hero on the way
    EXPECT_EQ(data.hp, full - 7) << "one hit";
    EXPECT_FALSE(shot->activeSelf()) << "back in its pool 0.2 s after the hit";
}
