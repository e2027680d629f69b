// Drops: what monsters leave, what collecting gives, the attraction and the flight, pausing, the
// finished battle, clearing, missing templates and the purse written once per frame.
#include "DropWorld.h"

#include "game/core/ObjectPool.h"
#include "game/core/UIName.h"
#include "game/framework/AudioMng.h"
#include "game/monsters/MonsterBase.h"
#include "game/persist/StorageHelp.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"

#include <cmath>
#include <map>

namespace {

using drops_test::DropWorld;
using engine::LogCapture;
using engine::LogLevel;
using engine::Vector3;
using namespace drops_test;

// Shared helpers for the drop tests. They look straight into the manager's per-kind lists, so a
// test can count drops without running a frame that might attract or collect them.
class FallItemTest : public DropWorld {
protected:
    /// Drops of each kind in play.
    std::map<int, int> InPlayByKind() {
        std::map<int, int> n;
        // Kinds with an empty list are left out, so the result can be compared whole with an
        // expected map in which a kind that is not named means none in play.
        for (auto& [id, list] : manager->_fallItems)
            if (!list.empty()) n[id] = static_cast<int>(list.size());
        return n;
    }
    // Distance in the ground plane; z is ignored, and the tests place their drops at z 0.
    static float Dist(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.y - b.y); }
};

// ---- what monsters leave ------------------------------------------------------------------

