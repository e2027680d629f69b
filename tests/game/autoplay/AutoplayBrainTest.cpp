/*
 * Drives the bot from its decision up to the input it feeds. The first tests hand a made-up
 * BattleSight to an AutoplayBrain and check the heading or award card that Think returns; headings
 * are in degrees, 0 to the right and 90 up, and most tables place things relative to the hero. A
 * brain remembers whether it is fleeing, so table cases each build a new one. The later tests put
 * an AutoplayInput into the input service behind a FakeView: a test edits its world, runs a frame
 * and reads the stick, keys or pointer the game would see.
 */
#include "game/autoplay/AutoplayBrain.h"
#include "game/autoplay/AutoplayInput.h"
#include "game/autoplay/BattleSight.h"
#include "game/autoplay/BattleView.h"
#include "game/autoplay/FrontEndPilot.h"

#include "support/EngineFixture.h"

#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vector2;
using ostra::AutoplayBrain;
using ostra::AwardType;
using ostra::BattleSight;

// Fields not set here keep their defaults, which the brain takes for an unpaused battle with a
// healthy hero: cases that leave heroHealth alone still expect it to fight.
BattleSight InBattle(Vector2 hero = {}) {
    BattleSight s;
    s.inBattle = true;
    s.hero = hero;
    return s;
}

// The brain that only flees and seeks drops, as it was before it learnt to turn on a monster;
// the steering cases below are about that half.
AutoplayBrain::Tuning FleeOnly() {
    AutoplayBrain::Tuning t;
    // Danger begins at 6 units and, once fleeing, calm returns only past 6 + 2 = 8. The hysteresis
    // test places its monsters at 7 and 8.5 to fall on either side of that second limit, so change
    // these numbers together with it.
    t.dangerRadius = 6.0f;
    t.calmMargin = 2.0f;
    t.fightCrowd = -1;
    return t;
}

// The result lies in -180..180. The zero vector gives 0, the same as a move to the right, so
// standing still has to be recognised by comparing with Vector2{}, not by its angle.
float Angle(Vector2 v) { return std::atan2(v.y, v.x) * engine::kRad2Deg; }

TEST(AutoplayBrain, SteersAwayFromWhatPressesAndTowardDropsWhenTheWayIsClear) {
    struct Case {
        const char* what;
        std::vector<Vector2> monsters;
        std::vector<Vector2> drops;
        // The heading wanted, within a sector of +-tolerance degrees; NAN: standing still.
        float heading;
        float tolerance;
    };
    const Case cases[] = {
        {"one monster to the right", {{2, 0}}, {}, 180, 25},
        {"one monster above, far inside the radius", {{0, 5}}, {}, -90, 25},
        {"monsters left and right: out through a side", {{-2, 0}, {2, 0}}, {}, 90, 95},
        {"a crowd on three sides: out the open one",
         {{2, 0}, {0, 2}, {0, -2}, {1.5f, 1.5f}, {1.5f, -1.5f}},
         {},
         180,
         25},
        {"nothing near: stand", {{20, 0}, {0, -9}}, {}, NAN, 0},
        {"a drop to the left, no danger", {}, {{-4, 0}}, 180, 12},
        {"a drop beyond a close monster is not worth walking into it", {{1, 0}}, {{4, 0}}, 180, 60},
        {"a drop out of sight: stand", {}, {{30, 0}}, NAN, 0},
    };
    for (const Case& c : cases) {
        AutoplayBrain brain(FleeOnly());
        // The hero stands off the origin and the table's positions are added to its own, so a
        // brain that measured from the origin instead of from the hero would fail.
        BattleSight s = InBattle({10, -3});
        for (Vector2 m : c.monsters) s.monsters.push_back(s.hero + m);
        for (Vector2 p : c.drops) s.drops.push_back(s.hero + p);
        const ostra::BotDecision d = brain.Think(s);
        // Card numbers count from 1; 0 means that no card is to be tapped, as no award choice is
        // open here.
        EXPECT_EQ(d.awardCard, 0) << c.what;
        // NAN compares unequal to everything, itself included, so the standing cases must be
        // picked out with isnan before any heading is compared.
        if (std::isnan(c.heading)) {
            EXPECT_EQ(d.move, Vector2{}) << c.what;
            continue;
        }
        ASSERT_NEAR(d.move.magnitude(), 1.0f, 1e-5f) << c.what;
        float off = std::fabs(Angle(d.move) - c.heading);
        // Takes the short way round the circle: a move at -170 against a wanted 180 differs by
        // 350, which becomes 360 - 350 = 10 degrees.
        off = std::min(off, 360.0f - off);
        EXPECT_LE(off, c.tolerance) << c.what << ": heading " << Angle(d.move);
    }
}

