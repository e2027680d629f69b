// The chain lightning: which monsters a chain takes, its strikes every 0.2 s of real time (also
// during a pause), its end, and what a strike does when its monster died or came back, the chain
// was put back or destroyed, or its links are reused.
#include "KindsWorld.h"

#include "game/weapons/FlashChainSpawner.h"
#include "game/weapons/FlashChainTrack.h"
#include "game/weapons/UVFlashChain.h"

#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"

namespace kinds_test {
namespace {

using ostra::BulletController;
using ostra::BulletUnitState;
using ostra::FlashChainSpawner;
using ostra::FlashChainTrack;
using ostra::MonsterBase;
using ostra::UVFlashChain;

// Fixture for the chain tests. CarryChain gives the hero the weapon, Launch makes a chain from it,
// and Targets and ShownLinks read the chain's FlashChainTrack to tell what was chosen and what is
// drawn.
class FlashChain : public KindsWorld {
protected:
    // Returns the weapon's own data: tests write hurtCount, hurtType or trackCount into it
    // afterwards and the next launch works from the new values. A hurtType of 1 is Once, 2 is
    // Interval.
    ostra::BulletObject* CarryChain(int hurtCount, int hurtType = 1) {
        // No interval: only the test launches chains.
        return CarryAs(BulletType::FlashChain, {.spawnCd = 0,
                                                .speed = 0,
                                                .duration = 0,
                                                .hurtType = hurtType,
                                                .hurtCd = 1,
                                                .hurtCount = hurtCount,
                                                .damage = 10});
    }
    FlashChainSpawner* Spawner() {
        return static_cast<FlashChainSpawner*>(SpawnerOf(BulletType::FlashChain));
    }
    // Keeps the order of the track's list, so comparing whole vectors checks both the choice and
    // the order of the strikes.
    static std::vector<MonsterBase*> Targets(const BulletController* chain) {
        std::vector<MonsterBase*> out;
        for (const auto& t : chain->GetComponent<FlashChainTrack>()->targetMonsters)
            out.push_back(t.monster.Get());
        return out;
    }
    // Real time, which runs on at time scale 0 and so can measure strikes during a pause.
    static double Now() { return engine::Time::realtimeSinceStartupAsDouble(); }
    static int ShownLinks(const BulletController* chain) {
        int n = 0;
        for (const auto& link : chain->GetComponent<FlashChainTrack>()->flashChains)
            n += link && link->gameObject()->activeSelf();
        return n;
    }
};

TEST_F(FlashChain, TakesTheMonstersNearestToTheFirstWithinConnectRangeUpToHurtCount) {
    // The first is the monster nearest the hero (at the origin); the others lie 3, 6 and 4
    // units from it. The one at 6 ends the list, whatever comes after it.
    MonsterBase* first = Monster({2, 0, 0});
    MonsterBase* at3 = Monster({2, 3, 0});
    // Made before the one at 4, so the order of creation cannot pass for the order by distance.
    // The connect range has to reach 4 units and stop short of 6.
    MonsterBase* at6 = Monster({8, 0, 0});
    MonsterBase* at4 = Monster({2, -4, 0});
    (void)at6;
    Frame();  // the index of this frame's positions
    struct Case {
        int hurtCount;
        std::vector<MonsterBase*> want;
    };
    // A limit of 4 is more than the three in range, so there the range ends the list; 2 and 1 cut
    // it short; 0 and below mean no limit.
    const Case cases[] = {
        {4, {first, at3, at4}}, {2, {first, at3}},       {1, {first}},
        {0, {first, at3, at4}}, {-1, {first, at3, at4}},
    };
    ostra::BulletObject* data = CarryChain(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hurtCount);
        data->hurtCount = c.hurtCount;
        BulletController* chain = Launch(BulletType::FlashChain);
        ASSERT_TRUE(chain);
        EXPECT_EQ(Targets(chain), c.want);
        ostra::ObjectPooler::Instance()->Despawn(chain->gameObject());
    }
}

TEST_F(FlashChain, WithoutALimitEveryMonsterInPlayIsConsidered) {
    // Twelve monsters within connectRange of the first: far more than any count a query would
    // be asked for by default.
    MonsterBase* first = Monster({1, 0, 0});
    std::vector<MonsterBase*> ring;
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 0.5236f;
        // A lopsided oval, as only the cosine term grows with i. The farthest is i = 11, about 3.4
        // across and 1.25 down from the first, or 3.6 units away. All lie to the right of x = 1,
        // which keeps the first one nearest the hero.
        ring.push_back(
            Monster({1 + 1.5f + 0.2f * static_cast<float>(i) * std::cos(a), 2.5f * std::sin(a), 0}));
    }
    Monster({30, 0, 0});  // in play, but far from the first
    Frame();
    for (int limit : {0, -3}) {
        SCOPED_TRACE(limit);
        CarryChain(limit);
        BulletController* chain = Launch(BulletType::FlashChain);
        ASSERT_TRUE(chain);
        std::vector<MonsterBase*> got = Targets(chain);
        ASSERT_EQ(got.size(), 13u);
        EXPECT_EQ(got.front(), first);
        // With 13 entries, and the first and the whole ring among them, there is no room for a
        // duplicate or for the one at 30. The order within the ring is left open.
        for (MonsterBase* m : ring) EXPECT_NE(std::find(got.begin(), got.end(), m), got.end());
        ostra::ObjectPooler::Instance()->Despawn(chain->gameObject());
    }
}

