// The battle session: its states, pause and resume, entering, replaying and leaving battles,
// and the hero position every battle component asks for.

#include "BattleWorld.h"

#include "game/core/UIName.h"
#include "game/framework/AudioMng.h"
#include "game/framework/OrvEventManager.h"
#include "game/framework/OrvEventName.h"

#include "engine/audio/AudioService.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

#include <functional>

using namespace ostra;
using battle_test::BattleWorld;

namespace {

// Counts the two pause events while it lives.
class PauseEvents {
public:
    // Registers both handlers for the lifetime of the object, so the counts cover the span between
    // its construction and its destruction. Tests create it after the setup whose events they do
    // not want counted.
    PauseEvents() {
        OrvEventManager::Instance()->RegisterEventMessage(OrvEventName::OnOstraGamePause, pause_);
        OrvEventManager::Instance()->RegisterEventMessage(OrvEventName::OnOstraGameResume, resume_);
    }
    ~PauseEvents() {
        OrvEventManager::Instance()->UnRegisterEventMessage(OrvEventName::OnOstraGamePause, pause_);
        OrvEventManager::Instance()->UnRegisterEventMessage(OrvEventName::OnOstraGameResume, resume_);
    }
    int paused = 0;
    int resumed = 0;

private:
    // The handlers capture this, so the object must stay where it was built, and the destructor
    // has to unregister them before the counters go.
    OrvEventHandle pause_{this, "pause", [this](BaseEventParams*) { ++paused; }};
    OrvEventHandle resume_{this, "resume", [this](BaseEventParams*) { ++resumed; }};
};

using Step = std::function<void(GameManager&)>;
// Wraps EnterGame with a fixed level so that a table can hold it as a Step. The default of -1
// leaves the stage to the stored CurLevelId.
Step Enter(int level = -1) {
    return [level](GameManager& g) { g.EnterGame(level); };
}
const Step kEndless = [](GameManager& g) { g.EnterEndlessGame(); };
const Step kReplay = [](GameManager& g) { g.ReplayGame(); };
const Step kFinish = [](GameManager& g) { g.FinishGame(); };
const Step kPause = [](GameManager& g) { g.PauseGame(); };
const Step kResume = [](GameManager& g) { g.ResumeGame(); };
const Step kStart = [](GameManager& g) { g.StartGame(); };
const Step kWin = [](GameManager&) { LevelManager::Instance()->LevelFinish(true); };
const Step kLose = [](GameManager&) { LevelManager::Instance()->LevelFinish(false); };

}  // namespace

TEST_F(BattleWorld, TheSceneStartsItsFrontEndWithMusicWaiting) {
    EXPECT_EQ(game->state, GameState::Waiting);
    EXPECT_FALSE(game->IsGameRunning());
    EXPECT_TRUE(screens->IsOpen(UIName::OstraMainUI));
    EXPECT_EQ(game->OstraMainUIPanel.Get(), screens);
    AudioMng* audio = AudioMng::Instance();
    EXPECT_EQ(audio->playingMusic, std::optional<std::string>("BGM3"));
    EXPECT_TRUE(audio->MusicAudioSource()->isPlaying());
    EXPECT_EQ(audio->musicPath, "Audio/Music/");
    EXPECT_EQ(audio->soundPath, "Audio/Sound/");
}