// The calls on `brain` build on each other: the monster at 3 starts the flight, the one at 7 keeps
// it going, the one at 8.5 ends it. Reordering them would change what the brain remembers and so
// what is tested.
TEST(AutoplayBrain, OnceFleeingItStopsOnlyWellOutsideTheDangerRadius) {
    AutoplayBrain brain(FleeOnly());
    BattleSight s = InBattle();
    s.monsters = {{3, 0}};
    EXPECT_NE(brain.Think(s).move, Vector2{});
    // Just outside the radius: a fleeing hero goes on, a calm one stays.
    s.monsters = {{7, 0}};
    EXPECT_NE(brain.Think(s).move, Vector2{});
    // A brain with no flight behind it sees the same monster at 7 units and stays, which shows
    // that the difference comes from memory and not from the distance.
    AutoplayBrain calm(FleeOnly());
    EXPECT_EQ(calm.Think(s).move, Vector2{});
    s.monsters = {{8.5f, 0}};
    EXPECT_EQ(brain.Think(s).move, Vector2{});
    EXPECT_EQ(brain.Think(s).move, Vector2{});
}

// Uses the default tuning, where fighting is on. Attack cases allow 1 degree, since the hero walks
// straight at its target, while retreats allow 25. The hunt reaches a monster 10 units off but not
// one at 20; the boss is sought even at 30, past a monster only 2 units away.
TEST(AutoplayBrain, TurnsOnAFewMonstersOrTheBossWhileHealthyAndFleesACrowdOrWhenHurt) {
    struct Case {
        const char* what;
        std::vector<Vector2> monsters;
        bool boss;
        Vector2 bossAt;
        float health;
        // The heading wanted, within +-tolerance degrees; NAN: standing still.
        float heading;
        float tolerance;
    };
    const Case cases[] = {
        {"a lone monster to the right: at it", {{2, 0}}, false, {}, 1.0f, 0, 1},
        {"two close: at the nearer", {{0, 2}, {2.5f, 0}}, false, {}, 1.0f, 90, 1},
        {"a lone monster far off: hunted", {{0, -10}}, false, {}, 1.0f, -90, 1},
        {"beyond the hunt radius: stand", {{0, -20}}, false, {}, 1.0f, NAN, 0},
        {"already at it: no closer", {{1, 0}}, false, {}, 1.0f, 180, 25},
        {"hurt: away from it", {{2, 0}}, false, {}, 0.3f, 180, 25},
        {"a crowd of three: away", {{2, 0}, {2, 0.5f}, {2, -0.5f}}, false, {}, 1.0f, 180, 25},
        {"the boss far off, a monster near: the boss", {{0, 2}}, true, {-30, 0}, 1.0f, 180, 1},
    };
    for (const Case& c : cases) {
        AutoplayBrain brain;
        BattleSight s = InBattle({4, 4});
        for (Vector2 m : c.monsters) s.monsters.push_back(s.hero + m);
        s.bossShown = c.boss;
        // Without a boss bossAt is zero, so this puts the boss exactly on the hero; only bossShown
        // tells the brain to disregard it.
        s.boss = s.hero + c.bossAt;
        s.heroHealth = c.health;
        const ostra::BotDecision d = brain.Think(s);
        if (std::isnan(c.heading)) {
            EXPECT_EQ(d.move, Vector2{}) << c.what;
            continue;
        }
        // Must come before the angle check: a hero standing still has angle 0 and would pass for
        // one walking at the monster to the right.
        ASSERT_NE(d.move, Vector2{}) << c.what;
        float off = std::fabs(Angle(d.move) - c.heading);
        off = std::min(off, 360.0f - off);
        EXPECT_LE(off, c.tolerance) << c.what << ": heading " << Angle(d.move);
    }
}

