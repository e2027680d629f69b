// The ground that follows the hero (the four move rows, the slot deal, the hero on the centre
// line, no hero) and the hit feedback (damage-number tiers, reuse and cap, angles, the health
// fraction, flash and fade sequences that end with their renderer).

#include "MonsterWorld.h"

#include "game/monsters/DamageNumbers.h"
#include "game/monsters/DamageText.h"
#include "game/monsters/MapManager.h"
#include "game/monsters/OstraHelper.h"

#include "engine/core/Log.h"
#include "engine/core/Objects.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/Tween.h"

using namespace ostra;
using engine::Vector2;
using engine::Vector3;
using monsters_test::MonsterWorld;

namespace {

// Sets up a three by three ground with cells of 10 around the origin and a hero to move about. The
// tests place the hero, call ConnectMap themselves and read the centre, the shift and the swap
// count.
class Ground : public MonsterWorld {
protected:
    void SetUp() override {
        MonsterWorld::SetUp();
        map = MapManager::Instance();
        ASSERT_TRUE(map);
        // Three cells of 10 make 30 a side. The cell size is also the distance at which the ground
        // moves: a hero at 9.9 leaves it alone, one at 10 does not.
        map->MapWidth = map->MapHeight = 30;
        map->CellWidth = map->CellHeight = 10;
        map->MapCenterPos = {0, 0};
        // Remembers the tiles in their first order. ConnectMap reorders MapChilds, so this list is
        // what still identifies a tile after a swap.
        for (int i = 0; i < 9; ++i) tiles.push_back(map->MapChilds[static_cast<size_t>(i)].Get());
        game->state = GameState::Gaming;
        role->LoadRole(RoleType{1});
    }
    void HeroAt(Vector2 p) { role->hero->transform()->SetLocalPosition({p.x, p.y, 0}); }
    MapManager* map = nullptr;
    std::vector<engine::GameObject*> tiles;
};

}  // namespace

// The 0.5 in the moving cases keeps the hero off the centre line. From (10, 0.5) the centre goes
// to (10, 10), leaving the hero 9.5 below it, within one cell, so the second call has nothing to
// do.
TEST_F(Ground, FollowsTheHeroOneTileDiagonallyByTheFourRows) {
    struct Case {
        Vector2 hero;
        Vector2 centre;
        int offX, offY;
    } cases[] = {
        {{9.9f, 0}, {0, 0}, 0, 0},          // inside: nothing
        {{10, 0.5f}, {10, 10}, -1, 1},      // dx > 0, dy >= 0
        {{10, -0.5f}, {10, -10}, -1, -1},   // dx > 0, dy < 0
        {{-10, 0.5f}, {-10, 10}, 1, 1},     // dx <= 0, dy >= 0
        {{-0.5f, -10}, {-10, -10}, 1, -1},  // dx <= 0, dy < 0
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.hero.x << "," << k.hero.y);
        map->MapCenterPos = {0, 0};
        // Centre and shift start afresh for each case, while swapTime runs on through the whole
        // table and is therefore compared with its value before the call.
        map->indexOffsetX = map->indexOffsetY = 0;
        const int swaps = map->swapTime;
        HeroAt(k.hero);
        engine::LogCapture log;
        map->ConnectMap();
        EXPECT_EQ(map->MapCenterPos, k.centre);
        EXPECT_EQ(map->indexOffsetX, k.offX);
        EXPECT_EQ(map->indexOffsetY, k.offY);
        // One axis is enough to tell: in every moving row of the table both shifts are non-zero.
        const bool moved = k.offX != 0;
        EXPECT_EQ(map->swapTime, swaps + (moved ? 1 : 0));
        // One line for each of the nine tiles when the ground moves, none otherwise.
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "变换后的index"), moved ? 9 : 0);
        // Then nothing until the hero walks on.
        map->ConnectMap();
        EXPECT_EQ(map->MapCenterPos, k.centre);
    }
}

TEST_F(Ground, TheDealPutsEachTileInItsNewSlotAroundTheNewCentre) {
    HeroAt({10, 0.5f});  // right and up: shift -1, +1
    map->ConnectMap();
    // Slot 5 is row 1, column 2, counting from zero. Adding the shift (-1, +1) gives row 0, column
    // 3, which wraps to column 0: the former tile 0. Slot 6, row 2 and column 0, gets row 1,
    // column 1 in the same way: tile 4.
    EXPECT_EQ(map->MapChilds[5].Get(), tiles[0]);
    EXPECT_EQ(map->MapChilds[6].Get(), tiles[4]);
    for (int i = 0; i < 9; ++i) {
        // CalMapPos counts rows and columns from one, so slot 5 is asked for as (2, 3).
        const Vector2 want = map->CalMapPos(i / 3 + 1, i % 3 + 1);
        const Vector3 p = map->MapChilds[static_cast<size_t>(i)]->transform()->localPosition();
        EXPECT_EQ(Vector2(p.x, p.y), want) << i;
        EXPECT_EQ(p.z, 1.0f) << "z stays";
    }
    // Fixed numbers, so that the loop above does not merely compare CalMapPos with itself: around
    // the centre (10, 10) these opposite corners lie one cell away on both axes.
    EXPECT_EQ(map->CalMapPos(1, 1), Vector2(20, 0));
    EXPECT_EQ(map->CalMapPos(3, 3), Vector2(0, 20));
}

