// Whole battles as a player plays them: from a fresh data folder the bot taps its way through the
// main menu, the shop, the stage list and the result screens, and steers the battle through the
// input alone. Frames are the command line's 1/64 s and seeds are fixed, so each run is the same.
//
// One battle wins the authored first stage as shipped (120 s, then its boss): about 15 s
// of a sanitised build. The other winning runs only need a won battle to go on from, so they
// shorten every stage to a few seconds and make the boss the weakest monster, which keeps the
// whole way (menus, battle, boss, result, save) and costs a few seconds.

#include "game/autoplay/AutoplayInput.h"
#include "game/autoplay/SceneBattleView.h"
#include "game/autoplay/ScreenPilot.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/ObjectPooler.h"
#include "game/core/UIName.h"
#include "game/data/MonsterTemplate.h"
#include "game/data/OstraLevelTemplate.h"
#include "game/data/TemplateManager.h"
#include "game/framework/OrvTimerManager.h"
#include "game/monsters/MonsterManager.h"
#include "game/persist/DataMng.h"
#include "game/ui/framework/UIManager.h"

#include "support/EngineFixture.h"

#include "engine/core/Config.h"
#include "engine/core/GameObject.h"
#include "engine/core/Objects.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "engine/tween/Tween.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace {

using namespace ostra;

constexpr float kStep = 1.0f / 64.0f;
// A seed on which the bot wins the shipped first stage with the Warrior.
constexpr uint64_t kAuthoredSeed = 3;

class ScreenScenario : public ostra_test::EngineFixture {
protected:
    void SetUp() override {
        engine::Application::SetPersistentDataPath(engine::FileSystem::Combine(dir.path(), "data"));
        engine::Config::LoadFolder(engine::FileSystem::Combine(engine::Application::assetsPath(), "Config"));
        DataMng::ResetInstance();
    }
    void TearDown() override {
        DataMng::ResetInstance();
        engine::Application::ResetPersistentDataPath();
    }

