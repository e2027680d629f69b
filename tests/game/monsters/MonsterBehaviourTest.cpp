// Monster behaviour and status effects on the shipped scene and templates: walking, contact
// hurt with its cooldown, the freeze and its re-hit, death with its fade, splitting, the
// endless growth, and a pooled monster set up again.

#include "MonsterWorld.h"

#include "game/data/BuffType.h"
#include "game/data/MonsterTemplate.h"
#include "game/hero/RoleManager.h"
#include "game/monsters/BuffObject.h"
#include "game/monsters/SplitMonster.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteAnimator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

#include <cmath>

using namespace ostra;
using engine::Vector3;
using monsters_test::MonsterWorld;

namespace {
constexpr int kSlime = 1;       // Slime_1, speed from its record
constexpr int kSplitSlime = 8;  // Slime_2: splits into 2 of id 71
}  // namespace

TEST_F(MonsterWorld, WalksAtTheHeroOnlyBeyondTheLeaveDistance) {
    EnterStage(0);
    struct Case {
        float distance;
        bool moves;
    } cases[] = {{0.0f, false}, {0.2f, false}, {0.21f, true}, {3.0f, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.distance);
        MonsterBase* m = Create(kSlime, {k.distance, 0, 0});
        ASSERT_TRUE(m);
        m->Speed = 1;
        engine::Time::SetTimeScale(1);
        Frame(0.01f);
        const Vector3 p = m->transform()->position();
        EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y));
        if (k.moves) {
            EXPECT_NEAR(p.x, k.distance - 0.01f, 1e-4f);
            EXPECT_GT(m->transform()->localEulerAngles().y, 179.0f) << "walking west, it faces left";
        } else {
            EXPECT_EQ(p.x, k.distance);
        }
        manager->KillMonster(m->gameObject());
    }
}

TEST_F(MonsterWorld, FacesTheHeroWhateverTurnedItBefore) {
    // The facing is the half turn about y; a monster keeps what it worked out from its rotation
    // only while nothing else changed that rotation.
    EnterStage(0);
    struct Case {
        const char* what;
        float x;             // where the monster stands (the hero is at the origin)
        float setYBefore;    // a rotation about y set from outside before the frame; < 0: none
        bool facesLeft;
    };
    const Case cases[] = {
        {"east of the hero: walks west, faces left", 3, -1, true},
        {"west of the hero: walks east, faces right", -3, -1, false},
        {"turned left from outside, walking east: turns back", -3, 180, false},
        {"turned right from outside, walking west: turns back", 3, 0, true},
        {"turned left from outside, walking west: stays", 3, 180, true},
    };
    MonsterBase* m = Create(kSlime, {3, 0, 0});
    ASSERT_TRUE(m);
    m->Speed = 1;
    Frame(0.01f);  // a first look, so the later cases meet a facing already worked out
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        m->transform()->SetPosition({k.x, 0, 0});
        Frame(0.01f);
        if (k.setYBefore >= 0) m->transform()->SetLocalEulerAngles({0, k.setYBefore, 0});
        Frame(0.01f);
        EXPECT_EQ(m->transform()->localEulerAngles().y > 90.0f, k.facesLeft);
    }
}