// Headings off a wanted one, in degrees, 0..180.
float Off(Vector2 move, float heading) {
    const float off = std::fabs(Angle(move) - heading);
    return std::min(off, 360.0f - off);
}

// The wanted heading and the avoided one are separate checks, each skipped when NAN. A shot counts
// by its line, not by its nearness alone: one passing 3 units above the hero, or one a unit away
// but flying off, does not stop the fight.
TEST(AutoplayBrain, StepsOutOfTheLineOfAShotAndDoesNotTurnToFightWhileOneComes) {
    using Shot = BattleSight::Shot;
    struct Case {
        const char* what;
        std::vector<Vector2> monsters;
        std::vector<Shot> shots;  // at, relative to the hero; way
        // The heading wanted within +-tolerance degrees; `not` a heading to keep clear of by
        // more than `notBy` degrees (NAN: none).
        float heading, tolerance, avoid, avoidBy;
    };
    const Case cases[] = {
        {"a shot from the right: not along its line toward it", {}, {{{1.5f, 0}, {-1, 0}}}, NAN, 0, 0, 45},
        {"a shot from above: sideways or down, never up", {}, {{{0, 1.5f}, {0, -1}}}, -90, 100, 90, 60},
        {"a shot coming: the lone monster is left alone",
         {{2, 0}},
         {{{0, 1.5f}, {0, -1}}},
         NAN,
         0,
         0,
         45},
        {"a shot flying well past: the lone monster is fought", {{2, 0}}, {{{-3, 3}, {1, 0}}}, 0, 1, NAN, 0},
        {"a shot flying away: the lone monster is fought", {{2, 0}}, {{{0, 1}, {0, 1}}}, 0, 1, NAN, 0},
    };
    for (const Case& c : cases) {
        AutoplayBrain brain;
        BattleSight s = InBattle({-5, 7});
        for (Vector2 m : c.monsters) s.monsters.push_back(s.hero + m);
        // Only the position is shifted by the hero's; the direction is no place and stays as the
        // table gives it.
        for (Shot shot : c.shots) s.shots.push_back({s.hero + shot.at, shot.dir});
        const Vector2 move = brain.Think(s).move;
        ASSERT_NE(move, Vector2{}) << c.what;
        if (!std::isnan(c.heading)) {
            EXPECT_LE(Off(move, c.heading), c.tolerance) << c.what << ": " << Angle(move);
        }
        if (!std::isnan(c.avoid)) {
            EXPECT_GT(Off(move, c.avoid), c.avoidBy) << c.what << ": " << Angle(move);
        }
    }
}

TEST(AutoplayBrain, LeavesADropLyingWhenAMonsterStandsAtItOrOnTheWay) {
    // Only the drops are in question: no fear of the monsters and no turning on them.
    AutoplayBrain::Tuning t;
    // The radii are shrunk until no monster in the table is near enough to be fled, the closest
    // being about 3 units off. With fighting off too, the drop alone can move the hero, so
    // standing still means that the drop was given up.
    t.dangerRadius = 0.5f;
    t.crowdRadius = 0.5f;
    t.keepAway = 0.1f;
    t.fightCrowd = -1;
    struct Case {
        const char* what;
        Vector2 monster;
        bool sought;
    };
    // The drop lies 6 units to the left. A monster 2.5 units beside the way leaves it worth
    // fetching; one 0.8 beside the way, or 1.2 beyond the drop, does not.
    const Case cases[] = {
        {"the way is clear", {6, 6}, true},
        {"a monster beside the way, well clear of it", {-3, 2.5f}, true},
        {"a monster on the way", {-3, 0.8f}, false},
        {"a monster at the drop", {-6.5f, -0.5f}, false},
        {"a monster just past the drop, within reach of it", {-7.2f, 0}, false},
    };
    for (const Case& c : cases) {
        AutoplayBrain brain(t);
        BattleSight s = InBattle({2, 2});
        s.drops = {s.hero + Vector2{-6, 0}};
        s.monsters = {s.hero + c.monster};
        const Vector2 move = brain.Think(s).move;
        if (c.sought) {
            ASSERT_NE(move, Vector2{}) << c.what;
            EXPECT_LE(Off(move, 180), 12) << c.what << ": " << Angle(move);
        } else {
            EXPECT_EQ(move, Vector2{}) << c.what;
        }
    }
}