// With the four diagonal rows alone, a hero at (0, 10) would pull the centre to (-10, 10), then to
// (0, 20), then back to (-10, 10), without end, being a full cell away each time. On a centre line
// the ground must move along one axis only.
TEST_F(Ground, AHeroOnTheCentreLineDoesNotSwapBackAndForth) {
    struct Case {
        Vector2 hero;
        Vector2 settles;
    } cases[] = {{{0, 10}, {0, 10}}, {{0, -10}, {0, -10}}, {{10, 0}, {10, 0}}, {{-10, 0}, {-10, 0}}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.hero.x << "," << k.hero.y);
        map->MapCenterPos = {0, 0};
        HeroAt(k.hero);
        const int swaps = map->swapTime;
        // Ten calls with a hero that stands still: the first may swap, the other nine must not.
        for (int i = 0; i < 10; ++i) map->ConnectMap();
        EXPECT_EQ(map->MapCenterPos, k.settles);
        EXPECT_EQ(map->swapTime, swaps + 1);
    }
}

TEST_F(Ground, WithNoHeroTheGroundStays) {
    role->DestroyRole();
    // Far from the origin on purpose: if a missing hero were read as standing at (0, 0), it would
    // be more than a cell away and drag the ground along.
    map->MapCenterPos = {40, 40};
    for (int i = 0; i < 5; ++i) map->ConnectMap();
    EXPECT_EQ(map->MapCenterPos, Vector2(40, 40));
}

// The table sits on both sides of each limit: up to 199 is tier 1, 200 to 499 tier 2, from 500
// tier 3. Zero and negative damage fall in the lowest tier and are still shown as written.
TEST_F(MonsterWorld, DamageNumbersTakeTheirTierAndAReusedOneStartsFromWhereItIs) {
    engine::GameObject* holderObject = engine::GameObject::Create("Numbers");
    auto* numbers = holderObject->AddComponent<DamageNumbers>();
    struct Case {
        int damage;
        int tier;
        int size;
        engine::Color color;
    } cases[] = {
        {-50, 1, 4, {1, 1, 1, 1}},          {0, 1, 4, {1, 1, 1, 1}},
        {199, 1, 4, {1, 1, 1, 1}},          {200, 2, 5, {1, 0.92f, 0.016f, 1}},
        {499, 2, 5, {1, 0.92f, 0.016f, 1}}, {500, 3, 7, {1, 0, 0, 1}},
        {100000, 3, 7, {1, 0, 0, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.damage);
        numbers->ShowDamage(k.damage, {1, 2, 0});
        Frame(0.01f);
        // The search can only find the right text because each pass ends with its number returned;
        // there is never a second one.
        DamageText* t = engine::FindObjectOfType<DamageText>();
        ASSERT_TRUE(t);
        EXPECT_EQ(t->TierOf(k.damage), k.tier);
        EXPECT_EQ(t->ShowText->size, static_cast<float>(k.size));
        EXPECT_EQ(t->ShowText->text, std::to_string(k.damage));
        // Alpha is left out of the comparison, since the fade may already have lowered it.
        EXPECT_EQ(engine::Color(t->ShowText->color.r, t->ShowText->color.g, t->ShowText->color.b, 1),
                  k.color);
        Frames(3, 1.0f);  // done: back to the free stack
        EXPECT_EQ(numbers->InFlightCount(), 0);
        // Still one after every pass, so the same object served all the cases. Its alpha must be
        // back at 1, or the next use would start invisible.
        EXPECT_EQ(numbers->FreeCount(), 1);
        EXPECT_EQ(t->ShowText->color.a, 1.0f);
        EXPECT_FALSE(t->gameObject()->activeSelf());
    }
    // Reused far away: it rises from its new place toward the new end only.
    numbers->ShowDamage(7, {50, 50, 0});
    Frames(4, 0.25f);
    DamageText* t = engine::FindObjectOfType<DamageText>();
    ASSERT_TRUE(t);
    const Vector3 p = t->transform()->position();
    EXPECT_NEAR(p.x, 50, 1e-3f);
    EXPECT_GE(p.y, 50.0f);
    // The rise is 2.2 units, so from y = 50 the number may not pass 52.2, wherever its previous
    // use ended.
    EXPECT_LE(p.y, 52.2f + 1e-3f);
}

TEST_F(MonsterWorld, DamageNumbersRiseOnGameTimeFadeOnRealTimeAndAreCapped) {
    engine::GameObject* holderObject = engine::GameObject::Create("Numbers");
    auto* numbers = holderObject->AddComponent<DamageNumbers>();
    numbers->ShowDamage(5, {0, 0, 0});
    game->PauseGame();
    Frames(12, 0.25f);  // 3 s of real time, none of game time
    EXPECT_EQ(numbers->InFlightCount(), 0) << "faded and returned while paused";
    game->ResumeGame();
    numbers->ShowDamage(5, {0, 0, 0});
    Frames(4, 0.25f);
    ASSERT_EQ(numbers->InFlightCount(), 1);
    DamageText* t = engine::FindObjectOfType<DamageText>();
    ASSERT_TRUE(t);
    // Four frames make one second. Out-quad at half time gives 1 - 0.5 * 0.5 = 0.75 of the way, so
    // 1.65 of the 2.2 units.
    EXPECT_NEAR(t->transform()->position().y, 2.2f * 0.75f, 1e-3f) << "half way by out-quad on game time";
    // Over the cap the oldest in flight is taken again; nothing more is made.
    for (int i = 0; i < DamageNumbers::MaxInFlight + 40; ++i) numbers->ShowDamage(i, {0, 0, 0});
    // The number from before the loop is still in flight, so 41 requests exceed the cap and have
    // to take over a running one.
    EXPECT_EQ(numbers->InFlightCount(), DamageNumbers::MaxInFlight);
    EXPECT_EQ(numbers->FreeCount(), 0);
}

TEST(HitFeedbackMath, AnglesAreInRangeForEveryDirection) {
    struct Case {
        Vector2 v;
        float angle;
    } cases[] = {{{1, 0}, 0},     {{0, 1}, 90}, {{-1, 0}, 180},  {{0, -1}, 270},           {{1, -1}, 315},
                 {{-1, -1}, 225}, {{0, 0}, 0},  {{-0.0f, 0}, 0}, {{1e-30f, -1e-30f}, 315}, {{1, -1e-9f}, 0}};
    // The last cases are the traps. Squaring 1e-30 underflows to zero in float, yet that vector
    // still has a direction. An angle a hair below 360 rounds to 360 as a float and must come out
    // as 0. A zero vector gives 0, even with a negative zero in x.
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.v.x << "," << k.v.y);
        const float a = OstraHelper::GetAngleByVector(k.v);
        EXPECT_GE(a, 0.0f);
        EXPECT_LT(a, 360.0f);
        EXPECT_NEAR(a, k.angle, 1e-3f);
    }
    // A quarter turn clockwise: (x, y) becomes (y, -x).
    EXPECT_EQ(OstraHelper::GetVerticalVector2({1, 2}), Vector2(2, -1));
    EXPECT_FALSE(OstraHelper::IsEliteMonster(999));
    EXPECT_TRUE(OstraHelper::IsEliteMonster(1000));
}