// Runs each list of steps from the front end and checks the result one frame later. A replay after
// endless ends in Gaming, since it enters a stage. Winning, losing and pausing leave both the
// state and IsGameRunning as they were; finishing the battle brings back Waiting.
TEST_F(BattleWorld, StateAfterEachOperation) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        GameState state;
        bool running;
        const char* topScreen;  // the screen that must be open afterwards
    };
    const Case cases[] = {
        {"start", {kStart}, GameState::Waiting, false, UIName::OstraMainUI},
        {"enter", {Enter()}, GameState::Gaming, true, UIName::OstraGameUI},
        {"enter stage 7", {Enter(7)}, GameState::Gaming, true, UIName::OstraGameUI},
        {"endless", {kEndless}, GameState::Endless, true, UIName::OstraGameUI},
        {"enter, replay", {Enter(), kReplay}, GameState::Gaming, true, UIName::OstraGameUI},
        {"endless, replay", {kEndless, kReplay}, GameState::Gaming, true, UIName::OstraGameUI},
        {"enter, finish", {Enter(), kFinish}, GameState::Waiting, false, UIName::OstraMainUI},
        {"endless, finish", {kEndless, kFinish}, GameState::Waiting, false, UIName::OstraMainUI},
        {"enter, won", {Enter(), kWin}, GameState::Gaming, true, UIName::OstraLevelSuccessUI},
        {"endless, lost", {kEndless, kLose}, GameState::Endless, true, UIName::OstraLevelFailUI},
        {"enter, lost, replay", {Enter(), kLose, kReplay}, GameState::Gaming, true, UIName::OstraGameUI},
        {"enter, won, finish", {Enter(), kWin, kFinish}, GameState::Waiting, false, UIName::OstraMainUI},
        {"enter, pause", {Enter(), kPause}, GameState::Gaming, true, UIName::OstraGameUI},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game->StartGame();
        for (const Step& step : c.steps) step(*game);
        Frame();
        EXPECT_EQ(game->state, c.state);
        EXPECT_EQ(game->IsGameRunning(), c.running);
        EXPECT_TRUE(screens->IsOpen(c.topScreen));
        EXPECT_EQ(screens->IsOpen(UIName::OstraMainUI), c.state == GameState::Waiting);
        game->FinishGame();
        // A case may end with time stopped, and the next one must not inherit that.
        game->ResumeGame();
    }
}

// Sets the state directly, because PauseGame leaves it alone and would not produce
// GameState::Pause.
TEST_F(BattleWorld, IsGameRunningByState) {
    const std::pair<GameState, bool> cases[] = {{GameState::Waiting, false},
                                                {GameState::Gaming, true},
                                                {GameState::Endless, true},
                                                {GameState::Pause, false}};
    for (auto [state, running] : cases) {
        game->state = state;
        EXPECT_EQ(game->IsGameRunning(), running) << ToString(state);
    }
}

TEST_F(BattleWorld, PauseAndResumeLeaveTheStateAlone) {
    const std::pair<const char*, Step> entries[] = {
        {"waiting", kStart}, {"stage", Enter()}, {"endless", kEndless}};
    for (const auto& [name, enter] : entries) {
        SCOPED_TRACE(name);
        enter(*game);
        const GameState before = game->state;
        // Created after entering, because entering can raise a resume event of its own.
        PauseEvents events;
        game->PauseGame();
        EXPECT_TRUE(game->IsGamePause());
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        EXPECT_EQ(game->state, before);
        EXPECT_EQ(events.paused, 1);
        EXPECT_EQ(events.resumed, 0);

        const float clock = level->LevelRunTime;
        // At time scale 1 these four frames would move a battle's clock by 1 s.
        Frames(4, 0.25f);
        EXPECT_EQ(level->LevelRunTime, clock) << "the battle clock stands while paused";

        game->ResumeGame();
        EXPECT_FALSE(game->IsGamePause());
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        EXPECT_EQ(game->state, before);
        EXPECT_EQ(events.resumed, 1);
    }
}

TEST_F(BattleWorld, EnteringAlwaysResumesTime) {
    const std::pair<const char*, Step> entries[] = {
        {"stage", Enter()}, {"stage 3", Enter(3)}, {"endless", kEndless}, {"replay", kReplay}};
    for (const auto& [name, enter] : entries) {
        SCOPED_TRACE(name);
        Enter()(*game);
        LevelManager::Instance()->LevelFinish(false);  // a result screen pauses the game
        // The game is now paused twice over, yet entering must lift it with a single resume event:
        // pauses are not counted.
        game->PauseGame();
        PauseEvents events;
        enter(*game);
        EXPECT_FALSE(game->IsGamePause());
        EXPECT_EQ(events.resumed, 1);
        EXPECT_FALSE(level->bLevelFinish);
        Frame(0.25f);
        EXPECT_FLOAT_EQ(level->LevelRunTime, 0.25f);
    }
}