TEST(AutoplayBrain, LeavesAClosingRingThroughItsGapAndKeepsStillWhileItIsOpen) {
    struct Case {
        const char* what;
        std::vector<float> degrees;  // monsters 7 units off the hero, outside the danger radius
        // The ring matters only in the endless mode; in a stage the same five monsters make the
        // healthy hero attack the nearest.
        bool endless;
        float heading;  // NAN: stands
        // Below zero any move will do: six monsters spaced evenly leave no gap better than
        // another.
        float tolerance;
    };
    const Case cases[] = {
        {"five round it, the gap at 300 degrees", {0, 60, 120, 180, 240}, true, 300, 35},
        {"six evenly round it: it still leaves", {0, 60, 120, 180, 240, 300}, true, NAN, -1},
        {"five on one side: the ring is open", {0, 30, 60, 90, 120}, true, NAN, 0},
        {"four round it: too few for a ring", {0, 90, 180, 270}, true, NAN, 0},
        {"a stage: the healthy hero turns on the nearest", {0, 60, 120, 180, 240}, false, 0, 1},
    };
    for (const Case& c : cases) {
        AutoplayBrain brain;
        BattleSight s = InBattle({1, -1});
        s.endless = c.endless;
        for (float deg : c.degrees) {
            // The exact float comparison is sound because front() is one of the very values looped
            // over, and no case repeats an angle, so just one monster is placed nearer.
            const float a = deg * engine::kPi / 180.0f;
            // The first a little nearer, so that it is the one to turn on.
            const float r = deg == c.degrees.front() ? 6.5f : 7.0f;
            s.monsters.push_back(s.hero + Vector2{std::cos(a), std::sin(a)} * r);
        }
        const Vector2 move = brain.Think(s).move;
        // Has to be asked before the NAN test, since the even ring has a NAN heading as well and
        // would otherwise be expected to stand.
        if (c.tolerance < 0) {
            EXPECT_NE(move, Vector2{}) << c.what;
        } else if (std::isnan(c.heading)) {
            EXPECT_EQ(move, Vector2{}) << c.what << ": " << Angle(move);
        } else {
            ASSERT_NE(move, Vector2{}) << c.what;
            EXPECT_LE(Off(move, c.heading), c.tolerance) << c.what << ": " << Angle(move);
        }
    }
}

TEST(AutoplayBrain, FleeingItSwervesRoundAMonsterItWouldMeet) {
    // Hurt, so that it flees the monster behind it rather than turning on it; straight away from
    // that one lies another, beyond the danger radius, coming at the hero.
    AutoplayBrain brain;
    BattleSight s = InBattle();
    s.heroHealth = 0.3f;
    s.monsters = {{-1.5f, 0}, {4.5f, 0.2f}};
    const Vector2 move = brain.Think(s).move;
    ASSERT_NE(move, Vector2{});
    // Together the two bounds leave a swerve to either side, more than 30 and less than 120
    // degrees off straight right.
    EXPECT_GT(Off(move, 0), 30) << "straight into the one ahead: " << Angle(move);
    EXPECT_GT(Off(move, 180), 60) << "back at the one behind: " << Angle(move);
    // The control: a new brain with only the monster behind it runs straight, so the swerve above
    // is owed to the second monster.
    AutoplayBrain alone;
    s.monsters = {{-1.5f, 0}};
    EXPECT_LE(Off(alone.Think(s).move, 0), 25) << "with the way ahead clear it flees straight";
}