TEST_F(FlashChain, AMonsterDyingInThisFrameIsPassedOver) {
    MonsterBase* dying = Monster({1, 0, 0}, 5);
    MonsterBase* next = Monster({2, 0, 0});
    MonsterBase* far = Monster({3, 0, 0});
    Frame();
    // Killed after the frame that built the index, so the index still holds it. It is also the
    // nearest to the hero: if the choice ignored bDeath, it would head the chain.
    dying->GetHurt(5);
    ASSERT_TRUE(dying->bDeath);
    CarryChain(4);
    BulletController* chain = Launch(BulletType::FlashChain);
    ASSERT_TRUE(chain);
    EXPECT_EQ(Targets(chain), (std::vector<MonsterBase*>{next, far}));
}

TEST_F(FlashChain, AVolleyIsOneChainAndOnlyWithAMonsterWithinAttackRange) {
    struct Case {
        float distance;  // of the nearest monster; < 0: none
        bool fires;
    };
    // The attack range is 10 units with the edge included: 10 fires, 10.5 does not.
    const Case cases[] = {{-1, false}, {3, true}, {9.9f, true}, {10, true}, {10.5f, false}, {14, false}};
    ostra::BulletObject* data = CarryChain(4);
    data->trackCount = 3;  // a chain volley holds one chain whatever the count
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        MonsterBase* m = c.distance >= 0 ? Monster({0, c.distance, 0}) : nullptr;
        Frame(1.0f / 60);  // the index of this frame's positions
        FlashChainSpawner* s = Spawner();
        EXPECT_EQ(s->CheckSpawn(), c.fires);
        s->createInfos.clear();
        s->StartSpawn();
        EXPECT_EQ(s->createInfos.size(), c.fires ? 1u : 0u);
        s->createInfos.clear();
        // The monster has to be gone before the next case, or the one at 10 would still be in
        // range when 10.5 is tried and the spawner would fire.
        if (m) manager->KillMonster(m->gameObject());
        Frames(30, 1.0f / 60);  // gone from play
    }
}