TEST_F(FallItemTest, MonstersLeaveDropsByTheirChances) {
    // One monster record and the number of times it is killed. A kind other than 0 selects the
    // range atLeast to atMost for that kind; with kind 0 the whole map must equal exact.
    struct Case {
        const char* what;
        MonsterRow monster;
        int kills;
        std::map<int, int> exact;               // kind -> drops, when the count is certain
        int kind = 0, atLeast = 0, atMost = 0;  // a count drawn by chance
        // Messages expected over all the kills of a case. The short chance list warns once for ten
        // kills, while the unknown drop id is an error at each kill, so two kills give two.
        int warnings = 0, errors = 0;
    } cases[] = {
        {"chances 1 and 0: exactly one drop of the first kind", {11, {1, 2}, {1, 0}}, 40, {{1, 40}}},
        {"every chance 1: all kinds, at the same point",
         {12, {1, 4, 5}, {1, 1, 1}},
         3,
         {{1, 3}, {4, 3}, {5, 3}}},
        {"the same kind twice is drawn twice", {13, {2, 2}, {1, 1}}, 5, {{2, 10}}},
        {"a short chance list counts the rest as 0, logged once",
         {14, {1, 2, 4}, {1}},
         10,
         {{1, 10}},
         0,
         0,
         0,
         1},
        {"no chances at all", {15, {1}, {}}, 10, {}, 0, 0, 0, 1},
        {"a drop id without a record is logged, the others still drop",
         {16, {77, 1}, {1, 1}},
         2,
         {{1, 2}},
         0,
         0,
         0,
         0,
         2},
        {"a chance of one half", {17, {3}, {0.5f}}, 400, {}, 3, 160, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseMonsters({c.monster});
        Enter({50, 50, 0});
        // Capturing starts after the table and the battle are set up, so the counts below come
        // from the kills alone.
        LogCapture log;
        for (int i = 0; i < c.kills; ++i) manager->SpawnFallItemByMonster(c.monster.id, {3, 4, 0});
        if (c.kind) {
            // For the chance of one half, 400 kills give 200 drops on average with a standard
            // deviation of 10, so 160 to 240 leaves four deviations on each side.
            const int n = InPlayByKind()[c.kind];
            EXPECT_GE(n, c.atLeast);
            EXPECT_LE(n, c.atMost);
        } else {
            EXPECT_EQ(InPlayByKind(), c.exact);
        }
        EXPECT_EQ(log.Count(LogLevel::Warning, "missing chances count as 0"), c.warnings);
        EXPECT_EQ(log.Count(LogLevel::Error, "Error Exp item id"), c.errors);
        // Exact equality holds because no frame has run: each drop is still where it was spawned,
        // with no scatter between drops of one kill.
        for (auto& [id, list] : manager->_fallItems)
            for (auto& drop : list)
                EXPECT_EQ(Pos(drop.Get()), Vector3(3, 4, 0)) << "all at the monster's place";
        // InPlayByKind counts whatever is in play, so a case's drops must be gone before the next
        // case counts its own.
        manager->ClearItem();
    }
}

TEST_F(FallItemTest, AMonsterWithoutARecordLeavesNothing) {
    // The table holds monster 7 alone, and the kill below names 8. Unlike a drop id without a
    // record, an unknown monster is passed over without an error.
    UseMonsters({{7, {1}, {1}}});
    Enter();
    LogCapture log;
    manager->SpawnFallItemByMonster(8, {});
    EXPECT_EQ(manager->InPlayCount(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(FallItemTest, ADyingMonsterOfTheShippedTablesLeavesItsCertainDrop) {
    // Bat tier 1 always leaves a small gem (chance 1).
    Enter({50, 50, 0});
    auto* monsters = ostra::MonsterManager::Instance();
    // The session is given the scene's own monster manager, then its records and pools are set up
    // before the first monster is created.
    game->monsterManager = monsters;
    monsters->InitMonsterInfos();
    monsters->InitMonsterPools();
    engine::GameObject* bat = monsters->CreateMonsterInPos(1, {2, 3, 0});
    ASSERT_TRUE(bat);
    auto* m = bat->GetComponent<ostra::MonsterBase>();
    // The monster is killed by hand and no frame runs afterwards, so the gem counted below must
    // come from the kill call itself.
    m->HP = 0;
    monsters->KillMonster(bat);
    // At least one, because this checks the certain drop and makes no claim about what else the
    // record may leave.
    EXPECT_GE(InPlayByKind()[kGemSmall], 1);
}

// ---- what collecting gives ------------------------------------------------------------------

TEST_F(FallItemTest, CollectingGivesExperienceOrCoinsByTheRecordAndItsSound) {
    // The role's two rates and what one drop must then give: expRate raises the experience of
    // gems, pickRate the money of coins. Each case expects 0 in the column its kind does not feed.
    struct Case {
        const char* what;
        int kind;
        float expRate, pickRate;
        int exp, money;
        const char* sound;
    } cases[] = {
        {"small gem", kGemSmall, 0, 0, 1, 0, "GetExp"},
        {"medium gem at +50%: 7 (truncated)", kGemMedium, 0.5f, 0, 7, 0, "GetExp"},
        {"large gem", kGemLarge, 0, 0, 20, 0, "GetExp"},
        {"coin", kCoin, 0, 0, 0, 5, "GetCoin"},
        {"coin pile at +10%: 27 (truncated)", kCoinPile, 0, 0.1f, 0, 27, "GetCoin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enter();
        // Each case's sound is heard: the exclusive time of the last case's is forgotten.
        ostra::AudioMng::Instance()->soundName2NextPlayTime.clear();
        // Set after Enter, which resets both rates to 0. A medium gem then gives 5 * 1.5 = 7.5,
        // kept as 7, and a coin pile 25 * 1.1 = 27.5, kept as 27.
        Role().expRate = c.expRate;
        Role().pickRate = c.pickRate;
        // Enter sets experience back to 0 but leaves the purse alone, so money is compared as a
        // difference.
        const int money = Slot().moneyNum;
        // Start counts add up over the cases, and several share a sound; clearing them lets each
        // case expect exactly one.
        engine::AudioService::Current().nullBackend()->Clear();
        engine::GameObject* drop = Drop(c.kind, {5, 5, 0});
        // Collected by a direct call with no frame run, so neither reach nor flight plays a part
        // in the result.
        manager->ObtainItem(c.kind, drop);
        EXPECT_EQ(Role().exp, c.exp);
        EXPECT_EQ(Slot().moneyNum - money, c.money);
        EXPECT_EQ(Sounds(c.sound), 1);
        EXPECT_FALSE(InPlay(drop)) << "back in its pool";
        EXPECT_EQ(manager->InPlayCount(), 0);
        // Collecting it again gives nothing: it is not in play.
        manager->ObtainItem(c.kind, drop);
        EXPECT_EQ(Role().exp, c.exp);
        EXPECT_EQ(Slot().moneyNum - money, c.money);
    }
}

// ---- reach --------------------------------------------------------------------------------

TEST_F(FallItemTest, AttractionStartsAtTheRadiusUnlessTheKindIsOnlyPickedUp) {
    // A drop's distance from the hero and what a single pickup pass must do with it. Both radii
    // are inclusive: 2.0 flies and 2.01 rests, 0.5 is taken and 0.51 stays.
    struct Case {
        const char* what;
        int kind;
        float distance;
        bool flying, collected;
    } cases[] = {
        {"gem exactly at the attraction radius flies", kGemSmall, 2.0f, true, false},
        {"gem just beyond it rests", kGemSmall, 2.01f, false, false},
        {"gem inside the pickup radius flies rather than being taken at once", kGemSmall, 0.3f, true, false},
        {"pile inside the attraction radius stays", kCoinPile, 1.0f, false, false},
        {"pile exactly at the pickup radius is taken", kCoinPile, 0.5f, false, true},
        {"pile just beyond the pickup radius stays", kCoinPile, 0.51f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Enter({10, -4, 0}, 0.5f, 2.0f);
        // The two border cases land on x 12 and 10.5, which a float holds exactly, so rounding
        // cannot push them to the wrong side of the radius.
        engine::GameObject* drop = Drop(c.kind, {10 + c.distance, -4, 0});
        // The pickup pass runs alone, without a frame, so the flight pass cannot move the drop
        // before its position is compared.
        manager->UpdatePickUpItem();
        EXPECT_EQ(manager->FlyingCount(), c.flying ? 1 : 0);
        EXPECT_EQ(!InPlay(drop), c.collected);
        EXPECT_EQ(Pos(drop), Vector3(10 + c.distance, -4, 0)) << "the pickup pass moves nothing";
        manager->ClearItem();
    }
}

TEST_F(FallItemTest, TheGridFindsWhatAScanOfEveryDropFinds) {
    // Drops scattered over cells, negative coordinates and cell borders; reaches below, at and
    // far beyond the cell width (which rebuilds the grid).
    struct Case {
        // Reach and hero position for one field of drops. The pairs cover a pickup radius larger
        // than the attraction radius, the reverse, and both at 0.
        float pick, appeal;
        Vector3 hero;
        int drops = 600;
    } cases[] = {
        {0.5f, 2.0f, {0, 0, 0}},
        {0.5f, 2.0f, {-7.5f, 12.25f, 0}},
        {3.0f, 1.0f, {4, -4, 0}},
        {0.1f, 9.0f, {-20, -20, 0}},
        {0, 0, {1, 1, 0}},
        {0.5f, 30.0f, {5, 5, 0}},
        {1.0f, 2.0f, {-3, 2, 0}, 2600},  // more drops than twice the first table's chains
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pick " << c.pick << " appeal " << c.appeal << " drops " << c.drops);
        Enter(c.hero, c.pick, c.appeal);
        // The same seed for each case makes the field repeatable, so a failing index names the
        // same drop on the next run.
        engine::RandomSource rng(7);
        std::vector<engine::Ref<engine::GameObject>> drops;
        std::vector<int> kinds;
        for (int i = 0; i < c.drops; ++i) {
            // Every third drop is a pile while the placement alternates by twos, so both kinds
            // occur in both placements: 0 and 3 are piles, 1 and 2 gems, and 0 and 2 lie in the
            // column placement.
            const int kind = i % 3 == 0 ? kCoinPile : kGemSmall;
            // Half on the 4-unit cell borders near the hero, half anywhere within 40 units.
            Vector3 at = i % 2 ? Vector3{rng.Range(-40.0f, 40.0f), rng.Range(-40.0f, 40.0f), 0}
                               : Vector3{c.hero.x + 4.0f * static_cast<float>(rng.Range(-3, 4)),
                                         c.hero.y + rng.Range(-12.0f, 12.0f), 0};
            drops.push_back(Drop(kind, at));
            kinds.push_back(kind);
        }
        int expectFlying = 0, expectTaken = 0;
        std::vector<bool> taken(drops.size());
        for (size_t i = 0; i < drops.size(); ++i) {
            const float d = Dist(Pos(drops[i].Get()), c.hero);
            // The plain scan uses the manager's order of choice: attraction first, pickup second.
            // With pick 3 and appeal 1, a gem at 0.5 flies, a gem at 2 is taken, and a pile is
            // taken at either distance.
            if (d <= c.appeal && kinds[i] != kCoinPile) {
                ++expectFlying;
            } else if (d <= c.pick) {
                taken[i] = true;
                ++expectTaken;
            }
        }
        manager->UpdatePickUpItem();
        EXPECT_EQ(manager->FlyingCount(), expectFlying);
        // A flying drop is still in play; only the taken ones leave the count.
        EXPECT_EQ(manager->InPlayCount(), c.drops - expectTaken);
        // Checked drop by drop, since the totals alone would also agree if the wrong drop had been
        // taken.
        for (size_t i = 0; i < drops.size(); ++i) EXPECT_EQ(!InPlay(drops[i].Get()), taken[i]) << i;
        // With cells at least as wide as the longer reach, everything in reach lies in the hero's
        // cell or one of the eight around it. A reach that outgrows the cell must therefore widen
        // it.
        EXPECT_GE(manager->CellSize(), std::max(c.pick, c.appeal));
        manager->ClearItem();
    }
}

TEST_F(FallItemTest, ARecoilBeyondTheAttractionReachIsTakenByALargerPickupReach) {
    // Attraction 1, pickup 3: the gem takes off at 0.9 and recoils to 1.7, out of the attraction
    // reach, where the pickup reach takes it.
    Enter({0, 0, 0}, 3.0f, 1.0f);
    engine::GameObject* gem = Drop(kGemMedium, {0.9f, 0, 0});
    int frames = 0;
    // The limit on frames ends the loop with a failed expectation, not a hang, if the gem is never
    // taken.
    while (InPlay(gem) && frames < 30) {
        Frame(1 / 64.0f);
        ++frames;
        if (InPlay(gem)) {
            EXPECT_LE(Pos(gem).x, 1.7f + 1e-5f);
        }
    }
    EXPECT_FALSE(InPlay(gem));
    EXPECT_EQ(Role().exp, 5);
    // A step is 9/64, about 0.14: the hop takes the gem from 0.9 to 0.76, and the recoil carries
    // it past 1.0 on the third frame. Being taken in the first frame would mean the pickup reach
    // had won over the attraction.
    EXPECT_GT(frames, 1) << "not before it left the attraction reach";
}

// ---- the flight ---------------------------------------------------------------------------

TEST_F(FallItemTest, TheFlightHopsRecoilsToItsPointAndChasesWithoutPassingTheHero) {
    // Frame length, pickup radius and the longest flight allowed. The radius of 0 can be met only
    // by a drop that lands on the hero exactly, and the long frames have steps that could
    // overshoot.
    struct Case {
        float dt, pick;
        int framesAtMost;
    } cases[] = {
        {1 / 64.0f, 0.5f, 60}, {1 / 64.0f, 0.05f, 60}, {1 / 64.0f, 0.0f, 60}, {1 / 30.0f, 0.5f, 40},
        {0.2f, 0.05f, 10},     {1 / 3.0f, 0.5f, 4},    {1.0f, 0.0f, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt << " pick " << c.pick);
        Enter({0, 0, 0}, c.pick, 2.0f);
        engine::GameObject* drop = Drop(kGemSmall, {1.5f, 0, 0});
        ostra::FallItem* item = Item(drop);
        // Flight speed is 9 units per second, and a frame counts for no more than the engine's
        // maximum delta, so the 1 second case does not move the drop by 9.
        const float step = 9.0f * std::min(c.dt, engine::Time::maximumDeltaTime());
        Frame(c.dt);
        // One frame both starts the flight and makes the hop; a status other than 0 marks a drop
        // in flight.
        ASSERT_NE(item->AnimStatus, 0);
        const engine::Vector2 recoil = item->RecoilPoint();
        EXPECT_NEAR(recoil.x, 2.3f, 1e-5f) << "0.8 beyond the drop, away from the hero";
        // The hop stops at the hero. At 1/64 it ends at 1.5 - 0.14 = 1.36; a step longer than 1.5
        // ends at 0, not on the far side.
        EXPECT_NEAR(Pos(drop).x, std::max(0.0f, 1.5f - step), 1e-5f) << "the one-frame hop toward the hero";
        float farthest = Pos(drop).x;
        int frames = 1;
        while (InPlay(drop) && frames < 200) {
            const float before = Pos(drop).x;
            Frame(c.dt);
            ++frames;
            // Once collected the drop is back in its pool, and its position no longer belongs to
            // the flight.
            if (!InPlay(drop)) break;
            const float now = Pos(drop).x;
            farthest = std::max(farthest, now);
            EXPECT_GE(now, 0.0f) << "never across the hero";
            EXPECT_LE(now, recoil.x + 1e-5f) << "never past the recoil point";
            EXPECT_LE(std::fabs(now - before), step + 1e-5f);
            EXPECT_EQ(Pos(drop).y, 0.0f);
        }
        EXPECT_FALSE(InPlay(drop)) << "collected";
        EXPECT_LE(frames, c.framesAtMost);
        EXPECT_EQ(Role().exp, 1);
        // Checked for short steps only, such as 0.14 at 1/64 and 0.3 at 1/30.
        if (step < 0.8f) {
            EXPECT_NEAR(farthest, 2.3f, 1e-5f) << "the recoil reaches its point";
        }
    }
}

TEST_F(FallItemTest, TheFlightPassStepsEveryFlyingDropOnceAndCollectsEachOnce) {
    // Drops around the hero at staggered distances: in many frames some are collected while
    // their neighbours in the list fly on. None may be skipped (standing still) or stepped twice.
    Enter({0, 0, 0}, 0.5f, 2.0f);
    std::vector<engine::Ref<engine::GameObject>> drops;
    // Radii run from 0.6 to 0.6 + 0.035 * 39 = 1.965, between the pickup radius of 0.5 and the
    // attraction radius of 2, so all forty take off and none is taken at the start.
    for (int i = 0; i < 40; ++i) {
        const float a = static_cast<float>(i) * 0.7f;
        const float r = 0.6f + 0.035f * static_cast<float>(i);
        drops.push_back(Drop(i % 2 ? kGemSmall : kGemMedium, {r * std::cos(a), r * std::sin(a), 0}));
    }
    const float dt = 1 / 64.0f, step = 9 * dt;
    int frames = 0;
    while (manager->InPlayCount() > 0 && frames < 300) {
        std::vector<Vector3> before;
        std::vector<int> status;
        for (auto& d : drops) {
            before.push_back(Pos(d.Get()));
            // The status is read before the frame, since a drop resting at that moment takes off
            // during it and is not yet held to the full step.
            status.push_back(Item(d.Get())->AnimStatus);
        }
        Frame(dt);
        ++frames;
        for (size_t i = 0; i < drops.size(); ++i) {
            if (!InPlay(drops[i].Get()) || status[i] == 0) continue;
            const float moved = Dist(Pos(drops[i].Get()), before[i]);
            ostra::FallItem* item = Item(drops[i].Get());
            // A step is the full step unless it ended on the point the drop was heading for.
            const Vector3 recoil{item->RecoilPoint().x, item->RecoilPoint().y, 0};
            // A step is cut short where it would pass its target, the hero at the origin or the
            // recoil point, so a drop standing on either may have moved less than a full step.
            const bool arrived =
                Dist(Pos(drops[i].Get()), {0, 0, 0}) < 1e-5f || Dist(Pos(drops[i].Get()), recoil) < 1e-5f;
            if (!arrived) {
                EXPECT_NEAR(moved, step, 1e-4f) << "drop " << i << " frame " << frames;
            }
            EXPECT_LE(moved, step + 1e-4f) << "drop " << i << " frame " << frames;
        }
        // The list must hold no leftover entries for drops collected in this frame.
        EXPECT_EQ(manager->FlyingCount(), static_cast<int>(manager->_AnimItems.size())) << "compacted";
    }
    EXPECT_EQ(manager->InPlayCount(), 0);
    // 20 + 100 = 120; a drop collected twice would raise the sum and a lost one would lower it.
    EXPECT_EQ(Role().exp, 20 * 1 + 20 * 5) << "each collected exactly once";
}

// ---- pause, the finished battle, clearing ---------------------------------------------------

TEST_F(FallItemTest, WhilePausedDropsInReachAreTakenAndAttractedOnesStandStill) {
    Enter({0, 0, 0}, 0.5f, 2.0f);
    engine::GameObject* pile = Drop(kCoinPile, {0.3f, 0, 0});
    engine::GameObject* gem = Drop(kGemSmall, {1.5f, 0, 0});
    const int money = Slot().moneyNum;
    // The pause stops the flight pass but not the pickup pass: the pile at 0.3 is still taken and
    // the gem at 1.5 still marked as flying.
    game->PauseGame();
    Frames(5);
    EXPECT_FALSE(InPlay(pile)) << "taken within the pickup reach";
    EXPECT_EQ(Slot().moneyNum - money, 25);
    EXPECT_TRUE(InPlay(gem));
    EXPECT_NE(Item(gem)->AnimStatus, 0) << "its flight has begun";
    EXPECT_EQ(Pos(gem), Vector3(1.5f, 0, 0)) << "but it does not move";
    // The flight begun during the pause carries on from where the gem stood.
    game->ResumeGame();
    Frames(60);
    EXPECT_FALSE(InPlay(gem));
}

TEST_F(FallItemTest, NothingIsCollectedOrAttractedOnceTheBattleHasFinished) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        Enter({0, 0, 0}, 0.5f, 2.0f);
        Role().level = 1;  // a gem would level up: over the result screen it must not
        engine::GameObject* flying = Drop(kGemLarge, {1.0f, 0, 0});
        Frame();
        ASSERT_NE(Item(flying)->AnimStatus, 0);
        const Vector3 stopped = Pos(flying);
        // These two are placed after the frame, so no pass has seen them before the battle ends.
        // The pile lies within the pickup reach and the gem at 1.5 within the attraction reach.
        engine::GameObject* pile = Drop(kCoinPile, {0.2f, 0, 0});
        engine::GameObject* resting = Drop(kGemLarge, {0, 1.5f, 0});
        level->LevelFinish(won);
        // With any pause lifted, what keeps the drops still is the finished battle itself.
        game->ResumeGame();
        // Forgets earlier calls, so that an award screen found below was opened after the finish.
        calls.clear();
        Frames(40);
        EXPECT_TRUE(InPlay(flying) && InPlay(pile) && InPlay(resting));
        EXPECT_EQ(Pos(flying), stopped);
        EXPECT_EQ(Item(resting)->AnimStatus, 0);
        EXPECT_EQ(Role().exp, 0);
        EXPECT_FALSE(Called("Open " + std::string(ostra::UIName::OstraAwardSelect)));
        manager->ClearItem();
    }
}

TEST_F(FallItemTest, ClearingForgetsEveryDropAndTheNextBattleStartsWithout) {
    Enter({0, 0, 0});
    // All five kinds at x 0 to 1.5, within the attraction radius, so the clear meets resting piles
    // and flying gems together.
    for (int i = 0; i < 30; ++i) Drop(i % 5 + 1, {static_cast<float>(i % 6) * 0.3f, 0, 0});
    Frame();
    ASSERT_GT(manager->FlyingCount(), 0);
    game->ReplayGame();
    EXPECT_EQ(manager->InPlayCount(), 0);
    EXPECT_EQ(manager->FlyingCount(), 0);
    for (auto& [id, list] : manager->_fallItems) EXPECT_TRUE(list.empty()) << id;
    // A drop that had survived the clear would be in reach of the hero and show up as experience
    // here.
    Frames(10);
    EXPECT_EQ(Role().exp, 0);
    engine::GameObject* again = Drop(kGemSmall, {0.2f, 0, 0});
    Frames(30);
    EXPECT_FALSE(InPlay(again)) << "drops work after the clear";
    EXPECT_EQ(Role().exp, 1);
}

TEST_F(FallItemTest, AClearFromAPickupsLevelUpEndsThePassesSafely) {
    // The level-up a gem sets off opens the award choice; here that opening clears the drops,
    // while both passes are still walking them.
    Enter({0, 0, 0}, 1.0f, 0.5f);
    Role().level = 1;
    // The clear runs inside the call that opens the screen, so it empties the lists while the
    // collecting pass is still on the stack.
    screens->onOpen = [this](const std::string& name) {
        if (name == ostra::UIName::OstraAwardSelect) manager->ClearItem();
    };
    // Distances 0.6 to 0.75, beyond the attraction radius of 0.5 but within the pickup radius of
    // 1, so the pickup pass takes these.
    for (int i = 0; i < 20; ++i) Drop(kGemLarge, {0.05f * static_cast<float>(i % 10), 0.6f, 0});
    // Distances 0.1 to about 0.21, inside the attraction radius, so these take off and belong to
    // the flight pass.
    for (int i = 0; i < 20; ++i) Drop(kGemLarge, {0.01f * static_cast<float>(i), 0.1f, 0});
    Frames(3);
    EXPECT_EQ(manager->InPlayCount(), 0);
    EXPECT_EQ(manager->FlyingCount(), 0);
    // Shows that a level-up did happen; without one the clear under test would never have run.
    EXPECT_GE(Role().level, 2);
}

// ---- templates ----------------------------------------------------------------------------

TEST_F(FallItemTest, EveryShippedDropKindHasATemplateAndAPoolOfFifty) {
    LogCapture log;
    manager->Initialize();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    for (int kind = kGemSmall; kind <= kCoinPile; ++kind) {
        SCOPED_TRACE(kind);
        ASSERT_TRUE(manager->FallItemObjectPool.count(kind));
        ostra::ObjectPool* pool = manager->FallItemObjectPool[kind];
        ASSERT_TRUE(pool && pool->ObjectToPool);
        EXPECT_EQ(pool->AmountToPool, 50);
        EXPECT_TRUE(pool->ObjectToPool->GetComponent<ostra::FallItem>());
    }
}

TEST_F(FallItemTest, AKindWhoseTemplateDoesNotLoadIsLoggedAndSkipped) {
    // Record 2 names a prefab that does not exist, record 3 one that loads but has no FallItem on
    // it. Both must be refused alike, and record 4 after them must still get its pool.
    Replace<ostra::FallItemTemplate>(R"({"records": [
        {"id": 1, "prefabPath": "Prefab/FallItem/ExpGemSmall", "type": 1, "value": 1, "nearGet": 0},
        {"id": 2, "prefabPath": "Prefab/FallItem/NoSuchGem", "type": 1, "value": 5, "nearGet": 0},
        {"id": 3, "prefabPath": "Prefab/Map/BattleMap", "type": 1, "value": 5, "nearGet": 0},
        {"id": 4, "prefabPath": "Prefab/FallItem/Coin", "type": 2, "value": 5, "nearGet": 0}]})");
    LogCapture log;
    manager->Initialize();
    EXPECT_EQ(log.Count(LogLevel::Error, "drop 2 has no template"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "drop 3 has no template"), 1) << "a template without a FallItem";
    EXPECT_TRUE(manager->FallItemObjectPool.count(1));
    EXPECT_FALSE(manager->FallItemObjectPool.count(2));
    EXPECT_FALSE(manager->FallItemObjectPool.count(3));
    EXPECT_TRUE(manager->FallItemObjectPool.count(4));
    Enter();
    // Drops the messages of Initialize, so the count below is the failed spawn's own.
    log.Clear();
    EXPECT_FALSE(Drop(2, {}));
    EXPECT_EQ(log.Count(LogLevel::Error, "Error Exp item id"), 1);
    EXPECT_TRUE(Drop(4, {}));
}

// ---- the purse ----------------------------------------------------------------------------

// Reads the roster file inside the frame, after the battle frame's steps.
class DiskPurseProbe : public engine::Component {
    OSTRA_COMPONENT(DiskPurseProbe, engine::Component)
public:
    void LateUpdate() override {
        // A fresh record is loaded from storage each time, so the value is what the file holds and
        // not the purse in memory.
        ostra::RoleSlotData onDisk;
        ostra::StorageHelp::Load(onDisk);
        seen.push_back(onDisk.moneyNum);
    }
    // One entry for each frame the probe has run, in order.
    std::vector<int> seen;
};

TEST_F(FallItemTest, CoinsOfOneFrameWriteTheRosterFileOnceAtTheFramesEnd) {
    Enter({0, 0, 0}, 0.5f, 2.0f);
    Slot().AddMoney(0);  // the file as it starts
    auto* probe = engine::GameObject::Create("Probe")->AddComponent<DiskPurseProbe>();
    Frame();
    const int start = Slot().moneyNum;
    const int saves = manager->PurseSaves();
    // The farthest pile is about 0.24 from the hero, so all twelve are within the pickup radius
    // and are taken in the same frame.
    for (int i = 0; i < 12; ++i) Drop(kCoinPile, {0.1f, 0.02f * static_cast<float>(i), 0});
    probe->seen.clear();
    Frame();
    EXPECT_EQ(Slot().moneyNum, start + 12 * 25) << "every coin in the purse at once";
    ASSERT_EQ(probe->seen.size(), 1u);
    // The probe's LateUpdate still reads the old amount although the purse has all 300 coins: the
    // write comes after it, once the frame's coins are all in.
    EXPECT_EQ(probe->seen[0], start) << "not yet written inside the frame";
    EXPECT_EQ(manager->PurseSaves(), saves + 1) << "one write for twelve coins";
    ostra::RoleSlotData onDisk;
    ostra::StorageHelp::Load(onDisk);
    EXPECT_EQ(onDisk.moneyNum, Slot().moneyNum) << "the file after the frame is the purse";
    Frames(3);
    EXPECT_EQ(manager->PurseSaves(), saves + 1) << "frames without coins write nothing";
    // Outside a frame a coin is written at once.
    manager->ObtainItem(kCoin, Drop(kCoin, {9, 9, 0}));
    ostra::StorageHelp::Load(onDisk);
    EXPECT_EQ(onDisk.moneyNum, start + 12 * 25 + 5);
}

// A crowd's coins come in nearly every frame: while the battle runs the file is written at most
// once a second of play (the coins between wait in the purse, and are written when the second is
// over), and at once when the battle has finished or the manager goes.
TEST_F(FallItemTest, WhileTheBattleRunsThePurseIsWrittenAtMostOnceASecond) {
    Enter({0, 0, 0}, 0.5f, 2.0f);
    const int saves = manager->PurseSaves();
    // One pile within reach and one frame of 1/60 second: 25 coins reach the purse with each call.
    auto coinFrame = [&] {
        Drop(kCoinPile, {0.1f, 0, 0});  // taken in the frame it lies there
        Frame(1.0f / 60);
    };
    auto onDisk = [] {
        ostra::RoleSlotData record;
        ostra::StorageHelp::Load(record);
        return record.moneyNum;
    };
    coinFrame();
    EXPECT_EQ(manager->PurseSaves(), saves + 1) << "the first coins are written at the frame's end";
    const int written = onDisk();
    EXPECT_EQ(written, Slot().moneyNum);
    // 58 more frames with coins: under a second since the write.
    for (int i = 0; i < 58; ++i) coinFrame();
    EXPECT_EQ(manager->PurseSaves(), saves + 1);
    EXPECT_EQ(Slot().moneyNum, written + 58 * 25) << "the purse has every coin";
    EXPECT_EQ(onDisk(), written) << "the file waits";
    // The second runs out in frames without coins: what waited is written, once.
    Frames(3, 1.0f / 60);
    EXPECT_EQ(manager->PurseSaves(), saves + 2);
    EXPECT_EQ(onDisk(), Slot().moneyNum);
    // The battle finishes: what came in since the last write is written at once.
    coinFrame();
    // The interval started again with the last write, so this coin has to wait.
    EXPECT_EQ(manager->PurseSaves(), saves + 2);
    level->LevelFinish(true);
    Frame(1.0f / 60);
    EXPECT_EQ(manager->PurseSaves(), saves + 3);
    EXPECT_EQ(onDisk(), Slot().moneyNum);
    // Coins the manager still holds when it goes are written then.
    Enter({0, 0, 0}, 0.5f, 2.0f);
    coinFrame();
    // The first frame's coins may be written at once, as at the start of this test; the second
    // frame's then have to wait, which leaves something unwritten for the manager to hold.
    coinFrame();
    EXPECT_NE(onDisk(), Slot().moneyNum);
    engine::DestroyImmediate(manager);
    // The manager is gone, so the fixture must not keep a pointer to it.
    manager = nullptr;
    EXPECT_EQ(onDisk(), Slot().moneyNum);
}

}  // namespace
