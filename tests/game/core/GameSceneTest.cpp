// The shipped game scene: its managers, the references between them, and the battle camera.

#include "game/core/BattleFrame.h"
#include "game/core/GameManager.h"
#include "game/core/IFallItemManager.h"
#include "game/core/IMonsterManager.h"
#include "game/core/IRoleManager.h"
#include "game/core/LevelManager.h"
#include "game/core/ObjectPooler.h"
#include "game/core/OstraGameStart.h"
#include "game/core/WorldManager.h"
#include "game/data/OstraLevelTemplate.h"
#include "game/data/StringManager.h"
#include "game/data/TemplateManager.h"
#include "game/monsters/MonsterManager.h"
#include "game/persist/DataMng.h"

#include "support/EngineFixture.h"

#include "engine/core/Config.h"
#include "engine/core/Objects.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

using namespace ostra;

namespace {

class GameScene : public ostra_test::EngineFixture {
protected:
    void SetUp() override {
        engine::Application::SetPersistentDataPath(engine::FileSystem::Combine(dir.path(), "data"));
        DataMng::ResetInstance();
    }
    void TearDown() override {
        // The instance goes before the path, so none made over the temporary folder stays on for a
        // later test.
        DataMng::ResetInstance();
        engine::Application::ResetPersistentDataPath();
    }
    ostra_test::TempDir dir;
};

}  // namespace

TEST_F(GameScene, HoldsTheManagersWiredToEachOther) {
    // Capturing starts before the load, so errors logged while the scene is built are counted.
    engine::LogCapture log;
    ASSERT_TRUE(engine::SceneManager::LoadScene("Game"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    GameManager* game = GameManager::Instance();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->templManager.Get(), TemplateManager::Instance());
    EXPECT_EQ(game->levelManager.Get(), LevelManager::Instance());
    // ASSERT is used where the next lines dereference the pointer: a missing reference then ends
    // the test instead of crashing it.
    ASSERT_TRUE(game->worldManager);
    ASSERT_TRUE(game->worldManager->worldRoot);
    EXPECT_EQ(game->worldManager->worldRoot->name(), "World");
    EXPECT_EQ(game->GetWorldRoot(), game->worldManager->worldRoot.Get());
    // Wired by the subsystems that bring them: the hero loader and the monster manager are there.
    ASSERT_TRUE(game->roleManager);
    EXPECT_EQ(game->roleManager->gameObject()->name(), "RoleManager");
    EXPECT_TRUE(game->monsterManager);
    EXPECT_EQ(game->monsterManager.Get(), engine::FindObjectOfType<MonsterManager>());
    ASSERT_TRUE(game->fallItemManager);
    EXPECT_EQ(game->fallItemManager->gameObject()->name(), "FallItemManager");

    EXPECT_TRUE(ObjectPooler::Instance());
    EXPECT_TRUE(engine::FindObjectOfType<OstraGameStart>());
    EXPECT_TRUE(engine::FindObjectOfType<StringManager>());
    ASSERT_TRUE(game->templManager);
    // Checked before the first Frame(), so the tables have to be ready when LoadScene returns.
    EXPECT_TRUE(game->templManager->GetTemp<OstraLevelTemplate>()) << "the tables load with the scene";
    EXPECT_EQ(BattleFrame::Current().MemberCount(BattleStep::LevelClock), 1u);

    Frame();
    EXPECT_EQ(game->state, GameState::Waiting);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(GameScene, TheBattleCameraShowsTwentyUnitsOfHeight) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("Game"));
    engine::Camera* camera = engine::Camera::main();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->name(), "Main Camera");
    // orthographicSize is half the height of the view: 2 * 10 = 20 units.
    EXPECT_FLOAT_EQ(camera->orthographicSize, 10.0f);
    // At the 720 x 1280 reference screen: 64 px per unit, so the view is 11.25 units wide and the
    // spawn circle 15 units from the hero lies just outside it.
    engine::Screen::SetSize(720, 1280);
    // 1280 px / 20 units gives 64, and 720 / 64 gives 11.25. Even a corner of the view is only
    // about 11.5 units from its centre, less than the 15 of the spawn circle.
    EXPECT_FLOAT_EQ(camera->pixelsPerUnit(), 64.0f);
    EXPECT_FLOAT_EQ(2 * camera->orthographicSize * camera->aspect(), 11.25f);
    // The size outlives the test, so it is put back here; the checks since SetSize are EXPECT, so
    // a failure still gets to this line.
    engine::Screen::Reset();
}

TEST_F(GameScene, ReloadingTheSceneGivesAFreshSession) {
    ASSERT_TRUE(engine::SceneManager::LoadScene("Game"));
    Frame();
    GameManager* first = GameManager::Instance();
    first->EnterEndlessGame();
    // Two seconds of battle give the first session a state and a clock that would show if they
    // carried over.
    Frames(8, 0.25f);
    ASSERT_TRUE(engine::SceneManager::LoadScene("Game"));
    Frame();
    // Asked for again, because first belonged to the replaced scene and is not used after the
    // reload.
    GameManager* second = GameManager::Instance();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->state, GameState::Waiting);
    EXPECT_EQ(LevelManager::Instance()->LevelRunTime, 0.0f);
    // A clock left from the old scene would make this 2.
    EXPECT_EQ(BattleFrame::Current().MemberCount(BattleStep::LevelClock), 1u);
}