TEST_F(FlashChain, StrikesEveryFifthOfASecondOfRealTimeThenEnds) {
    struct Case {
        float dt;
        int hurtType;
        int hurtCount;
        float usedUpAt;  // seconds after launch
    };
    // Once ends on its limit: three strikes 0.2 s apart make 0.6. With Interval, or with the limit
    // not reached, the chain ends at the first tick that finds no monster left, here the fourth,
    // at 0.8.
    const Case cases[] = {
        {1.0f / 60, 1, 3, 0.6f},  // Once, used up by the third strike
        {0.05f, 1, 3, 0.6f},      //
        {1.0f / 60, 2, 4, 0.8f},  // Interval: no link left at the fourth tick
        {0.03f, 1, 4, 0.8f},      // Once with room for a fourth monster
        {0.1f, 2, 3, 0.8f},       // frames longer than a half strike
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "dt " << c.dt << " type " << c.hurtType << " count " << c.hurtCount);
        ostra::BulletObject* data = CarryChain(c.hurtCount, c.hurtType);
        data->hurtType = static_cast<ostra::BulletHurtType>(c.hurtType);
        data->hurtCount = c.hurtCount;
        std::vector<MonsterBase*> chainOf3 = {Monster({1, 0, 0}), Monster({1, 2, 0}), Monster({1, 4, 0})};
        Frame(c.dt);
        BulletController* chain = Launch(BulletType::FlashChain);
        ASSERT_TRUE(chain);
        ASSERT_EQ(Targets(chain), chainOf3);
        const double t0 = Now();
        // -1 stands for not seen yet. If something does not happen at all, its -1 fails the lower
        // bound below.
        std::vector<double> hitAt(3, -1);
        double usedUp = -1, back = -1;
        while (Now() - t0 < 1.4 && back < 0) {
            Frame(c.dt);
            const double t = Now() - t0;
            for (size_t i = 0; i < 3; ++i)
                if (hitAt[i] < 0 && Hits(chainOf3[i]) > 0) hitAt[i] = t;
            if (usedUp < 0 && chain->state == BulletUnitState::Disabled) usedUp = t;
            if (back < 0 && !chain->gameObject()->activeSelf()) back = t;
        }
        for (size_t i = 0; i < 3; ++i) {
            const double due = 0.2 * static_cast<double>(i + 1);
            // Hits are read at the end of a frame, so each may show up to one frame late. With
            // 0.03 s frames the second strike, due at 0.4, shows at 0.42, as the frame before
            // ended at 0.39.
            EXPECT_GE(hitAt[i], due - 1e-4) << "strike " << i;
            EXPECT_LT(hitAt[i], due + c.dt + 1e-4) << "strike " << i;
            EXPECT_EQ(Hits(chainOf3[i]), 1) << "each monster once";
        }
        EXPECT_GE(usedUp, c.usedUpAt - 1e-4);
        EXPECT_LT(usedUp, c.usedUpAt + c.dt + 1e-4);
        EXPECT_GE(back, usedUp + 0.2 - 1e-4) << "back in the pool 0.2 s after it was used up";
        EXPECT_LT(back, usedUp + 0.2 + 2 * c.dt + 1e-4);
        for (MonsterBase* m : chainOf3) manager->KillMonster(m->gameObject());
        Frames(30, 1.0f / 60);
    }
}

TEST_F(FlashChain, StrikesGoOnDuringAPauseOnRealTime) {
    CarryChain(4);
    std::vector<MonsterBase*> targets = {Monster({1, 0, 0}), Monster({1, 2, 0})};
    Frame();
    BulletController* chain = Launch(BulletType::FlashChain);
    ASSERT_TRUE(chain);
    game->PauseGame();
    ASSERT_EQ(engine::Time::timeScale(), 0);
    // Long enough for the strikes at 0.2 and 0.4, and short of the tick at 0.6, which would find
    // no third monster and use the chain up.
    Run(0.45f, 1.0f / 60);
    EXPECT_EQ(Hits(targets[0]), 1);
    EXPECT_EQ(Hits(targets[1]), 1);
    EXPECT_EQ(ShownLinks(chain), 2);
    game->ResumeGame();
}

TEST_F(FlashChain, WithNoMonsterAtLaunchItIsUsedUpAtOnceAndGoesBack) {
    CarryChain(4);
    BulletController* chain = Launch(BulletType::FlashChain);
    ASSERT_TRUE(chain);
    EXPECT_TRUE(Targets(chain).empty());
    EXPECT_EQ(chain->state, BulletUnitState::Disabled);
    EXPECT_TRUE(chain->StopScheduled());
    Run(0.25f, 1.0f / 60);
    EXPECT_FALSE(chain->gameObject()->activeSelf());
}