TEST_F(MonsterWorld, ContactHurtsAtOnceThenOncePerCooldownAndKeepsTheCountAcrossContacts) {
    EnterStage(0);
    MonsterBase* m = Create(kSlime, {5, 0, 0});
    ASSERT_TRUE(m);
    // The hero's collider: a child of an object tagged "Player".
    engine::GameObject* heroRoot = engine::GameObject::Create("HeroRoot");
    heroRoot->SetTag("Player");
    engine::GameObject* body = engine::GameObject::Create("HeroBody");
    body->transform()->SetParent(heroRoot->transform());
    auto* heroCollider = body->AddComponent<engine::CircleCollider2D>();
    engine::GameObject* loose = engine::GameObject::Create("NoParent");
    loose->SetTag("Player");
    auto* looseCollider = loose->AddComponent<engine::CircleCollider2D>();

    RoleData& hero = DataMng::Instance()->RoleData;
    const int start = hero.hp;
    auto hits = [&] { return (start - hero.hp) / m->Attack; };
    auto stay = [&](int steps) {
        for (int i = 0; i < steps; ++i) m->OnTriggerStay2D(heroCollider);
    };
    ASSERT_GT(m->Attack, 0);
    m->OnTriggerEnter2D(heroCollider);
    m->OnTriggerStay2D(heroCollider);  // the step of the enter also stays
    EXPECT_EQ(hits(), 1);
    stay(38);  // 0.78 s of contact
    EXPECT_EQ(hits(), 1);
    stay(1);  // 0.8 s
    EXPECT_EQ(hits(), 2);
    EXPECT_NEAR(m->LastHurtTime(), 0, 1e-4f);
    // Leave after 0.5 s, touch again: at once, then after another 0.3 s of contact.
    stay(25);
    EXPECT_EQ(hits(), 2);
    m->OnTriggerEnter2D(heroCollider);
    EXPECT_EQ(hits(), 3);
    stay(14);
    EXPECT_EQ(hits(), 3);
    stay(1);
    EXPECT_EQ(hits(), 4);
    // Not the hero: a collider without a parent, whatever its tag.
    m->OnTriggerEnter2D(looseCollider);
    stay(0);
    EXPECT_EQ(hits(), 4);
    // Frozen: no hurt.
    m->AddBuff(BuffType::Frozen, 1);
    Frame(0.01f);
    m->OnTriggerEnter2D(heroCollider);
    stay(100);
    EXPECT_EQ(hits(), 4);
}