TEST(AutoplayBrain, InTheEndlessWavesItFightsOnlyAStraggler) {
    AutoplayBrain brain;
    BattleSight s = InBattle();
    s.endless = true;
    s.monsters = {{2, 0}};
    EXPECT_LE(Off(brain.Think(s).move, 0), 1) << "a lone monster is fought";
    // The same monster among a wave that has not yet come near.
    s.monsters = {{2, 0}, {0, 7}, {-7, 0.5f}, {0.5f, -7}, {6, 5}};
    const Vector2 move = brain.Think(s).move;
    // Standing is accepted first, because a zero move has angle 0 and would fail the 45 degree
    // check.
    EXPECT_TRUE(move == Vector2{} || Off(move, 0) > 45) << "walked at it: " << Angle(move);
}

TEST(AutoplayBrain, OutsideABattleOrPausedItPressesNothingAndTheAwardChoiceTakesACard) {
    AutoplayBrain brain;
    BattleSight s;
    // Close enough to set the hero moving in a running battle, so the zero moves below come from
    // the battle state and not from an empty field.
    s.monsters = {{1, 0}};
    EXPECT_EQ(brain.Think(s).move, Vector2{}) << "no battle";
    s.inBattle = true;
    s.paused = true;
    EXPECT_EQ(brain.Think(s).move, Vector2{}) << "paused";
    EXPECT_EQ(brain.Think(s).awardCard, 0);
    // The sight is still paused: the award choice is answered during a pause, although steering is
    // not.
    s.awardOpen = true;
    s.offer = {AwardType::AT_Speed, AwardType::AT_Attack, AwardType::AT_HP};
    const ostra::BotDecision d = brain.Think(s);
    EXPECT_EQ(d.move, Vector2{});
    EXPECT_EQ(d.awardCard, 2);
}