// Integer division would turn 30/120 into 0 instead of 0.25. Health below zero or above the
// maximum is clamped, and a maximum of zero or less gives an empty bar instead of a division.
TEST(HitFeedbackMath, TheHealthFractionDividesAsFloatsWithinZeroAndOne) {
    struct Case {
        int hp, max;
        float fill;
    } cases[] = {{30, 120, 0.25f}, {1, 3, 1.0f / 3}, {0, 100, 0}, {-5, 100, 0},
                 {150, 100, 1},    {10, 0, 0},       {10, -4, 0}};
    for (const Case& k : cases)
        EXPECT_FLOAT_EQ(OstraHelper::HealthFraction(k.hp, k.max), k.fill) << k.hp << "/" << k.max;
}

TEST_F(MonsterWorld, FlashAndFadeSequencesEndWithTheirRendererOrWhenDone) {
    // Only the difference counts, so tweens already running in the scene do not disturb the test.
    const int baseline = engine::Tween::ActiveCount();
    engine::GameObject* a = engine::GameObject::Create("A");
    auto* ra = a->AddComponent<engine::SpriteRenderer>();
    engine::GameObject* b = engine::GameObject::Create("B");
    auto* rb = b->AddComponent<engine::SpriteRenderer>();
    int resets = 0, deaths = 0;
    OstraHelper::FlashColor(ra, {1, 0, 0, 1}, 0.1f, [&] { ++resets; });
    OstraHelper::Evanish(ra, 0.3f, [&] { ++deaths; });
    OstraHelper::FlashColor(rb, {1, 0, 0, 1}, 0.1f, [&] { ++resets; });
    OstraHelper::Evanish(rb, 0.3f, [&] { ++deaths; });
    EXPECT_EQ(engine::Tween::ActiveCount(), baseline + 4);
    // Destroyed with both its sequences running. They must stop without calling back, which is why
    // each counter ends at 1 and not 2.
    engine::Destroy(b);
    // 1.5 seconds, well past the 0.3 second fade.
    Frames(30, 0.05f);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(ra->color.a, 0.0f);
    EXPECT_EQ(engine::Tween::ActiveCount(), baseline);
}