    // The game scene at its main menu, with the bot attached.
    void Start(ScreenPilot::Plan plan, AutoplayBrain brain = AutoplayBrain{}, uint64_t seed = 3) {
        engine::Random::InitState(seed);
        ASSERT_TRUE(engine::SceneManager::LoadScene("Game"));
        auto input = std::make_unique<AutoplayInput>(std::make_unique<SceneBattleView>(), brain);
        auto owned = std::make_unique<ScreenPilot>(plan);
        pilot = owned.get();
        input->SetFrontEndPilot(std::move(owned));
        engine::Input::Service().AddSource(std::move(input));
    }
    // Every stage `seconds` long, with the first stage's boss, made as frail as a bat.
    void ShortStages(int seconds) {
        std::string t = R"({"records": [)";
        for (int i = 0; i < 20; ++i)
            t += (i ? "," : "") + std::string(R"({"id": )") + std::to_string(i) +
                 R"(, "mapPath": "Prefab/Map/BattleMap", "levelTime": )" + std::to_string(seconds) +
                 R"(, "bossId": 2001})";
        auto levels = std::make_unique<OstraLevelTemplate>();
        ASSERT_TRUE(levels->LoadText(t + "]}", "OstraLevelTemplate.json"));
        TemplateManager::Instance()->temps.Add(std::move(levels));

        std::string text;
        ASSERT_TRUE(engine::FileSystem::ReadAllText(
            engine::FileSystem::Combine(engine::Application::assetsPath(), "Data/MonsterTemplate.json"),
            text));
        nlohmann::json monsters = nlohmann::json::parse(text);
        for (nlohmann::json& r : monsters["records"])
            if (r["id"] == 2001) r["hp"] = 20;
        auto table = std::make_unique<MonsterTemplate>();
        ASSERT_TRUE(table->LoadText(monsters.dump(), "MonsterTemplate.json"));
        TemplateManager::Instance()->temps.Add(std::move(table));
        MonsterManager::Instance()->InitMonsterInfos();
    }
    // Frames until `done` holds; false when `limit` frames went by first.
    bool RunUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame(kStep);
        }
        return done();
    }
    static bool InBattle() {
        const GameManager* game = GameManager::Instance();
        const LevelManager* level = LevelManager::Instance();
        return game && game->IsGameRunning() && level && !level->bLevelFinish;
    }
    static bool Finished() {
        const LevelManager* level = LevelManager::Instance();
        return level && level->bLevelFinish;
    }
    static bool ScreenOpen(const char* name) {
        const UIManager* ui = UIManager::Instance();
        return ui && ui->GetUIByName(name) != nullptr;
    }
    // Where a battle stands, for a failure's message.
    static std::string Where() {
        const LevelManager* level = LevelManager::Instance();
        const GameManager* game = GameManager::Instance();
        const UIManager* ui = UIManager::Instance();
        std::string s = level ? "battle time " + std::to_string(level->LevelRunTime) + ", kills " +
                                    std::to_string(level->MonsterKillNum)
                              : "no level";
        if (const MonsterManager* monsters = MonsterManager::Instance()) {
            s += monsters->bBossCreate ? ", boss made" : ", no boss yet";
            if (engine::GameObject* boss = monsters->_BossMonster.Get())
                s += ", boss at " +
                     std::to_string(engine::Vector3::Distance(boss->transform()->position(),
                                                              GameManager::Instance()->GetPlayerPos()));
        }
        if (game)
            s += std::string(", state ") + ToString(game->state) + (game->IsGamePause() ? ", paused" : "");
        if (ui)
            for (const std::string& name : ui->GetStackUINames()) s += ", " + name;
        return s;
    }
    // Reads the roster back from the data folder, as the next start of the game would.
    static RoleSlotData Saved() {
        DataMng::ResetInstance();
        RoleSlotData saved = DataMng::Instance()->RoleSlotData;
        return saved;
    }

    ostra_test::TempDir dir;
    ScreenPilot* pilot = nullptr;
};

TEST_F(ScreenScenario, StageOneIsWonThroughTheMenusAndTheProgressIsSaved) {
    Start({.stage = 1});
    ShortStages(3);
    ASSERT_TRUE(RunUntil(InBattle, 64 * 10)) << "the bot did not get from the menu into a battle";
    EXPECT_EQ(LevelManager::Instance()->CurLevelIndex, 0);
    EXPECT_EQ(GameManager::Instance()->state, GameState::Gaming);
    EXPECT_GE(pilot->taps(), 2) << "the menu and the stage list are both tapped";
    ASSERT_TRUE(RunUntil(Finished, 64 * 90)) << "stage 1 did not end: " << Where();
    ASSERT_TRUE(LevelManager::Instance()->bLevelSuccess) << "the bot lost stage 1";
    EXPECT_GE(LevelManager::Instance()->LevelRunTime, 3.0f) << "won before the boss came";
    ASSERT_TRUE(RunUntil([] { return ScreenOpen(UIName::OstraLevelSuccessUI); }, 64));
    EXPECT_EQ(Saved().CurLevelId, 1) << "the raised progress reaches the file at once";
}

