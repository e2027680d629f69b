#pragma once
// Pauses a running battle when the window loses the focus (or the app goes to the background):
// the game is paused and the pause menu opened, as the battle screen's pause button does, so
// the player comes back to a stopped battle. Escape and the gamepad's Start do the same during a
// battle with nothing open over it, so keyboard and gamepad play can pause too.

#include "engine/core/Component.h"

namespace ostra {

class OstraFocusPause : public engine::Component {
    OSTRA_COMPONENT(OstraFocusPause, engine::Component)
public:
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void Update() override;
    /// Pauses and opens the pause menu when a battle runs unpaused with none of the pausing
    /// screens (pause menu, award choice, results) open or closing; true when it did.
    static bool PauseBattle();
};

}  // namespace ostra