TEST_F(BattleWorld, EnterGameLoadsTheStageTheHeroAndFreshAwardsBehindTheBattleScreen) {
    Slot().CurLevelId = 3;
    Slot().selectRoleId = 6;
    struct Case {
        int argument;
        int stage;
    };
    // -1 takes the stored stage 3, while 7 and 0 are used as given; 0 does not mean "not set".
    for (Case c : {Case{-1, 3}, Case{7, 7}, Case{0, 0}}) {
        SCOPED_TRACE(c.argument);
        game->StartGame();
        calls.clear();
        game->EnterGame(c.argument);
        EXPECT_EQ(level->CurLevelIndex, c.stage);
        const battle_test::CallLog expected = {"Close OstraMainUI", "Open OstraGameUI", "InitMonsterInfos",
                                               "InitMonsterPools",  "LoadRole 6",       "DestroyRole",
                                               "InitAwardInfo"};
        EXPECT_EQ(calls, expected);
        EXPECT_FALSE(AudioMng::Instance()->MusicAudioSource()->isPlaying()) << "the music is paused";
        EXPECT_EQ(Slot().CurLevelId, 3) << "entering does not move the stored progress";
        game->FinishGame();
    }
}

TEST_F(BattleWorld, EnterEndlessGamePreparesWavesNotAStage) {
    calls.clear();
    game->EnterEndlessGame();
    EXPECT_EQ(game->state, GameState::Endless);
    EXPECT_TRUE(Called("InitMonsterInfos"));
    EXPECT_TRUE(Called("LoadRole 1"));
    EXPECT_TRUE(Called("InitAwardInfo"));
    EXPECT_EQ(level->LastWaveNum, 0);
    Frame(0.25f);
    EXPECT_EQ(level->CurWaveNum, 1);
}

TEST_F(BattleWorld, ReplayClearsTheBattleThenEntersTheCurrentStage) {
    Slot().CurLevelId = 2;
    // Neither starting point is the stored stage 2: one battle is endless, the other is stage 9. A
    // replay that repeated the running battle would fail the check of CurLevelIndex.
    for (const Step& first : {kEndless, Enter(9)}) {
        first(*game);
        Play(3);
        calls.clear();
        game->ReplayGame();
        EXPECT_EQ(game->state, GameState::Gaming);
        EXPECT_EQ(level->CurLevelIndex, 2) << "a replay plays the stored stage";
        EXPECT_EQ(level->LevelRunTime, 0.0f);
        // Guards the indexing below. The first three calls are the clearing, which has to come
        // before the new hero and monsters are prepared, or it would remove them.
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ((battle_test::CallLog{calls[0], calls[1], calls[2]}),
                  (battle_test::CallLog{"DestroyRole", "ClearMonsterInfo", "ClearItem"}));
        EXPECT_TRUE(Called("LoadRole 1"));
        game->FinishGame();
    }
}

TEST_F(BattleWorld, LeavingABattleContinuesTheMusicWhereItWasHeld) {
    auto* backend = engine::AudioService::Current().nullBackend();
    ASSERT_TRUE(backend);
    // Music that was paused and resumed leaves this count unchanged, while playing it from the
    // start would raise it; isPlaying alone could not tell the two apart.
    const int started = backend->StartCount("BGM3");
    game->EnterGame();
    Play(2);
    game->FinishGame();
    EXPECT_EQ(game->state, GameState::Waiting);
    EXPECT_TRUE(AudioMng::Instance()->MusicAudioSource()->isPlaying());
    EXPECT_EQ(backend->StartCount("BGM3"), started) << "the music continues, it does not start over";
    EXPECT_FALSE(screens->IsOpen(UIName::OstraGameUI));
    EXPECT_TRUE(screens->IsOpen(UIName::OstraMainUI));
}