// The shipped tables untouched: 120 s of the first stage's crowd, then its boss, with the
// default hero, from the main menu to the saved progress.
TEST_F(ScreenScenario, TheAuthoredStageOneIsWonWithTheDefaultHeroAndTheProgressIsSaved) {
    Start({}, AutoplayBrain{}, kAuthoredSeed);
    ASSERT_TRUE(RunUntil(InBattle, 64 * 10)) << "the bot did not get from the menu into a battle";
    EXPECT_EQ(DataMng::Instance()->RoleData.ID(), 1) << "a fresh roster fights with the Warrior";
    EXPECT_EQ(LevelManager::Instance()->CurLevelIndex, 0);
    const LevelInfo* stage = LevelManager::Instance()->CurLevelInfo;
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->levelTime(), 120) << "the shipped first stage";
    ASSERT_TRUE(RunUntil(Finished, 64 * 600)) << "stage 1 did not end: " << Where();
    ASSERT_TRUE(LevelManager::Instance()->bLevelSuccess) << "the bot lost stage 1: " << Where();
    EXPECT_GE(LevelManager::Instance()->LevelRunTime, 120.0f) << "won before the boss came";
    EXPECT_GT(LevelManager::Instance()->MonsterKillNum, 100);
    ASSERT_TRUE(RunUntil([] { return ScreenOpen(UIName::OstraLevelSuccessUI); }, 64));
    const RoleSlotData saved = Saved();
    EXPECT_EQ(saved.CurLevelId, 1) << "the won stage reaches the file at once";
    EXPECT_GT(saved.MoneyNum(), 1000) << "the coins of the battle are saved too";
}

TEST_F(ScreenScenario, AWonBattleIsFollowedByAHeroDrawInTheShop) {
    Start({.stage = 1, .menuAfterResult = true, .draws = 1});
    ShortStages(3);
    const int32_t purse = DataMng::Instance()->RoleSlotData.MoneyNum();
    ASSERT_GE(purse, 500) << "a fresh purse pays for a draw";
    // The draw waits for the menu after the first battle: the pilot's first visit to the menu
    // goes to the shop already, so the first battle follows the draw. Either way one draw is
    // bought, and the second battle is entered from the menu the result screen went back to.
    ASSERT_TRUE(RunUntil(InBattle, 64 * 20));
    ASSERT_TRUE(RunUntil(Finished, 64 * 90));
    ASSERT_TRUE(LevelManager::Instance()->bLevelSuccess);
    ASSERT_TRUE(RunUntil(InBattle, 64 * 20)) << "no second battle after the result screen";
    EXPECT_EQ(pilot->drawsDone(), 1);
    const RoleSlotData saved = Saved();
    EXPECT_EQ(saved.PlayerOwn.size(), 2u) << "the draw gave a second hero";
    EXPECT_LE(saved.MoneyNum(), purse - 500 + 200) << "the draw's price was taken and saved";
}

TEST_F(ScreenScenario, ALostBattleShowsTheFailureScreenAndIsPlayedAgain) {
    // A bot that never flees stands in the crowd, as the authored first stage punishes.
    AutoplayBrain::Tuning stand;
    stand.dangerRadius = 0.0f;
    stand.dropRadius = 0.0f;
    stand.ringCount = 1 << 20;
    stand.shotMiss = 0.0f;
    Start({}, AutoplayBrain(stand));
    ASSERT_TRUE(RunUntil(InBattle, 64 * 10));
    ASSERT_TRUE(RunUntil(Finished, 64 * 120)) << "the hero outlived two minutes standing still";
    EXPECT_FALSE(LevelManager::Instance()->bLevelSuccess);
    ASSERT_TRUE(RunUntil([] { return ScreenOpen(UIName::OstraLevelFailUI); }, 64));
    const int tapsAtResult = pilot->taps();
    ASSERT_TRUE(RunUntil(InBattle, 64 * 10)) << "the failure screen's play-on did not start a battle";
    ASSERT_TRUE(RunUntil([] { return !ScreenOpen(UIName::OstraLevelFailUI); }, 64));
    EXPECT_GT(pilot->taps(), tapsAtResult);
    EXPECT_EQ(LevelManager::Instance()->CurLevelIndex, 0) << "a lost stage is played again";
    EXPECT_LT(LevelManager::Instance()->LevelRunTime, 1.0f);
    EXPECT_EQ(Saved().CurLevelId, 0);
}