TEST_F(FlashChain, AStrikeSkipsAMonsterThatDiedOrCameBackFromItsPoolSinceItWasChosen) {
    CarryChain(4);
    MonsterBase* a = Monster({1, 0, 0});
    MonsterBase* dies = Monster({1, 1.5f, 0});
    // The 3 at the end is the number CreateMonsterInPos is given below, so that the same pool can
    // hand this object out again.
    MonsterBase* returns = Monster({1, 3, 0}, 1000000, 3);
    MonsterBase* d = Monster({1, 4.5f, 0});
    Frame();
    BulletController* chain = Launch(BulletType::FlashChain);
    ASSERT_TRUE(chain);
    ASSERT_EQ(Targets(chain).size(), 4u);
    const int hpBefore = dies->HP;
    dies->GetHurt(hpBefore - 1);  // alive, one point left
    // Sets the last point outright, whatever the hit above took, so that the next hit of 1 kills.
    dies->HP = 1;
    dies->GetHurt(1);  // now dying
    ASSERT_TRUE(dies->bDeath);
    // The third target leaves play and is taken from its pool again before its strike.
    const uint32_t life = returns->SpawnGeneration();
    engine::GameObject* go = returns->gameObject();
    manager->KillMonster(go);
    Frame();
    engine::GameObject* again = nullptr;
    // The pool may hand out others first, hence the repeated tries. Those extra monsters do not
    // join the chain, whose targets were chosen at launch.
    for (int i = 0; i < 80 && again != go; ++i) again = manager->CreateMonsterInPos(3, {1, 3, 0});
    ASSERT_EQ(again, go) << "the pool hands the same monster out";
    ASSERT_NE(returns->SpawnGeneration(), life);
    // A known HP on the new life makes even one wrong strike visible below.
    returns->HP = 1000000;
    returns->Speed = 0;
    // Covers four turns of 0.2 s, the last at 0.8, even if a skipped monster uses up its turn.
    Run(1.0f, 1.0f / 60);
    EXPECT_EQ(Hits(a), 1);
    EXPECT_EQ(returns->HP, 1000000) << "a new life is not the monster chosen";
    EXPECT_EQ(Hits(d), 1) << "the chain goes on past the skipped ones";
}

TEST_F(FlashChain, APutBackOrDestroyedChainNeverStrikesAgainAndARelaunchCountsFromItsOwnStart) {
    CarryChain(4);
    std::vector<MonsterBase*> targets = {Monster({1, 0, 0}), Monster({1, 2, 0})};
    Frame();
    BulletController* chain = Launch(BulletType::FlashChain);
    ASSERT_TRUE(chain);
    // Halfway to the first strike, so the strike queued by this launch would fall 0.1 s after the
    // relaunch.
    Run(0.1f, 1.0f / 60);
    // A pool reset puts it back mid-chain; the same object is launched again at once.
    ostra::ObjectPooler::Instance()->Despawn(chain->gameObject());
    // Relaunched by hand, so that it is surely the same object. The targets are chosen before
    // InitData starts the chain, because a chain that starts with none is used up at once.
    chain->gameObject()->SetActive(true);
    Spawner()->ChooseTargets(*chain->GetComponent<FlashChainTrack>());
    chain->InitData(BulletType::FlashChain);
    const double relaunch = Now();
    double firstHit = -1;
    // Holds both the stale strike's moment at 0.1 and the new one at 0.2, but ends before the
    // second monster is due at 0.4.
    while (Now() - relaunch < 0.3) {
        Frame(1.0f / 60);
        if (firstHit < 0 && Hits(targets[0]) > 0) firstHit = Now() - relaunch;
    }
    EXPECT_GE(firstHit, 0.2 - 1e-4) << "the strike queued by the first launch did not land";
    EXPECT_EQ(Hits(targets[0]), 1);

    // Destroyed between strikes: the queued strike finds nothing.
    engine::DestroyImmediate(chain->gameObject());
    // The second strike would have come about 0.1 s into this run. The chain pointer is dead from
    // here on, so only the monsters are read.
    Run(0.6f, 1.0f / 60);
    EXPECT_EQ(Hits(targets[1]), 0);
}