TEST_F(BattleWorld, StartGameAppliesTheStoredSoundAndMusicSwitches) {
    struct Case {
        bool soundMute, musicMute;
    };
    for (Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "sound muted " << c.soundMute << ", music muted " << c.musicMute);
        DataMng::Instance()->OstraPlayerData.SetSoundMute(c.soundMute);
        DataMng::Instance()->OstraPlayerData.SetMusicMute(c.musicMute);
        for (const Step& toFrontEnd : {kStart, kFinish}) {
            // The live switches are set to the opposite of the stored ones, so the checks pass
            // only if going to the front end applies the stored values. With sound stored as
            // muted, the live value is first false and must end up true.
            AudioMng::Instance()->SetSoundMute(!c.soundMute);
            AudioMng::Instance()->SetMusicMute(!c.musicMute);
            game->EnterGame();
            toFrontEnd(*game);
            EXPECT_EQ(AudioMng::Instance()->isMuteSound, c.soundMute);
            EXPECT_EQ(AudioMng::Instance()->MusicAudioSource()->mute, c.musicMute);
        }
    }
}

TEST_F(BattleWorld, FinishAndReplayCloseEveryBattleScreenStillOpen) {
    const char* battleScreens[] = {UIName::OstraAwardSelect, UIName::OstraSettingsUI,
                                   UIName::OstraLevelSuccessUI, UIName::OstraLevelFailUI};
    for (const Step& leave : {kFinish, kReplay}) {
        game->EnterGame();
        for (const char* name : battleScreens) screens->Open(name);
        leave(*game);
        for (const char* name : battleScreens) EXPECT_FALSE(screens->IsOpen(name)) << name;
        // Finishing leaves the battle screen closed; a replay enters again and so has it open.
        EXPECT_EQ(screens->IsOpen(UIName::OstraGameUI), game->state == GameState::Gaming);
        game->FinishGame();
    }
}

TEST_F(BattleWorld, GetPlayerPosAnswersTheLastKnownPositionWithoutAHeroAndLogsOncePerAbsence) {
    engine::LogCapture log;
    const auto noHero = [&] { return log.Count(engine::LogLevel::Warning, "GetPlayerPos: no hero"); };

    for (int i = 0; i < 100; ++i) EXPECT_EQ(game->GetPlayerPos(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(noHero(), 1);

    role->spawnAt = {3, -4, 0};
    game->EnterGame();
    EXPECT_EQ(game->GetPlayerPos(), engine::Vector3(3, -4, 0));
    // Moves the hero without telling the session, which has to read the live transform.
    role->hero->transform()->SetPosition({5, 6, 0});
    EXPECT_EQ(game->GetPlayerPos(), engine::Vector3(5, 6, 0));

    game->FinishGame();  // the hero goes with the battle
    for (int i = 0; i < 100; ++i) EXPECT_EQ(game->GetPlayerPos(), engine::Vector3(5, 6, 0));
    // Having had a hero re-arms the warning, so the second absence adds one line for its 100
    // calls: 1 + 1 = 2.
    EXPECT_EQ(noHero(), 2);

    game->roleManager = nullptr;  // nor does a scene without a hero loader fail
    EXPECT_EQ(game->GetPlayerPos(), engine::Vector3(5, 6, 0));
    EXPECT_EQ(game->GetPlayerCamera(), nullptr);
}

TEST_F(BattleWorld, WorldRootAndHeroCamera) {
    ASSERT_TRUE(game->GetWorldRoot());
    EXPECT_EQ(game->GetWorldRoot()->name(), "World");
    EXPECT_EQ(game->GetPlayerCamera(), nullptr);
    engine::GameObject* cam = engine::GameObject::Create("RoleCamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    role->camera = cam;
    EXPECT_EQ(game->GetPlayerCamera(), camera);
}

TEST_F(BattleWorld, TheBattleRunsWithoutThePartsThatAreNotThereYet) {
    engine::LogCapture log;
    engine::Destroy(role->gameObject());  // every stand-in: hero, monsters, drops, awards, screens
    Frame();
    game->roleManager = nullptr;
    game->monsterManager = nullptr;
    game->fallItemManager = nullptr;
    // Each round enters twice, once endless and once by replay, and 25 s carry the endless battle
    // past the wave changes at 10 s and 20 s. Over all six entries each missing part may be logged
    // just once.
    for (int i = 0; i < 3; ++i) {
        game->EnterEndlessGame();
        Play(25);
        game->ReplayGame();
        Play(1);
        game->FinishGame();
    }
    EXPECT_EQ(game->state, GameState::Waiting);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no screen stack"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no hero loader"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no award manager"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}
