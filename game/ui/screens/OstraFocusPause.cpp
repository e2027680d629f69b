#include "game/ui/screens/OstraFocusPause.h"

#include "game/core/GameManager.h"
#include "game/core/IScreenStack.h"
#include "game/core/UIName.h"
#include "game/ui/framework/UIHelp.h"

#include "engine/input/Input.h"

namespace ostra {

void OstraFocusPause::OnApplicationFocus(bool focused) {
    if (!focused) PauseBattle();
}

void OstraFocusPause::OnApplicationPause(bool paused) {
    if (paused) PauseBattle();
}

void OstraFocusPause::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) ||
        engine::Input::GetGamepadButtonDown(engine::GamepadButton::Start))
        PauseBattle();
}

bool OstraFocusPause::PauseBattle() {
    GameManager* game = GameManager::Instance();
    // Paused already (the award choice, a result, the pause menu): those screens stay as they are.
    if (!game || !game->IsGameRunning() || game->IsGamePause()) return false;
    // A pausing screen still fading out (the pause menu's return resumes first) keeps its say.
    if (IScreenStack* screens = IScreenStack::Instance())
        for (const char* name : {UIName::OstraSettingsUI, UIName::OstraAwardSelect,
                                 UIName::OstraLevelSuccessUI, UIName::OstraLevelFailUI})
            if (screens->GetUIByName(name)) return false;
    game->PauseGame();
    UIHelp::Open(UIName::OstraSettingsUI);
    return true;
}

}  // namespace ostra