// ChooseAward returns a card number counted from 1. Its order shifts with health: AT_Recover loses
// to AT_BulletObtain at 0.6 but beats it at 0.3, while AT_HP already beats it at 0.6.
TEST(AutoplayBrain, AwardLiking) {
    using A = AwardType;
    struct Case {
        std::vector<A> offer;
        float health;
        int card;
    };
    const Case cases[] = {
        {{}, 1.0f, 1},  // the screen does not say: the first card
        {{A::AT_Speed, A::AT_BulletObtain, A::AT_Attack}, 1.0f, 2},
        {{A::AT_HP, A::AT_PickRate, A::AT_OwnBulletAttack}, 1.0f, 3},
        {{A::AT_HP, A::AT_PickRate, A::AT_OwnBulletAttack}, 0.2f, 1},  // hurt: restore first
        {{A::AT_Recover, A::AT_BulletObtain}, 0.3f, 1},
        {{A::AT_MaxNum, A::AT_MaxNum, A::AT_MaxNum}, 1.0f, 1},               // ties keep the first
        {{A::AT_ExpRate, A::AT_CD, A::AT_CD, A::AT_BulletObtain}, 1.0f, 2},  // only three cards
        // Wounded: a heal before a new weapon, but regeneration after it.
        {{A::AT_BulletObtain, A::AT_HP, A::AT_Attack}, 0.6f, 2},
        {{A::AT_Recover, A::AT_BulletObtain, A::AT_Attack}, 0.6f, 2},
        {{A::AT_Recover, A::AT_Attack, A::AT_Speed}, 0.6f, 1},
        // Hurt: more health before damage; healthy, the other way round.
        {{A::AT_Attack, A::AT_HPMax}, 0.3f, 2},
        {{A::AT_HPMax, A::AT_Attack}, 1.0f, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutoplayBrain::ChooseAward(c.offer, c.health), c.card)
            << c.offer.size() << " cards, health " << c.health;
}

// A made-up world the bot looks at.
class FakeView final : public ostra::BattleView {
public:
    explicit FakeView(BattleSight* sight) : sight_(sight) {}
    // Copies the whole sight on each look, so whatever a test changes in its world shows in the
    // next frame.
    void Look(BattleSight& out) override { out = *sight_; }

private:
    // Not owned; the fixture's world has to outlive the looks taken through it.
    BattleSight* sight_;
};

class AutoplayInputTest : public ostra_test::EngineFixture {
protected:
    BattleSight world = InBattle();
    void SetUp() override {
        engine::Input::Service().AddSource(std::make_unique<ostra::AutoplayInput>(
            std::make_unique<FakeView>(&world), AutoplayBrain(FleeOnly())));
    }
};

TEST_F(AutoplayInputTest, WalksWithTheStickAndTapsTheCardKeyOncePerTry) {
    using engine::GamepadAxis;
    using engine::KeyCode;
    world.monsters = {{0, 2}};  // above: walk down, which is stick y positive
    Frame();
    EXPECT_NEAR(engine::Input::GetGamepadAxis(GamepadAxis::LeftX), 0.0f, 1e-5f);
    // The brain's move is (0, -1), downward, but the stick's y grows downward, so the sign is
    // turned and the axis reads +1.
    EXPECT_NEAR(engine::Input::GetGamepadAxis(GamepadAxis::LeftY), 1.0f, 1e-5f);

    world.awardOpen = true;
    world.paused = true;
    world.offer = {AwardType::AT_Speed, AwardType::AT_Speed, AwardType::AT_BulletObtain};
    Frame();
    EXPECT_EQ(engine::Input::GetGamepadAxis(GamepadAxis::LeftY), 0.0f) << "the stick is let go";
    // The third card is the one with AT_BulletObtain, hence the key for 3. It goes down in the
    // same frame that lets go of the stick and comes up in the next.
    EXPECT_TRUE(engine::Input::GetKeyDown(KeyCode::Alpha3));
    Frame();
    EXPECT_TRUE(engine::Input::GetKeyUp(KeyCode::Alpha3));
    int presses = 0;
    // The screen stays open for one whole retry interval, which must hold exactly one further tap.
    for (int i = 0; i < ostra::AutoplayInput::kAwardRetryFrames; ++i) {
        Frame();
        presses += engine::Input::GetKeyDown(KeyCode::Alpha3) ? 1 : 0;
    }
    EXPECT_EQ(presses, 1) << "a screen that stays open is tapped again, not every frame";

    world = BattleSight{};
    Frame();
    EXPECT_FALSE(engine::Input::GetKey(KeyCode::Alpha3));
    EXPECT_EQ(engine::Input::GetGamepadAxis(GamepadAxis::LeftY), 0.0f);
}

// Taps where the front end's button would be, once per frame it is asked.
class TapPilot final : public ostra::FrontEndPilot {
public:
    void Steer(const BattleSight& sight, engine::InputFeed& feed) override {
        ++frames;
        // Latches: a single look at a running battle leaves it true, so the test can check
        // afterwards that the pilot was never asked during one.
        inBattle = inBattle || sight.inBattle;
        feed.Pointer({engine::PointerEvent::Kind::Down, -1, {100, 200}});
    }
    int frames = 0;
    bool inBattle = false;
};

class PilotTest : public ostra_test::EngineFixture {
protected:
    BattleSight world = InBattle();
};

TEST_F(PilotTest, OutsideABattleTheFrontEndPilotTakesTheFrames) {
    auto& bot = static_cast<ostra::AutoplayInput&>(engine::Input::Service().AddSource(
        std::make_unique<ostra::AutoplayInput>(std::make_unique<FakeView>(&world))));
    // The bot is given a plain pointer, so the pilot must stay alive while frames run.
    TapPilot pilot;
    bot.SetFrontEndPilot(&pilot);
    // Makes the brain push the stick in the battle frame; otherwise the last check, that the stick
    // was let go, would prove nothing.
    world.monsters = {{0, 2}};
    Frame();
    EXPECT_EQ(pilot.frames, 0) << "a battle runs: the brain steers";
    world.inBattle = false;
    Frames(3);
    EXPECT_EQ(pilot.frames, 3);
    EXPECT_FALSE(pilot.inBattle);
    // Three frames brought three taps, yet just one is listed: the service keeps the pointer
    // events of the current frame only.
    ASSERT_EQ(engine::Input::pointerEvents().size(), 1u);
    EXPECT_EQ(engine::Input::pointerEvents()[0].position, (Vector2{100, 200}));
    EXPECT_EQ(engine::Input::GetGamepadAxis(engine::GamepadAxis::LeftY), 0.0f) << "the stick was let go";
}

}  // namespace
