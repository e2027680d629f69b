/*
 * Turns a session state into text; a value outside the switch, say 7, comes back as its number,
 * "7".
 */
#include "game/core/GameState.h"

namespace ostra {

std::string ToString(GameState state) {
    switch (state) {
        case GameState::Waiting: return "Waiting";
        case GameState::Gaming: return "Gaming";
        case GameState::Endless: return "Endless";
        case GameState::Pause: return "Pause";
    }
    return std::to_string(static_cast<int32_t>(state));
}

}  // namespace ostra
