/*
 * Runs the session as a cycle: StartGame shows the menu in Waiting, EnterGame or EnterEndlessGame
 * goes through Enter into a battle, and ReplayGame or FinishGame clears it and goes round again.
 * The state tells which kind of battle runs, while pausing lives in the engine's time scale alone,
 * so the two change independently. Update drives BattleFrame, in which LevelManager reads the
 * state to choose its clock.
 */
#include "game/core/GameManager.h"

#include "game/base/OstraDebug.h"
#include "game/core/BattleFrame.h"
#include "game/core/IAwardManager.h"
#include "game/core/IFallItemManager.h"
#include "game/core/IMonsterManager.h"
#include "game/core/IRoleManager.h"
#include "game/core/IScreenStack.h"
#include "game/core/LevelManager.h"
#include "game/core/UIName.h"
#include "game/core/WorldManager.h"
#include "game/data/TemplateManager.h"
#include "game/framework/AudioMng.h"
#include "game/framework/OrvEventManager.h"
#include "game/framework/OrvEventName.h"
#include "game/persist/DataMng.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace ostra {

GameManager* GameManager::Instance() { return instance_.Get(); }

void GameManager::Reflect(engine::FieldTable<GameManager>& t) {
    t.Field("templManager", &GameManager::templManager)
        .Field("roleManager", &GameManager::roleManager)
        .Field("worldManager", &GameManager::worldManager)
        .Field("monsterManager", &GameManager::monsterManager)
        .Field("levelManager", &GameManager::levelManager)
        .Field("fallItemManager", &GameManager::fallItemManager)
        .Field("state", &GameManager::state);
}

void GameManager::Awake() { instance_ = this; }

void GameManager::OnDestroy() {
    // A later session's Awake may already have taken instance_ over; destroying the older one must
    // not clear it.
    if (instance_.Get() == this) instance_ = nullptr;
}

void GameManager::Update() { BattleFrame::Current().Run(); }

void GameManager::StartGame() {
    if (AudioMng* audio = AudioMng::Instance()) {
        audio->Init("Audio/Music/", "Audio/Sound/");
        audio->PlayMusic("BGM3");
        // The player's own switches: the settings screen shows them, so they must be what plays.
        const ostra::OstraPlayerData& settings = DataMng::Instance()->OstraPlayerData;
        audio->SetMusicMute(settings.musicMute);
        audio->SetSoundMute(settings.soundMute);
    }
    OstraMainUIPanel = OpenScreen(UIName::OstraMainUI);
    state = GameState::Waiting;
}

// Takes the level run's own preparation as a callable, so both kinds of battle share one order:
// screens, level data, hero, awards, time, state. A missing level run, hero loader or award
// manager is logged and the entry still completes.
template <class Prepare>
void GameManager::Enter(Prepare prepare, GameState entered) {
    if (AudioMng* audio = AudioMng::Instance()) audio->PauseMusic();
    if (IScreenStack* screens = IScreenStack::Instance();
        screens && screens->GetUIByName(UIName::OstraMainUI))
        screens->Close(UIName::OstraMainUI);
    OpenScreen(UIName::OstraGameUI);
    if (LevelManager* level = LevelManager::Instance())
        prepare(*level);
    else
        OstraDebug::Error("GameManager: the scene has no LevelManager; the battle has no clock");
    if (IRoleManager* role = roleManager.Get())
        role->LoadRole(static_cast<RoleType>(DataMng::Instance()->RoleSlotData.selectRoleId));
    else
        ReportMissing(kHero, "hero loader (roleManager)");
    if (IAwardManager* awards = IAwardManager::Instance())
        awards->InitAwardInfo();
    else
        ReportMissing(kAwards, "award manager");
    // A replay can start from a pause with the time scale still 0; without this its clock would
    // not move.
    ResumeGame();
    // Set last: on entry from the menu the state stays Waiting while level, hero and awards are
    // prepared.
    state = entered;
}

