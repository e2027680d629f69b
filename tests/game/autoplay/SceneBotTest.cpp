// The bot in the shipped game scene: it sees the real battle (the hero where the session says,
// the monsters the manager's index holds, the shots in flight), keeps the hero away from them through the input
// alone, and its per-frame work allocates nothing once its buffers have grown. Allocations are
// counted by replacing the global allocation functions in this test program, as
// tests/game/hero/UpkeepAllocationTest does.

#include "game/autoplay/AutoplayInput.h"
#include "game/autoplay/BattleSight.h"
#include "game/autoplay/FallItemDropSight.h"
#include "game/autoplay/SceneBattleView.h"
#include "game/core/GameManager.h"
#include "game/core/IScreenStack.h"
#include "game/core/LevelManager.h"
#include "game/drops/FallItemManager.h"
#include "game/data/BulletType.h"
#include "game/monsters/MBulletSpawner.h"
#include "game/monsters/MonsterBase.h"
#include "game/monsters/MonsterManager.h"
#include "game/persist/DataMng.h"

#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "support/CountingAllocator.h"

namespace {

using namespace ostra;

// Takes what the bot feeds, without a service behind it.
class NullFeed final : public engine::InputFeed {
public:
    void KeyDown(engine::KeyCode) override { ++events; }
    void KeyUp(engine::KeyCode) override { ++events; }
    void Pointer(const engine::PointerEvent&) override { ++events; }
    void Text(const std::string&) override { ++events; }
    void GamepadAxisValue(engine::GamepadAxis, float) override { ++events; }
    void GamepadButtonState(engine::GamepadButton, bool) override { ++events; }
    int events = 0;
};

// The screens land with the front end; the game has a screen stack, and without one every look for
// the award choice would search the scene.
class TestScreens : public IScreenStack {
    OSTRA_COMPONENT(TestScreens, IScreenStack)
public:
    engine::Component* Open(const std::string&) override { return nullptr; }
    void Close(const std::string&) override {}
    engine::Component* GetUIByName(const std::string&) const override { return nullptr; }
};

class SceneBotTest : public ostra_test::EngineFixture {
protected:
    void SetUp() override {
        engine::Application::SetPersistentDataPath(engine::FileSystem::Combine(dir.path(), "data"));
        DataMng::ResetInstance();
        engine::Random::InitState(9);
        ASSERT_TRUE(engine::SceneManager::LoadScene("Game"));
        Frame();
        game = GameManager::Instance();
        ASSERT_TRUE(game);
        engine::GameObject::Create("Screens")->AddComponent<TestScreens>();
        game->EnterGame(0);
    }
    void TearDown() override {
        DataMng::ResetInstance();
        engine::Application::ResetPersistentDataPath();
    }
    ostra_test::TempDir dir;
    GameManager* game = nullptr;
};

TEST_F(SceneBotTest, SeesTheBattleAndKeepsTheHeroClearOfTheCrowd) {
    SceneBattleView view;
    BattleSight sight;
    view.Look(sight);
    EXPECT_TRUE(sight.inBattle);
    EXPECT_FALSE(sight.paused);
    EXPECT_EQ(sight.heroHealth, 1.0f);

    auto& bot = static_cast<AutoplayInput&>(engine::Input::Service().AddSource(
        std::make_unique<AutoplayInput>(std::make_unique<SceneBattleView>())));
    // Sixteen seconds in 1/64 s frames: the first waves walk in from the ring and come within
    // the bot's danger radius.
    float closest = 1e9f;
    for (int f = 0; f < 16 * 64; ++f) {
        Frame(1.0f / 64);
        const BattleSight& s = bot.sight();
        ASSERT_TRUE(s.inBattle) << "frame " << f;
        if (!s.monsters.empty())
            closest = std::min(closest, engine::Vector2::Distance(s.monsters[0], s.hero));
    }
    const BattleSight& s = bot.sight();
    ASSERT_FALSE(s.monsters.empty()) << "no monster came";
    EXPECT_LE(s.monsters.size(), static_cast<size_t>(SceneBattleView::kMonstersSeen));
    // The bot looks in the input phase, before the hero's step of the same frame moves it.
    EXPECT_LT(engine::Vector2::Distance(s.hero, static_cast<engine::Vector2>(game->GetPlayerPos())), 0.5f);
    EXPECT_GT(s.hero.magnitude(), 1.0f) << "the hero never moved";
    for (size_t i = 1; i < s.monsters.size(); ++i)
        EXPECT_LE(engine::Vector2::Distance(s.monsters[i - 1], s.hero),
                  engine::Vector2::Distance(s.monsters[i], s.hero) + 1e-4f)
            << "nearest first";
    // The hero was never caught: monsters touch at about a unit.
    EXPECT_GT(closest, 1.0f);
    EXPECT_EQ(DataMng::Instance()->RoleData.GetCurHp(), DataMng::Instance()->RoleData.GetCurMaxHp());
}

TEST_F(SceneBotTest, ItsFrameAllocatesNothingOnceItsBuffersHaveGrown) {
    AutoplayInput bot(std::make_unique<SceneBattleView>());
    NullFeed feed;
    // A crowd around the hero, so that it sees a full view and flees.
    MonsterManager* monsters = MonsterManager::Instance();
    ASSERT_TRUE(monsters);
    for (int i = 0; i < 60; ++i)
        monsters->CreateMonsterInPos(1, MonsterManager::CalculationRadian(game->GetPlayerPos(), 3.0f));
    // And shots flying about it, more than it looks at.
    engine::GameObject* shooter = monsters->CreateMonsterInPos(1, game->GetPlayerPos());
    ASSERT_TRUE(shooter);
    MBulletSpawner spawner(BulletType::MonsterPoint);
    spawner.Prepare(shooter->GetComponent<MonsterBase>());
    for (int i = 0; i < 40; ++i) {
        const float a = static_cast<float>(i) * 0.5f;
        ASSERT_TRUE(spawner.SpawnOne({std::cos(a), std::sin(a)}));
    }
    Frame(1.0f / 64);
    for (int i = 0; i < 10; ++i) bot.Poll(feed);
    ASSERT_EQ(bot.sight().monsters.size(), static_cast<size_t>(SceneBattleView::kMonstersSeen));
    ASSERT_EQ(bot.sight().shots.size(), static_cast<size_t>(SceneBattleView::kShotsSeen));
    const long before = ostra_test::AllocationCount();
    for (int i = 0; i < 200; ++i) bot.Poll(feed);
    EXPECT_EQ(ostra_test::AllocationCount() - before, 0);
    EXPECT_GT(feed.events, 0) << "the bot fed nothing";
}

TEST_F(SceneBotTest, SeesTheMonstersShotsInFlightNearTheHeroWithTheWayTheyFly) {
    MonsterManager* monsters = MonsterManager::Instance();
    ASSERT_TRUE(monsters);
    const engine::Vector2 hero = static_cast<engine::Vector2>(game->GetPlayerPos());
    // A shot appears two units out along its way and one above its monster.
    auto shoot = [&](engine::Vector2 from, engine::Vector2 dir) {
        engine::GameObject* shooter = monsters->CreateMonsterInPos(1, {from.x, from.y, 0});
        ASSERT_TRUE(shooter);
        MBulletSpawner spawner(BulletType::MonsterPoint);
        spawner.Prepare(shooter->GetComponent<MonsterBase>());
        ASSERT_TRUE(spawner.SpawnOne(dir));
    };
    shoot(hero + engine::Vector2{-2, -1}, {1, 0});  // at the hero's left, flying right
    shoot(hero + engine::Vector2{0, 2}, {0, -1});   // a unit above it, flying down
    shoot(hero + engine::Vector2{20, -1}, {0, 1});  // far off: not looked at
    SceneBattleView view;
    BattleSight sight;
    view.Look(sight);
    ASSERT_EQ(sight.shots.size(), 2u);
    EXPECT_NEAR(sight.shots[0].at.x, hero.x, 1e-3f);
    EXPECT_NEAR(sight.shots[0].at.y, hero.y, 1e-3f);
    EXPECT_EQ(sight.shots[0].dir, (engine::Vector2{1, 0}));
    EXPECT_NEAR(engine::Vector2::Distance(sight.shots[1].at, hero), 1.0f, 1e-3f);
    EXPECT_EQ(sight.shots[1].dir, (engine::Vector2{0, -1}));
}

TEST_F(SceneBotTest, SeesTheDropsLyingNearestTheHeroFirstAndNoneThatArePutAway) {
    FallItemManager* drops = FallItemManager::Instance();
    ASSERT_TRUE(drops);
    drops->ClearItem();
    const engine::Vector2 hero{40, 40};  // far from the hero, so that none is picked up
    struct Drop {
        engine::Vector2 at;
        bool putAway;
    };
    const Drop field[] = {{{45, 40}, false},   {{40, 41}, false}, {{30, 40}, false},
                          {{40, 39.5f}, true}, {{41, 41}, false}, {{40, 48}, false}};
    std::vector<engine::GameObject*> made;
    for (const Drop& d : field) {
        engine::GameObject* o = drops->SpawnFallItem(1, {d.at.x, d.at.y, 0});
        ASSERT_TRUE(o);
        made.push_back(o);
    }
    for (size_t i = 0; i < std::size(field); ++i)
        if (field[i].putAway) drops->DespawnFallItem(1, made[i]);

    FallItemDropSight sight;
    std::vector<engine::Vector2> seen;
    struct Case {
        int count;
        std::vector<engine::Vector2> want;
    };
    const Case cases[] = {
        {3, {{40, 41}, {41, 41}, {45, 40}}},
        {10, {{40, 41}, {41, 41}, {45, 40}, {40, 48}, {30, 40}}},
        {0, {}},
    };
    for (const Case& c : cases) {
        sight.NearestDrops(hero, c.count, seen);
        ASSERT_EQ(seen.size(), c.want.size()) << "count " << c.count;
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_NEAR(seen[i].x, c.want[i].x, 1e-4f) << "count " << c.count << ", drop " << i;
            EXPECT_NEAR(seen[i].y, c.want[i].y, 1e-4f) << "count " << c.count << ", drop " << i;
        }
    }
    drops->ClearItem();
    sight.NearestDrops(hero, 8, seen);
    EXPECT_TRUE(seen.empty()) << "a cleared field shows nothing";
}

}  // namespace