TEST_F(ScreenScenario, TheEndlessModeOpensAboveTheTenthStage) {
    {
        RoleSlotData& roster = DataMng::Instance()->RoleSlotData;
        roster.CurLevelId = 11;
        ASSERT_TRUE(roster.Save());
        DataMng::ResetInstance();
    }
    Start({.endless = true});
    ASSERT_TRUE(RunUntil(InBattle, 64 * 10)) << "the endless button did not start a battle";
    EXPECT_EQ(GameManager::Instance()->state, GameState::Endless);
    ASSERT_TRUE(
        RunUntil([] { return LevelManager::Instance()->LevelRunTime >= 12.0f || Finished(); }, 64 * 30));
    EXPECT_GE(LevelManager::Instance()->CurWaveNum, 1);
}

TEST_F(ScreenScenario, AnOwnedHeroIsPickedInTheShopBeforeTheStage) {
    {
        RoleSlotData& roster = DataMng::Instance()->RoleSlotData;
        roster.PlayerOwn[2] = 1;
        ASSERT_TRUE(roster.Save());
        DataMng::ResetInstance();
    }
    ASSERT_EQ(DataMng::Instance()->RoleSlotData.selectRoleId, 1);
    Start({.hero = 2, .stage = 1});
    ASSERT_TRUE(RunUntil(InBattle, 64 * 20)) << Where();
    EXPECT_EQ(DataMng::Instance()->RoleSlotData.selectRoleId, 2);
    EXPECT_EQ(DataMng::Instance()->RoleData.ID(), 2) << "the battle is fought with the hero picked";
    // Shop, card, close, stage list, stage.
    EXPECT_GE(pilot->taps(), 5);
}

TEST_F(ScreenScenario, LockedEndlessButtonOnlyShowsItsTip) {
    Start({.endless = true});
    RunUntil([] { return false; }, 64 * 2);
    EXPECT_FALSE(InBattle()) << "the endless mode opened on fresh progress";
    EXPECT_GE(pilot->taps(), 2) << "the pilot keeps trying the button as a player would";
}

// What the ten battles leave behind must be what one leaves behind: objects, tweens, timers and
// pooled copies return to the level they had after the first battle.
TEST_F(ScreenScenario, TenBattlesInARowLeakNothing) {
    Start({.stage = 1});
    ShortStages(2);
    struct Counts {
        size_t objects = 0;
        int tweens = 0;
        int timers = 0;
        size_t pooled = 0;
    };
    auto count = [] {
        Counts c;
        c.objects = engine::SceneManager::GetActiveScene().objectCount();
        c.tweens = engine::Tween::ActiveCount();
        if (auto* timers = engine::FindObjectOfType<OrvTimerManager>()) c.timers = timers->timerCount();
        if (ObjectPooler* pools = ObjectPooler::Instance())
            for (const auto& pool : pools->Pools) c.pooled += pool->Items.size();
        return c;
    };
    Counts baseline;
    for (int b = 0; b < 10; ++b) {
        ASSERT_TRUE(RunUntil(InBattle, 64 * 20)) << "battle " << b << " was not entered";
        ASSERT_TRUE(RunUntil(Finished, 64 * 90)) << "battle " << b << " did not end: " << Where();
        ASSERT_TRUE(RunUntil(
            [] {
                return !InBattle() &&
                       (ScreenOpen(UIName::OstraLevelSuccessUI) || ScreenOpen(UIName::OstraLevelFailUI));
            },
            64 * 2));
        Frames(32, kStep);  // the result screen's open ends
        const Counts now = count();
        if (b == 1) {
            baseline = now;  // the first battles grow the pools to what a battle takes
            ASSERT_GT(baseline.objects, 0u);
            ASSERT_GT(baseline.pooled, 0u) << "no pooled copies to watch";
        }
        if (b <= 1) continue;
        SCOPED_TRACE("after battle " + std::to_string(b + 1));
        EXPECT_LE(now.objects, baseline.objects + baseline.objects / 20);
        EXPECT_LE(now.tweens, baseline.tweens);
        EXPECT_LE(now.timers, baseline.timers);
        EXPECT_LE(now.pooled, baseline.pooled + baseline.pooled / 20);
    }
}

}  // namespace