void GameManager::EnterGame(int level) {
    Enter([level](LevelManager& run) { run.LoadLevel(level); }, GameState::Gaming);
}

void GameManager::EnterEndlessGame() {
    Enter([](LevelManager& run) { run.InitEndlessGameInfo(); }, GameState::Endless);
}

// Clearing comes first, as it would otherwise destroy the hero that EnterGame loads. The stage is
// read from the stored progress: once a win has raised it from 3 to 4, a replay enters 4.
void GameManager::ReplayGame() {
    if (LevelManager* level = LevelManager::Instance()) level->ClearLevelInfo();
    CloseBattleScreens();
    EnterGame(-1);
}

// Undoes Enter: the music paused there is released before StartGame asks for its own track, and
// the battle's objects and screens go before the menu opens.
void GameManager::FinishGame() {
    if (AudioMng* audio = AudioMng::Instance()) audio->UnPauseMusic();
    if (LevelManager* level = LevelManager::Instance()) level->ClearLevelInfo();
    CloseBattleScreens();
    if (IScreenStack* screens = IScreenStack::Instance();
        screens && screens->GetUIByName(UIName::OstraGameUI))
        screens->Close(UIName::OstraGameUI);
    StartGame();
}

void GameManager::PauseGame() {
    // The battle frame still runs while paused, but the scaled frame time is 0, so the level clock
    // adds nothing.
    engine::Time::SetTimeScale(0);
    OrvEventManager::Instance()->SendEventMessage(OrvEventName::OnOstraGamePause);
}

void GameManager::ResumeGame() {
    engine::Time::SetTimeScale(1);
    OrvEventManager::Instance()->SendEventMessage(OrvEventName::OnOstraGameResume);
}

bool GameManager::IsGamePause() const { return engine::Time::timeScale() == 0; }

engine::Vector3 GameManager::GetPlayerPos() {
    IRoleManager* role = roleManager.Get();
    if (engine::GameObject* hero = role ? role->RoleObject() : nullptr) {
        lastPlayerPos_ = hero->transform()->position();
        noHeroLogged_ = false;
        return lastPlayerPos_;
    }
    if (!noHeroLogged_) {
        noHeroLogged_ = true;
        OstraDebug::Warning("GetPlayerPos: no hero is loaded; answering its last known position");
    }
    return lastPlayerPos_;
}

engine::GameObject* GameManager::GetWorldRoot() const {
    WorldManager* world = worldManager.Get();
    return world ? world->worldRoot.Get() : nullptr;
}

engine::Camera* GameManager::GetPlayerCamera() const {
    IRoleManager* role = roleManager.Get();
    engine::GameObject* camera = role ? role->RoleCameraObject() : nullptr;
    return camera ? camera->GetComponent<engine::Camera>() : nullptr;
}

// Each Seam is one bit: after hero (2) and awards (4) were reported, missingLogged_ is 6, and 6 &
// 2 stops another hero report. The bits are never cleared.
void GameManager::ReportMissing(Seam seam, const char* what) {
    if (missingLogged_ & seam) return;
    missingLogged_ |= seam;
    OstraDebug::Warning(std::string("GameManager: the scene has no ") + what +
                        "; the battle runs without it");
}

engine::Component* GameManager::OpenScreen(const char* uiName) {
    if (IScreenStack* screens = IScreenStack::Instance()) return screens->Open(uiName);
    ReportMissing(kScreens, "screen stack");
    return nullptr;
}

void GameManager::CloseScreen(const char* uiName) {
    if (IScreenStack* screens = IScreenStack::Instance()) screens->Close(uiName);
}

// Needs no check of what is open, since Close does nothing for a screen that is not. OstraGameUI
// is left out: a replay goes on using it, and FinishGame closes it itself.
void GameManager::CloseBattleScreens() {
    for (const char* name : {UIName::OstraAwardSelect, UIName::OstraSettingsUI, UIName::OstraLevelSuccessUI,
                             UIName::OstraLevelFailUI})
        CloseScreen(name);
}

}  // namespace ostra