TEST_F(FlashChain, LinksAreReusedAcrossLaunchesAndHiddenWhenTheChainStops) {
    CarryAs(
        BulletType::FlashChain,
        {.spawnCd = 0, .speed = 0, .duration = 0, .hurtType = 2, .hurtCd = 1, .hurtCount = 3, .damage = 1});
    Monster({1, 0, 0});
    Monster({1, 2, 0});
    Monster({1, 4, 0});
    Frame();
    BulletController* chain = Launch(BulletType::FlashChain);
    ASSERT_TRUE(chain);
    auto* track = chain->GetComponent<FlashChainTrack>();
    // After the third strike and before the tick at 0.8. Interval matters here: Once with a limit
    // of 3 would be used up at 0.6 already.
    Run(0.65f, 1.0f / 60);
    EXPECT_EQ(ShownLinks(chain), 3);
    const int made = track->LinkObjects();
    EXPECT_EQ(made, 3);
    Run(0.5f, 1.0f / 60);  // used up at 0.8, stopped at 1.0
    ASSERT_FALSE(chain->gameObject()->activeSelf());
    EXPECT_EQ(ShownLinks(chain), 0);
    // Each round wakes the same object, and 1.1 s takes it past its stop at 1.0, so the next
    // launch starts from a stopped chain.
    for (int launch = 0; launch < 3; ++launch) {
        chain->gameObject()->SetActive(true);
        Spawner()->ChooseTargets(*track);
        chain->InitData(BulletType::FlashChain);
        Run(1.1f, 1.0f / 60);
    }
    EXPECT_EQ(track->LinkObjects(), made) << "no link made after the first launch";
    EXPECT_EQ(static_cast<int>(track->flashRoot->childCount()), made);
}

TEST_F(FlashChain, ALinkIsAJaggedLineBetweenItsEndsWithBoundedFiniteDetail) {
    engine::GameObject* a = engine::GameObject::Create("A");
    engine::GameObject* b = engine::GameObject::Create("B");
    engine::GameObject* linkGo = engine::GameObject::Create("Link");
    auto* line = linkGo->AddComponent<engine::LineRenderer>();
    auto* link = linkGo->AddComponent<UVFlashChain>();
    link->lineRenderer = line;
    link->start = a->transform();
    link->target = b->transform();
    link->yOffset = 0.3f;
    struct Case {
        engine::Vector3 to;
        float displacement, detail;
        size_t points;
    };
    // Each halving of the displacement doubles the pieces, until it drops below detail. For 1.4
    // and 0.6 it goes 1.4, 0.7, 0.35: two halvings, 4 pieces, 5 points. The limit of ten halvings
    // gives 1024 pieces and 1025 points; a NaN detail compares false with everything, so only that
    // limit ends it.
    const Case cases[] = {
        {{10, 0, 0}, 2, 0.2f, 17},  // a long link: displacement halved four times
        {{3, 4, 0}, 1.4f, 0.6f, 5},
        {{0, 0, 0}, 0.8f, 1, 2},  // ends on one point: a straight line, no NaN
        {{2, 0, 0}, 2, 0, 1025},  // no detail limit: stopped at the halving limit
        {{2, 0, 0}, 2, std::nanf(""), 1025},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        b->transform()->SetPosition(c.to);
        link->displacement = c.displacement;
        link->detail = c.detail;
        link->Redraw();
        ASSERT_EQ(line->points.size(), c.points);
        EXPECT_TRUE(Near(line->points.front(), {0, 0.3f, 0})) << "from the start, raised";
        EXPECT_TRUE(Near(line->points.back(), c.to + engine::Vector3{0, 0.3f, 0})) << "to the target, raised";
        for (const engine::Vector3& p : line->points) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
    // Frozen with the battle: no new bolt at time scale 0.
    link->detail = 0.2f;
    // Set back from the NaN case. A displacement well above detail gives a jagged line, so that
    // two draws can be told apart.
    link->displacement = 2;
    Frame();
    const std::vector<engine::Vector3> drawn = line->points;
    engine::Time::SetTimeScale(0);
    Frames(3);
    EXPECT_EQ(line->points, drawn);
    engine::Time::SetTimeScale(1);
    Frame();
    EXPECT_NE(line->points, drawn);
}

}  // namespace
}  // namespace kinds_test