TEST_F(MonsterWorld, AFreezeLastsTwoSecondsFromItsLastHitAndStandsStillWhilePaused) {
    EnterStage(0, {0, -15, 0});
    struct Case {
        const char* name;
        float value;
        float rehitAt;  // < 0: no second hit
        float endsAt;
    } cases[] = {
        {"one hit, no strength", 0, -1, 2.0f},
        {"one hit, strength 10", 10, -1, 2.0f},
        {"hit again at 1.5 s", 1, 1.5f, 3.5f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        MonsterBase* m = Create(kSlime, {0, 0, 0});
        ASSERT_TRUE(m);
        ASSERT_TRUE(m->AddBuff(BuffType::Frozen, k.value));
        float t = 0;
        const float dt = 0.125f;  // a binary fraction: the times sum exactly
        bool rehit = false;
        while (t + dt < k.endsAt - dt / 2) {
            Frame(dt);
            t += dt;
            if (k.rehitAt >= 0 && !rehit && t >= k.rehitAt) {
                rehit = true;
                m->AddBuff(BuffType::Frozen, 5);
            }
            ASSERT_FALSE(m->CanMove()) << "at " << t;
            ASSERT_EQ(m->buffObjects.size(), 1u);
            EXPECT_TRUE(m->buffShows.at(BuffType::Frozen)->activeSelf());
        }
        // A pause holds it.
        game->PauseGame();
        Frames(20, dt);
        EXPECT_FALSE(m->CanMove());
        game->ResumeGame();
        Frame(dt);
        EXPECT_TRUE(m->CanMove());
        EXPECT_TRUE(m->buffObjects.empty()) << "the effect that ended was removed";
        EXPECT_FALSE(m->buffShows.at(BuffType::Frozen)->activeSelf());
        EXPECT_EQ(m->buffShows.size(), 1u);
        // A later freeze reuses the visual.
        engine::GameObject* visual = m->buffShows.at(BuffType::Frozen).Get();
        m->AddBuff(BuffType::Frozen, 1);
        Frame(dt);
        EXPECT_EQ(m->buffShows.at(BuffType::Frozen).Get(), visual);
        EXPECT_EQ(m->buffShows.size(), 1u);
        m->GetHurt(1000000);
        Frames(30, 0.02f);
    }
}

TEST_F(MonsterWorld, AnEffectWithoutADefinitionIsRefusedWithALogLine) {
    EnterStage(0);
    MonsterBase* m = Create(kSlime, {3, 3, 0});
    engine::LogCapture log;
    EXPECT_EQ(m->AddBuff(BuffType::None, 1), nullptr);
    EXPECT_EQ(m->AddBuff(static_cast<BuffType>(7), 1), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no effect is defined"), 2);
    EXPECT_TRUE(m->buffObjects.empty());
}

TEST_F(MonsterWorld, AFreezeEndingDuringTheDeathFadeDoesNotSetTheDyingMonsterWalking) {
    EnterStage(0, {0, -15, 0});
    MonsterBase* m = Create(kSlime, {0, 0, 0});
    m->AddBuff(BuffType::Frozen, 1);
    Frames(19, 0.1f);
    m->GetHurt(1000000);
    EXPECT_TRUE(m->bDeath);
    const Vector3 at = m->transform()->position();
    Frame(0.125f);  // the freeze ends inside the 0.3 s fade
    EXPECT_TRUE(m->buffObjects.empty());
    EXPECT_FALSE(m->CanMove());
    EXPECT_EQ(m->transform()->position(), at);
}

TEST_F(MonsterWorld, AKillShowsTheFullDamageFadesOutAndIgnoresLaterHits) {
    EnterStage(0);
    MonsterBase* m = Create(kSlime, {4, 0, 0});
    m->HP = 20;
    m->GetHurt(30);
    EXPECT_EQ(m->HP, 0);
    ASSERT_EQ(battleScreen->shown.size(), 1u);
    EXPECT_EQ(battleScreen->shown[0].first, 30);
    EXPECT_TRUE(m->bDeath);
    m->GetHurt(5);
    EXPECT_EQ(battleScreen->shown.size(), 1u) << "a hit during the fade is ignored";
    const int kills = level->MonsterKillNum;
    auto* sprite = m->gameObject()->GetComponentInChildren<engine::SpriteRenderer>(true);
    Frame(0.15f);
    EXPECT_GT(sprite->color.a, 0.0f);
    EXPECT_LT(sprite->color.a, 1.0f);
    EXPECT_TRUE(m->gameObject()->activeSelf());
    Frame(0.2f);
    EXPECT_FALSE(m->gameObject()->activeSelf());
    EXPECT_EQ(level->MonsterKillNum, kills + 1);
    EXPECT_EQ(Living(), 0);
}

TEST_F(MonsterWorld, TheHurtFlashIsOneDeadlineOnTheMonster) {
    EnterStage(0);
    MonsterBase* m = Create(kSlime, {4, 0, 0});
    m->HP = 100;
    auto* sprite = m->gameObject()->GetComponentInChildren<engine::SpriteRenderer>(true);
    const engine::Color normal = sprite->color;
    const int tweens = engine::Tween::ActiveCount();
    m->GetHurt(1);
    EXPECT_EQ(sprite->color, engine::Color(1, 0, 0, 1));
    Frame(0.06f);
    m->GetHurt(1);  // a hit during the flash moves its end on
    Frame(0.06f);
    EXPECT_TRUE(m->Flashing());
    EXPECT_EQ(engine::Tween::ActiveCount(), tweens) << "no tween per hit";
    // Paused: the flash still ends, on real time.
    game->PauseGame();
    Frame(0.06f);
    EXPECT_FALSE(m->Flashing());
    EXPECT_EQ(sprite->color, normal);
}

TEST_F(MonsterWorld, ASplitMonsterLeavesItsKindOnTheSplitCircle) {
    EnterStage(0);
    MonsterBase* m = Create(kSplitSlime, {6, 2, 0});
    ASSERT_TRUE(dynamic_cast<SplitMonster*>(m));
    const int num = m->MonsterInfo->splitNum();
    const int child = m->MonsterInfo->splitMonsterId();
    ASSERT_GT(num, 0);
    const Vector3 at = m->transform()->position();
    m->GetHurt(1000000);
    Frame(0.35f);
    ASSERT_EQ(Living(), num);
    for (MonsterBase* c : manager->ActiveMonsters()) {
        ASSERT_TRUE(c);
        EXPECT_EQ(c->Id, child);
        const Vector3 p = c->transform()->position();
        // Placed on the circle; the children have since walked one frame at most.
        EXPECT_NEAR(std::hypot(p.x - at.x, p.y - at.y), 0.3f, c->Speed * 0.35f + 1e-3f);
    }
}

TEST_F(MonsterWorld, APooledMonsterTakenAgainStartsWithoutEffectsAndWithItsAnimationRunning) {
    EnterStage(0, {0, -15, 0});
    MonsterBase* m = Create(kSlime, {0, 0, 0});
    m->AddBuff(BuffType::Frozen, 1);
    Frame(0.1f);
    auto* anim = m->gameObject()->GetComponentInChildren<engine::SpriteAnimator>(true);
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->speed, 0.0f);
    manager->KillMonster(m->gameObject());
    // The pool hands copies out round-robin: take them until this one comes back.
    MonsterBase* again = nullptr;
    for (int i = 0; i < 60 && again != m; ++i) again = Create(kSlime, {1, 1, 0});
    ASSERT_EQ(again, m);
    EXPECT_TRUE(m->buffObjects.empty());
    EXPECT_TRUE(m->CanMove());
    EXPECT_EQ(anim->speed, 1.0f);
    EXPECT_FALSE(m->buffShows.at(BuffType::Frozen)->activeSelf());
}

TEST_F(MonsterWorld, EndlessWavesRaiseOrdinaryMonstersAndSetBossValues) {
    game->EnterEndlessGame();
    struct Case {
        int wave;
        int id;
        int hp, attack;
        float speed;
    };
    const MonsterInfo* plain = manager->GetTemplById(kSlime);
    ASSERT_TRUE(plain);
    const Case cases[] = {
        {4, kSlime, plain->hp() + 100, plain->attack() + 20, plain->speed() + 0.04f},
        {2, 2003, 60, 12, 0},
        {26, 2003, static_cast<int>(3.6f * 25 * 26), static_cast<int>(3.6f * 5 * 26), 0},
        {28, 2008, 2660, 532, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.wave);
        level->LevelRunTime = static_cast<float>(k.wave - 1) * 10;
        level->UpdateEndlessGameInfo();
        ASSERT_EQ(level->CurWaveNum, k.wave);
        MonsterBase* m = k.id < 1000 ? Create(k.id, {3, 0, 0}) : nullptr;
        if (!m) {
            manager->CreateBoss(k.id);
            m = manager->_BossMonster->GetComponent<MonsterBase>();
        }
        EXPECT_EQ(m->HP, k.hp);
        EXPECT_EQ(m->Attack, k.attack);
        EXPECT_NEAR(m->Speed, k.speed, 1e-5f);
    }
}

TEST_F(MonsterWorld, AMonsterTouchingTheShippedHeroHurtsItThroughTheTriggerWorld) {
    // The scene's own hero loader and template, not the stand-in.
    auto* loader = engine::FindObjectOfType<RoleManager>();
    ASSERT_TRUE(loader);
    game->roleManager = loader;
    game->EnterGame(0);
    Frame(0);
    engine::GameObject* hero = loader->RoleObject();
    ASSERT_TRUE(hero);
    RoleData& data = DataMng::Instance()->RoleData;
    data.hp = 1000;
    level->InitEndlessGameInfo();  // no creation nodes: only this monster
    game->state = GameState::Gaming;
    const Vector3 h = hero->transform()->position();
    MonsterBase* m = Create(kSlime, {h.x + 0.1f, h.y, 0});
    ASSERT_TRUE(m);
    m->Speed = 0;
    Frames(3, 0.02f);
    EXPECT_EQ(data.hp, 1000 - m->Attack) << "one hit when the contact begins";
    Frames(40, 0.02f);
    EXPECT_EQ(data.hp, 1000 - 2 * m->Attack) << "the next after 0.8 s of contact";
}
