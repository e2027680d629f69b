#pragma once
// The battle session: starts the front end (music and main menu), enters a stage or endless
// battle, pauses and resumes it, replays it and ends it, and answers what every battle
// component asks each frame: is a battle running, is it paused, where is the hero. One per
// game scene; its manager references are wired in the scene.
//
// The hero, monsters, drops, awards and screens are reached through the narrow interfaces of
// this folder (IRoleManager, IMonsterManager, IFallItemManager, IAwardManager, IScreenStack),
// which their own subsystems implement: a scene without one of them runs the battle without it
// and says so once in the log.
//
// Its Update drives the battle frame (BattleFrame): the managers' per-frame work in one fixed
// order.

#include "game/core/GameState.h"

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace ostra {

class IFallItemManager;
class IMonsterManager;
class IRoleManager;
class LevelManager;
class TemplateManager;
class WorldManager;

class GameManager : public engine::Component {
    OSTRA_COMPONENT(GameManager, engine::Component)
public:
    /// The scene's session, set when it is created; null when there is none.
    static GameManager* Instance();

    engine::Ref<TemplateManager> templManager;
    engine::Ref<IRoleManager> roleManager;
    engine::Ref<WorldManager> worldManager;
    engine::Ref<IMonsterManager> monsterManager;
    engine::Ref<LevelManager> levelManager;
    engine::Ref<IFallItemManager> fallItemManager;
    /// The main-menu screen opened by StartGame (its screen component), null without screens.
    engine::Ref<engine::Component> OstraMainUIPanel;
    GameState state = GameState::Waiting;

    /// Front end: music "BGM3" with the stored sound and music switches, the main menu, Waiting.
    void StartGame();
    /// Enters a stage battle of stage id `level` (-1: the player's current stage); state Gaming.
    void EnterGame(int level = -1);
    /// Enters an endless battle; state Endless.
    void EnterEndlessGame();
    /// Clears the battle and enters a stage battle of the player's current stage.
    void ReplayGame();
    /// Clears the battle and returns to the front end.
    void FinishGame();
    /// Stops battle time (time scale 0) and sends "OnOstraGamePause". The state stays.
    void PauseGame();
    /// Restarts battle time (time scale 1) and sends "OnOstraGameResume". The state stays.
    void ResumeGame();
    /// True exactly in Gaming and Endless.
    bool IsGameRunning() const { return state == GameState::Gaming || state == GameState::Endless; }
    /// True exactly when the engine's time scale is 0.
    bool IsGamePause() const;
    /// The hero's world position; with no hero loaded, the last position a hero had (the
    /// origin before any), logged once per absence. Safe to call every frame.
    engine::Vector3 GetPlayerPos();
    /// The battle world's root (worldManager's), or null.
    engine::GameObject* GetWorldRoot() const;
    /// The camera of the hero's camera object, or null.
    engine::Camera* GetPlayerCamera() const;

    static void Reflect(engine::FieldTable<GameManager>& t);
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    enum Seam : uint32_t { kScreens = 1, kHero = 2, kAwards = 4 };
    /// Logs once per session that a part of the battle is missing from the scene.
    void ReportMissing(Seam seam, const char* what);
    engine::Component* OpenScreen(const char* uiName);
    void CloseScreen(const char* uiName);
    /// Closes the screens that belong to a battle and may still be open over it.
    void CloseBattleScreens();
    /// The steps EnterGame and EnterEndlessGame share, around the level run's own preparation.
    template <class Prepare>
    void Enter(Prepare prepare, GameState entered);

    engine::Vector3 lastPlayerPos_{};
    bool noHeroLogged_ = false;
    uint32_t missingLogged_ = 0;
    static inline engine::Ref<GameManager> instance_;
};

}  // namespace ostra
