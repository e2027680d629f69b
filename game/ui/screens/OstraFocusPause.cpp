#include "game/ui/screens/OstraFocusPause.h"

#include "game/core/GameManager.h"
#include "game/core/IScreenStack.h"
#include "game/core/UIName.h"
#include "game/ui/framework/UIHelp.h"

namespace ostra {

void OstraFocusPause::OnApplicationFocus(bool focused) {
    if (!focused) PauseBattle();
}

void OstraFocusPause::OnApplicationPause(bool paused) {
    if (paused) PauseBattle();
}

bool OstraFocusPause::PauseBattle() {
    GameManager* game = GameManager::Instance();
    // Paused already (the award choice, a result, the pause menu): those screens stay as they are.
    if (!game || !game->IsGameRunning() || game->IsGamePause()) return false;
    game->PauseGame();
    UIHelp::Open(UIName::OstraSettingsUI);
    return true;
}

}  // namespace ostra
